/*
 * Exercises resource loading against real files: a test writes files below a temporary root, loads
 * them by a path without extension, and checks the result along with logged warnings, cache
 * contents and the threads that decoded. Fake image and audio decoders stand in for real codecs
 * and read small text markers. Synchronous loads answer at once, while asynchronous requests
 * complete only as frames are stepped, so those tests keep stepping until done. The loader's state
 * is static, so the fixture resets it before and after each test.
 */
#include "engine/resources/Resources.h"
#include "engine/EngineSystems.h"

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/render/ImageCodec.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::ResourceKind;
using engine::Resources;

namespace {

// What the fake audio decoder makes: enough to see which file and name it was given.
struct FakeClip {
    // The last path segment without folder or extension, for example "se_tap" for
    // "Sound/SE/se_tap".
    std::string name;
    // The file's whole content, so a test can tell which of several files was decoded.
    std::string data;
};

class ResourcesTest : public cstest::EngineTest {
protected:
    // The reset has to come before SetRoot, because it puts the root back to the application's
    // assets path. The root is a subfolder of base, which leaves room beside it for files that lie
    // outside the root.
    void SetUp() override {
        EngineTest::SetUp();
        Resources::ResetStatics();
        base = cstest::TempDir("resources").string();
        // An empty base would turn root into the relative path "root" and create it in the working
        // directory, so the setup stops here instead.
        ASSERT_FALSE(base.empty());
        root = base / "root";
        fs::create_directories(root);
        Resources::SetRoot(root.string());
        mainThread = std::this_thread::get_id();
    }

    void TearDown() override {
        Resources::ResetStatics();
        // The installed decoders capture this fixture by pointer, so both are removed before it is
        // destroyed.
        engine::ImageCodec::SetDecoder(nullptr);
        Resources::SetAudioDecoder(nullptr);
        std::error_code ec;
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the teardown.
        fs::remove_all(base, ec);
        EngineTest::TearDown();
    }

    // Writes a file under the resources root (or anywhere, given an absolute path).
    void Write(const fs::path& rel, const std::string& bytes) {
        fs::path p = rel.is_absolute() ? rel : root / rel;
        fs::create_directories(p.parent_path());
        // Truncating lets a test write the same path again with new content; binary mode keeps
        // line endings and NUL bytes as given.
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // "IMG <w>x<h>" decodes to a w x h texture; anything else is not an image. Records its thread.
    void InstallImageDecoder() {
        engine::ImageCodec::SetDecoder([this](const std::vector<uint8_t>& bytes, std::string& error) -> engine::TexturePtr {
            // Recorded before the bytes are parsed, so failed decodes count too and an empty list
            // proves the decoder was not called.
            decodeThreads.push_back(std::this_thread::get_id());
            std::string s(bytes.begin(), bytes.end());
            int w = 0, h = 0;
            // Both numbers must be read and be positive: "IMG 3x2" gives a 3 by 2 texture, while
            // "garbage" matches nothing and falls through to the error.
            if (std::sscanf(s.c_str(), "IMG %dx%d", &w, &h) == 2 && w > 0 && h > 0) return engine::Texture::Create(w, h);
            error = "not an image";
            return nullptr;
        });
    }

    // Any bytes are a clip, except ones starting "BAD".
    void InstallAudioDecoder() {
        // The loader handles clips as shared_ptr<void> and knows nothing of FakeClip, so a caller
        // has to ask for the type that the installed decoder makes.
        Resources::SetAudioDecoder([this](const std::vector<uint8_t>& bytes, const std::string& name,
                                          std::string& error) -> std::shared_ptr<void> {
            decodeThreads.push_back(std::this_thread::get_id());
            std::string s(bytes.begin(), bytes.end());
            if (s.rfind("BAD", 0) == 0) {
                error = "unsupported sample format";
                return nullptr;
            }
            return std::make_shared<FakeClip>(FakeClip{name, s});
        });
    }

    // What a load found, as text: file text, sprite size "WxH", or clip data.
    std::optional<std::string> Loaded(const std::string& path, ResourceKind kind) {
        auto asset = Resources::LoadAsset(path, kind);
        if (!asset) return std::nullopt;
        // The static casts are unchecked, so each branch must name the very type the loader stores
        // for that kind.
        switch (kind) {
            case ResourceKind::Text: return *std::static_pointer_cast<std::string>(asset);
            case ResourceKind::Bytes: {
                auto& b = *std::static_pointer_cast<std::vector<uint8_t>>(asset);
                return std::string(b.begin(), b.end());
            }
            case ResourceKind::Sprite: {
                auto size = std::static_pointer_cast<engine::Sprite>(asset)->Size();
                return std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
            }
            case ResourceKind::Audio: return std::static_pointer_cast<FakeClip>(asset)->data;
        }
        return std::nullopt;
    }

    int Warnings() const {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the line, so a
        // message that merely contains the word further on is not counted. The comparison adds 1
        // or 0.
        for (auto& l : logs) n += l.rfind("warning: ", 0) == 0;
        return n;
    }

    // Steps frames until `done`, giving the file worker time to run between them.
    bool StepUntilDone(const std::function<bool()>& done) {
        // The sleep happens only while the condition is still false, so a request that is already
        // done costs no delay.
        return StepUntil([&] {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        }, 5000);
    }

    fs::path base, root;
    // The thread running the test, compared with the threads on which decoders and callbacks ran.
    std::thread::id mainThread;
    std::vector<std::thread::id> decodeThreads;
};

TEST_F(ResourcesTest, TextAndBytesLoadRawFileByPathWithoutExtension) {
    // The explicit length keeps the content from ending at the embedded NUL. The 25 bytes are the
    // 24 written characters plus the literal's own terminator, so a loader that stopped at a NUL
    // or changed "\r\n" would fail the comparison.
    const std::string content("id,question\r\n1,\"a\"\n\0tail", 25);
    Write("MasterData/mst_paper_test.csv", content);

    auto text = Resources::LoadText("MasterData/mst_paper_test");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, content);
    auto bytes = Resources::LoadBytes("MasterData/mst_paper_test");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), content);
    EXPECT_EQ(*Resources::Load<std::string>("MasterData/mst_paper_test"), content);
    // Doubled and "." separators name the same file.
    EXPECT_EQ(Resources::LoadText(".//MasterData/./mst_paper_test"), content);
    // The extension is not part of the path.
    EXPECT_FALSE(Resources::LoadText("MasterData/mst_paper_test.csv").has_value());
    // A path that finds no file, such as the one with its extension, is an ordinary miss and logs
    // nothing.
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(ResourcesTest, FirstExtensionInKindOrderWins) {
    InstallImageDecoder();
    InstallAudioDecoder();
    struct Case {
        ResourceKind kind;
        std::vector<std::pair<std::string, std::string>> files; // file name -> content
        std::optional<std::string> expected;
    };
    // Together the rows fix the precedence: csv before json, and txt, xml and json before bytes
    // for text; png, jpg, bmp for sprites; wav, ogg, mp3 for audio. Most rows list the losing file
    // first, so the order of writing cannot explain the result.
    const std::vector<Case> cases = {
        {ResourceKind::Text, {{"r.json", "json"}, {"r.csv", "csv"}}, "csv"},
        {ResourceKind::Text, {{"r.bytes", "bytes"}, {"r.xml", "xml"}, {"r.txt", "txt"}}, "txt"},
        {ResourceKind::Text, {{"r.bytes", "bytes"}, {"r.xml", "xml"}}, "xml"},
        {ResourceKind::Text, {{"r.bytes", "bytes"}, {"r.json", "json"}}, "json"},
        {ResourceKind::Bytes, {{"r.bytes", "bytes"}, {"r.csv", "csv"}}, "csv"},
        {ResourceKind::Text, {{"r.bytes", "bytes"}}, "bytes"},
        {ResourceKind::Sprite, {{"r.bmp", "IMG 3x3"}, {"r.jpg", "IMG 2x2"}}, "2x2"},
        {ResourceKind::Sprite, {{"r.jpg", "IMG 2x2"}, {"r.png", "IMG 1x4"}}, "1x4"},
        {ResourceKind::Audio, {{"r.mp3", "mp3"}, {"r.ogg", "ogg"}}, "ogg"},
        {ResourceKind::Audio, {{"r.ogg", "ogg"}, {"r.wav", "wav"}}, "wav"},
        // Each kind only sees its own extensions.
        {ResourceKind::Text, {{"r.png", "IMG 1x1"}, {"r.wav", "wav"}}, std::nullopt},
        {ResourceKind::Sprite, {{"r.txt", "IMG 1x1"}, {"r.gif", "IMG 1x1"}}, std::nullopt},
        {ResourceKind::Audio, {{"r.csv", "wav"}, {"r.flac", "flac"}}, std::nullopt},
        {ResourceKind::Text, {{"r.TXT", "upper"}}, std::nullopt},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A folder per case keeps the files of one case out of the next and gives each load a path
        // that has not been cached.
        const std::string folder = "case" + std::to_string(i);
        for (auto& [name, content] : cases[i].files) Write(fs::path(folder) / name, content);
        EXPECT_EQ(Loaded(folder + "/r", cases[i].kind), cases[i].expected) << "case " << i;
    }
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(ResourcesTest, MissingResourceIsAbsentQuietly) {
    InstallImageDecoder();
    InstallAudioDecoder();
    fs::create_directories(root / "Folder" / "dir.txt"); // a directory is not a resource
    // A miss looks the same for each kind, both for a single asset and for a folder that does not
    // exist: empty result, no warning.
    for (ResourceKind kind : {ResourceKind::Text, ResourceKind::Bytes, ResourceKind::Sprite, ResourceKind::Audio}) {
        EXPECT_EQ(Resources::LoadAsset("Nothing/here", kind), nullptr);
        EXPECT_TRUE(Resources::LoadAll("Nothing/here", kind).empty());
    }
    EXPECT_FALSE(Resources::LoadText("Folder/dir").has_value());
    EXPECT_FALSE(Resources::LoadBytes("Folder/dir").has_value());
    EXPECT_EQ(Resources::LoadSprite("Folder/dir"), nullptr);
    EXPECT_EQ(Resources::LoadAudio<FakeClip>("Folder/dir"), nullptr);
    // Nothing was found to read, so neither decoder was ever given bytes.
    EXPECT_TRUE(decodeThreads.empty());
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheRootAreRefused) {
    InstallImageDecoder();
    // Every refused path names a real file, so a missing check would load something.
    Write(base / "x.txt", "outside");
    Write(base / "x.png", "IMG 1x1");
    Write(base / "b.txt", "outside");
    Write(base / "outside.txt", "outside");
    // This file exists to create the folder "a", so that "a/../../b" really resolves on disk to
    // b.txt in base.
    Write(root / "a" / "placeholder.txt", "");
    Write(root / "a\\b.txt", "backslash");
    Write(root / "x.txt", "inside");
    // The entry with a NUL passes its length of 6, since the literal alone would end after "x" and
    // name the valid file x.txt.
    const std::vector<std::string> paths = {
        "../x", "/etc/passwd", "a/../../b", "a\\b", (base / "outside").string(), "..", "a/..",
        std::string("x\0.png", 6), "",
    };
    for (const auto& path : paths) {
        logs.clear();
        EXPECT_FALSE(Resources::LoadText(path).has_value()) << path;
        EXPECT_EQ(Resources::LoadSprite(path), nullptr) << path;
        // One warning for the text load and one for the sprite load; a refusal is logged, unlike a
        // plain miss.
        EXPECT_EQ(Warnings(), 2) << path;
        EXPECT_TRUE(logs.empty() || logs.front().find("refused") != std::string::npos) << path;

        logs.clear();
        // A refused path still yields a request, which completes in a later frame with no asset,
        // so callers can wait on it as on any other.
        auto req = Resources::LoadTextAsync(path);
        EXPECT_EQ(Warnings(), 1) << path; // at the call, not at completion
        ASSERT_TRUE(StepUntilDone([&] { return req->IsDone(); })) << path;
        EXPECT_EQ(req->Asset(), nullptr) << path;
        EXPECT_EQ(Warnings(), 1) << path;
    }
    // Folders too; "" is the root itself and allowed.
    for (const std::string folder : {"..", "../", "a/../..", "/tmp", "a\\b"}) {
        logs.clear();
        EXPECT_TRUE(Resources::LoadAll(folder, ResourceKind::Text).empty()) << folder;
        EXPECT_EQ(Warnings(), 1) << folder;
    }
    auto rootTexts = Resources::LoadAll("", ResourceKind::Text);
    ASSERT_EQ(rootTexts.size(), 1u); // "a\b.txt" cannot be loaded by path, so it is not listed
    // The placeholder in "a" is missing from the list because only files directly in the folder
    // count.
    EXPECT_EQ(rootTexts[0].first, "x");
    EXPECT_EQ(*std::static_pointer_cast<std::string>(rootTexts[0].second), "inside");
}

TEST_F(ResourcesTest, LoadAllListsOneKindDirectlyInFolderInFileNameOrder) {
    InstallImageDecoder();
    Write("Papers/b.csv", "b");
    Write("Papers/a.json", "a-json");
    Write("Papers/a.txt", "a-txt");
    Write("Papers/a-b.txt", "a-b");
    Write("Papers/C.json", "C");
    Write("Papers/img.png", "IMG 2x2");
    Write("Papers/broken.png", "garbage");
    Write("Papers/sub/z.txt", "nested");
    // A directory whose name ends in a text extension must not be listed as a resource.
    fs::create_directories(root / "Papers" / "dir.csv");

    // Byte order of file names: upper case first, '-' before '.'.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"C", "C"}, {"a-b", "a-b"}, {"a", "a-txt"}, {"b", "b"}};
    for (const std::string folder : {"Papers", "Papers/", "./Papers"}) {
        std::vector<std::pair<std::string, std::string>> got;
        for (auto& [name, text] : Resources::LoadAll<std::string>(folder)) got.emplace_back(name, *text);
        EXPECT_EQ(got, expected) << folder;
    }

    auto sprites = Resources::LoadAll<engine::Sprite>("Papers");
    // One undecodable file does not spoil the listing: it is skipped with a warning that names it,
    // and the rest are returned.
    ASSERT_EQ(sprites.size(), 1u); // the broken image is left out
    EXPECT_EQ(sprites[0].first, "img");
    EXPECT_EQ(sprites[0].second->name, "img");
    EXPECT_TRUE(HasLog("Papers/broken"));
    // Listed sprites are cached like single loads.
    EXPECT_EQ(Resources::LoadSprite("Papers/img"), sprites[0].second);
}

TEST_F(ResourcesTest, SpriteDecodesThroughImageCodecOnMainThread) {
    InstallImageDecoder();
    Write("Sprites/hero.png", "IMG 3x2");
    engine::SpritePtr sprite = Resources::LoadSprite("Sprites/hero");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "hero");
    EXPECT_EQ(sprite->Size(), glm::vec2(3, 2));
    ASSERT_NE(sprite->texture, nullptr);
    EXPECT_EQ(sprite->texture->Width(), 3);
    // The typed load returns the same object as LoadSprite, which is why only one decode is
    // recorded below.
    EXPECT_EQ(Resources::Load<engine::Sprite>("Sprites/hero"), sprite);
    ASSERT_EQ(decodeThreads.size(), 1u);
    EXPECT_EQ(decodeThreads[0], mainThread);
}

TEST_F(ResourcesTest, UndecodableSpriteIsAbsentWithWarningAndNotCached) {
    Write("Sprites/bad.png", "IMG 2x2");
    // Each case pairs file content with a decoder setup, covering bad bytes, no decoder at all and
    // a decoder that throws.
    struct Case {
        const char* what;
        std::function<void()> install;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"malformed bytes", [this] { InstallImageDecoder(); }, "\x89PNG truncated"},
        {"no decoder", [] { engine::ImageCodec::SetDecoder(nullptr); }, "IMG 2x2"},
        {"throwing decoder",
         [] {
             engine::ImageCodec::SetDecoder([](const std::vector<uint8_t>&, std::string&) -> engine::TexturePtr {
                 throw std::runtime_error("codec exploded");
             });
         },
         "IMG 2x2"},
    };
    for (auto& c : cases) {
        logs.clear();
        Write("Sprites/bad.png", c.bytes);
        c.install();
        // The exception must not reach the caller: a throwing decoder ends in a null sprite and
        // one warning, just like the other two failures.
        EXPECT_EQ(Resources::LoadSprite("Sprites/bad"), nullptr) << c.what;
        EXPECT_EQ(Warnings(), 1) << c.what;
        EXPECT_TRUE(HasLog("Sprites/bad")) << c.what;
        // A cached failure would make the final load below return null even after the file has
        // been repaired.
        EXPECT_EQ(Resources::CachedCount(), 0u) << c.what;
    }
    // A failure is not remembered: once the file decodes, it loads.
    InstallImageDecoder();
    Write("Sprites/bad.png", "IMG 2x2");
    EXPECT_NE(Resources::LoadSprite("Sprites/bad"), nullptr);
}

TEST_F(ResourcesTest, AudioGoesThroughInstalledDecoder) {
    Write("Sound/SE/se_tap.ogg", "tap");
    Write("Sound/SE/se_bad.wav", "BAD header");
    // The failure without a decoder is not remembered either, since the same path loads once a
    // decoder is installed.
    EXPECT_EQ(Resources::LoadAudio<FakeClip>("Sound/SE/se_tap"), nullptr);
    EXPECT_TRUE(HasLog("no audio decoder"));

    InstallAudioDecoder();
    // Drops the warning about the absent decoder, so the count further down covers only the broken
    // clip.
    logs.clear();
    auto clip = Resources::LoadAudio<FakeClip>("Sound/SE/se_tap");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "se_tap");
    EXPECT_EQ(clip->data, "tap");
    // The same pointer comes back from the cache, not a second clip with equal content.
    EXPECT_EQ(Resources::LoadAudio<FakeClip>("Sound/SE/se_tap"), clip);

    EXPECT_EQ(Resources::LoadAudio<FakeClip>("Sound/SE/se_bad"), nullptr);
    // A single warning carries both the resource path and the reason the decoder put in its error
    // string.
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(HasLog("Sound/SE/se_bad"));
    EXPECT_TRUE(HasLog("unsupported sample format"));
}

TEST_F(ResourcesTest, CacheReturnsSameObjectUntilUnloaded) {
    InstallImageDecoder();
    Write("Sprites/icon.png", "IMG 4x4");
    // The returned shared pointer is a temporary that dies at the end of this statement, so
    // afterwards only the cache can be keeping the sprite alive.
    std::weak_ptr<engine::Sprite> first = Resources::LoadSprite("Sprites/icon");
    ASSERT_FALSE(first.expired()); // the cache keeps it with nobody else holding it
    auto again = Resources::LoadSprite("Sprites/icon");
    EXPECT_EQ(again, first.lock());
    // Paths are normalised before the cache lookup, so another spelling finds the same entry and
    // causes no new decode.
    EXPECT_EQ(Resources::LoadSprite("Sprites//./icon"), again);
    EXPECT_EQ(decodeThreads.size(), 1u);
}

TEST_F(ResourcesTest, TextAsyncCompletesOnMainThreadInLaterFrame) {
    Write("MasterData/mst_paper_test.csv", "q1,a1\n");
    auto req = Resources::LoadTextAsync("MasterData/mst_paper_test");
    std::vector<std::thread::id> callbackThreads;
    // No frame has been stepped since the request was made, so the callback is in place before
    // completion can happen.
    req->OnCompleted([&] { callbackThreads.push_back(std::this_thread::get_id()); });
    EXPECT_FALSE(req->IsDone());
    // While the request is pending its accessor gives null; null alone therefore does not mean the
    // file is missing, and IsDone has to be checked first.
    EXPECT_EQ(req->GetText(), nullptr);

    ASSERT_TRUE(StepUntilDone([&] { return req->IsDone(); }));
    ASSERT_EQ(callbackThreads.size(), 1u);
    EXPECT_EQ(callbackThreads[0], mainThread);
    ASSERT_NE(req->GetText(), nullptr);
    EXPECT_EQ(*req->GetText(), "q1,a1\n");
    EXPECT_EQ(req->GetSprite(), nullptr); // wrong kind
    // Further frames must not run the callback a second time.
    Step(3);
    EXPECT_EQ(callbackThreads.size(), 1u);

    // A missing file follows the same course as a found one: not done at the call, done in a later
    // frame, with a null asset and no warning.
    auto missing = Resources::LoadAsync("MasterData/none", ResourceKind::Bytes);
    EXPECT_FALSE(missing->IsDone());
    ASSERT_TRUE(StepUntilDone([&] { return missing->IsDone(); }));
    EXPECT_EQ(missing->Asset(), nullptr);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(ResourcesTest, SpriteAsyncDecodesOnMainThreadAndSharesCache) {
    InstallImageDecoder();
    Write("Sprites/card.png", "IMG 5x7");
    // Two loads in flight for one path must end with one shared object.
    auto a = Resources::LoadSpriteAsync("Sprites/card");
    auto b = Resources::LoadSpriteAsync("Sprites/card");
    EXPECT_FALSE(a->IsDone());
    // The call itself decodes nothing; that waits for a later frame on the main thread.
    EXPECT_TRUE(decodeThreads.empty());
    ASSERT_TRUE(StepUntilDone([&] { return a->IsDone() && b->IsDone(); }));
    ASSERT_NE(a->GetSprite(), nullptr);
    EXPECT_EQ(a->GetSprite()->Size(), glm::vec2(5, 7));
    EXPECT_EQ(b->GetSprite(), a->GetSprite());
    EXPECT_EQ(a->AssetAs<engine::Sprite>(), a->GetSprite());
    // The number of decodes is left open, since two loads in flight may each decode. What matters
    // is that all of them ran on the main thread and both requests ended with one sprite.
    ASSERT_FALSE(decodeThreads.empty());
    for (auto id : decodeThreads) EXPECT_EQ(id, mainThread);
    EXPECT_EQ(Resources::LoadSprite("Sprites/card"), a->GetSprite());

    // Already cached: still not done inside the call.
    auto cached = Resources::LoadSpriteAsync("Sprites/card");
    // Completion comes in a later frame even on a cache hit, so a caller can attach its callback
    // after the call without missing it.
    EXPECT_FALSE(cached->IsDone());
    ASSERT_TRUE(StepUntilDone([&] { return cached->IsDone(); }));
    EXPECT_EQ(cached->GetSprite(), a->GetSprite());
}

TEST_F(ResourcesTest, UnloadUnusedAssetsDropsOnlyUnheldEntriesInLaterFrame) {
    InstallImageDecoder();
    InstallAudioDecoder();
    Write("Sprites/keep.png", "IMG 1x1");
    Write("Sprites/drop.png", "IMG 1x1");
    Write("Sound/BGM/bgm_title.mp3", "music");
    // This shared pointer is what saves the entry. The two weak pointers below only observe,
    // leaving the cache as sole owner of the other sprite and the clip.
    engine::SpritePtr kept = Resources::LoadSprite("Sprites/keep");
    std::weak_ptr<engine::Sprite> dropped = Resources::LoadSprite("Sprites/drop");
    std::weak_ptr<FakeClip> clip = Resources::LoadAudio<FakeClip>("Sound/BGM/bgm_title");
    ASSERT_EQ(Resources::CachedCount(), 3u);

    auto op = Resources::UnloadUnusedAssets();
    bool completed = false;
    op->OnCompleted([&] { completed = true; });
    // Unloading is deferred like a load: nothing is reported as done until frames are stepped.
    EXPECT_FALSE(op->IsDone());
    EXPECT_FALSE(completed);
    ASSERT_TRUE(StepUntil([&] { return op->IsDone(); }, 5));
    EXPECT_TRUE(completed);
    EXPECT_TRUE(dropped.expired());
    EXPECT_TRUE(clip.expired());
    // Of the three entries only the held sprite remains, and loading it again returns the same
    // object.
    EXPECT_EQ(Resources::CachedCount(), 1u);
    EXPECT_EQ(Resources::LoadSprite("Sprites/keep"), kept);
}

TEST_F(ResourcesTest, ShutdownAbandonsPendingLoadsAndLoadsStartAgain) {
    Write("MasterData/data_stage.csv", "stage");
    std::vector<std::shared_ptr<engine::ResourceRequest>> pending;
    // Many requests are queued so that some are likely still waiting for the worker when the
    // shutdown comes.
    for (int i = 0; i < 20; ++i) pending.push_back(Resources::LoadTextAsync("MasterData/data_stage"));
    auto unload = Resources::UnloadUnusedAssets();
    // Let the worker hand at least one finished read to the main-thread queue first: those
    // completions must be dropped too, not just the reads still waiting.
    for (int i = 0; i < 5000 && engine::MainThread::Pending() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // No frame is stepped before this point, so nothing drains the queue. Two entries are wanted
    // because the unload operation may account for one of them.
    ASSERT_GE(engine::MainThread::Pending(), 2u);
    Resources::Shutdown();
    Step(3);
    // Abandoned requests stay not done for good, so code waiting on one across a shutdown would
    // never be told.
    for (auto& r : pending) EXPECT_FALSE(r->IsDone());
    EXPECT_FALSE(unload->IsDone());

    // A shutdown is not final: the next asynchronous load works again with no setup call in
    // between.
    auto after = Resources::LoadTextAsync("MasterData/data_stage");
    ASSERT_TRUE(StepUntilDone([&] { return after->IsDone(); }));
    ASSERT_NE(after->GetText(), nullptr);
    EXPECT_EQ(*after->GetText(), "stage");
}

// The process ends while the worker walks a long queue. With the engine's teardown first (what
// main does) or with only the static destructors left to stop it, the worker must be gone before
// anything it reads is destroyed; the sanitizer build would name a read of freed memory.
TEST_F(ResourcesTest, EndingTheProcessWhileTheWorkerIsBusyIsClean) {
    // In this style the death test runs the test binary afresh in a child process, instead of
    // simply forking one that may already have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool teardown : {true, false}) {
        SCOPED_TRACE(teardown ? "StopEngineThreads, then exit" : "exit alone");
        // The child exits with 0 only if its first request is still not done. It steps no frames,
        // so finished reads pile up in the main-thread queue and no request completes. A crash or
        // sanitizer report while exiting changes the exit status and fails the test.
        EXPECT_EXIT(
            {
                std::vector<std::shared_ptr<engine::ResourceRequest>> pending;
                for (int i = 0; i < 20000; ++i)
                    pending.push_back(Resources::LoadAsync("Missing/m" + std::to_string(i), ResourceKind::Bytes));
                // Busy: a few reads are answered, thousands wait.
                while (engine::MainThread::Pending() < 10) std::this_thread::yield();
                if (teardown) engine::StopEngineThreads();
                std::exit(pending.front()->IsDone() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(ResourcesTest, ResetRestoresApplicationAssetsRootAndEmptiesCache) {
    InstallImageDecoder();
    Write("Sprites/a.png", "IMG 1x1");
    ASSERT_NE(Resources::LoadSprite("Sprites/a"), nullptr);
    const fs::path assets = base / "assets";
    // The file exists only under the new assets folder, so finding it later proves that the root
    // has moved.
    Write(assets / "only_in_assets.txt", "from assets");
    // The assets path belongs to Application, not to Resources, so the test saves it here and puts
    // it back itself at the end.
    const std::string previous = engine::Application::AssetsPath();
    engine::Application::SetAssetsPath(assets.string());

    Resources::ResetStatics();
    EXPECT_EQ(Resources::Root(), assets.string());
    EXPECT_EQ(Resources::CachedCount(), 0u);
    EXPECT_EQ(Resources::LoadText("only_in_assets"), "from assets");
    // The sprite's file still exists under the old root. It is absent now because its cache entry
    // is gone and the new root has no such file.
    EXPECT_EQ(Resources::LoadSprite("Sprites/a"), nullptr);
    engine::Application::SetAssetsPath(previous);
}

} // namespace
