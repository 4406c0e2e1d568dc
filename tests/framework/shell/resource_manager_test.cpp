/*
 * Drives the resource cache through real files in a temporary directory, with a fake image decoder
 * so that a short text can stand in for a picture. Tests write files, start a load routine on a
 * host behaviour, step frames until a shared flag turns true, then read the cache back. A path
 * that was never loaded throws, while a cached path asked for as the wrong type gives null, and
 * many checks rest on that difference. The resource root, image decoder and prefab table are
 * shared engine state, so set-up installs what it needs before the manager exists and tear-down
 * clears it again.
 */
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <unistd.h>
#include <gtest/gtest.h>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/render/ImageCodec.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "framework/shell/BehaviourBase.h"
#include "framework/shell/ResourceManager.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using TQUL::Manager::ResourceManager;
using TQUL::Manager::TextAsset;
using TQUL::Utils::SpriteAtlas;

namespace rmtest {

// Hosts the routines under test, as any scene behaviour would.
class Host : public engine::Behaviour {};

// Counts its Awake calls: an inert template copy must never be awoken.
class Badge : public engine::Behaviour {
public:
    // Static, so it outlives one test; SetUp puts it back to 0 before each test body.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};
// Never added to the template, so a typed template lookup for it must give null although the path
// is cached.
class NotOnBadge : public engine::Behaviour {};

class ResourceManagerTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = cstest::TempDir("resmgr").string();
        // Stops the test before Write can run: with an empty root, its paths would be relative to
        // the working directory.
        ASSERT_FALSE(root.empty());
        engine::Resources::SetRoot(root.string());
        // "IMG <w>x<h>" decodes to a texture of that size.
        engine::ImageCodec::SetDecoder([this](const std::vector<uint8_t>& bytes, std::string& error) -> engine::TexturePtr {
            ++decodes;
            // The byte vector has no terminating zero, which sscanf needs, so the bytes are copied
            // into a string first.
            std::string s(bytes.begin(), bytes.end());
            int w = 0, h = 0;
            // Both numbers must be read and be positive. "IMG 4x4" converts two fields and gives a
            // 4 by 4 texture; "IMG 4" converts one and falls through to the error, as does "IMG
            // 0x5".
            if (std::sscanf(s.c_str(), "IMG %dx%d", &w, &h) == 2 && w > 0 && h > 0) return engine::Texture::Create(w, h);
            error = "not an image";
            return nullptr;
        });
        manager = engine::GameObject::Create("Common")->AddComponent<ResourceManager>();
        host = engine::GameObject::Create("Host")->AddComponent<Host>();
        Badge::awakes = 0;
    }
    // The decoder captures this fixture, and a registered prefab factory may capture a test's
    // local by reference, so both are dropped here before those objects are gone.
    void TearDown() override {
        engine::Prefab::Clear();
        engine::ImageCodec::SetDecoder(nullptr);
        engine::Resources::ResetStatics();
        EngineTest::TearDown();
        // The error_code form of remove_all reports a failed delete without throwing out of the
        // tear-down.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Creates missing parent folders and replaces an existing file. The temporary stream closes at
    // the end of its statement, so the bytes are on disk before a following load starts.
    void Write(const std::string& rel, const std::string& bytes) {
        fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }

    // A member, not a free function: clang 14's -fsanitize=function cannot compile free coroutines.
    engine::Routine Track(engine::Routine r, std::shared_ptr<bool> done) {
        // Both parameters are taken by value and so live in the coroutine frame, which keeps the
        // routine and the flag alive after Run has returned. The flag is set only once the awaited
        // routine has ended.
        co_await std::move(r);
        *done = true;
    }
    // Starts the routine on the host; the flag turns true when it has finished.
    std::shared_ptr<bool> Run(engine::Routine r) {
        auto done = std::make_shared<bool>(false);
        // The routine's first step runs inside this call. Tests that check the flag straight after
        // Run, with no frame stepped, depend on it.
        host->StartCoroutine(Track(std::move(r), done));
        return done;
    }
    // Runs the routine to its end (or fails the test).
    void RunToEnd(engine::Routine r) {
        auto done = Run(std::move(r));
        // A fatal assertion in a helper leaves just the helper, so after a timeout the calling
        // test carries on with its own checks.
        ASSERT_TRUE(StepUntilLoaded([&] { return *done; }));
    }

    fs::path root;
    // Plain pointers to components made by the engine; the fixture does not delete them. A test
    // that destroys the manager must stop using this pointer.
    ResourceManager* manager = nullptr;
    Host* host = nullptr;
    int decodes = 0;
};

// Loads go by a path without extension: the .csv file is found as "mst_paper_test", and the
// asset's name is the last part of that path.
TEST_F(ResourceManagerTest, TextLoadsIntoTheCacheAndIsReadBackAsTextOnly) {
    Write("MasterData/mst_paper_test.csv", "id,q\n1,hello\n");
    RunToEnd(manager->LoadTextAsync("MasterData/mst_paper_test"));

    auto text = manager->GetTextAsset("MasterData/mst_paper_test");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Name(), "mst_paper_test");
    EXPECT_EQ(text->Text(), "id,q\n1,hello\n");
    auto reader = manager->GetStringReader("MasterData/mst_paper_test");
    ASSERT_NE(reader, nullptr);
    std::string line;
    std::getline(*reader, line);
    EXPECT_EQ(line, "id,q");
    // Cached under its path, but not as any other type.
    EXPECT_EQ(manager->GetSprite("MasterData/mst_paper_test"), nullptr);
    EXPECT_EQ(manager->GetTemplate("MasterData/mst_paper_test"), nullptr);
    // The two lookups of the wrong type above must not have added entries, so the count is still
    // 1.
    EXPECT_EQ(manager->Count(), 1u);
}

// Covers each typed getter in turn, since an unknown path must throw from all of them and not pass
// as a null asset.
TEST_F(ResourceManagerTest, PathsNeverLoadedAreKeyNotFound) {
    EXPECT_THROW(manager->GetAsset<TextAsset>("nope"), std::out_of_range);
    EXPECT_THROW(manager->GetTextAsset("nope"), std::out_of_range);
    EXPECT_THROW(manager->GetSprite("nope"), std::out_of_range);
    EXPECT_THROW(manager->GetTemplate("nope"), std::out_of_range);
    EXPECT_THROW(manager->GetStringReader("nope"), std::out_of_range);
    EXPECT_THROW(manager->GetSpriteAtlas("nope"), std::out_of_range);
}

TEST_F(ResourceManagerTest, MissingResourceCachesNothingAndExistKeepsWaitingUntilItArrives) {
    RunToEnd(manager->LoadTextAsync("Master/absent"));
    EXPECT_FALSE(manager->Contains("Master/absent"));
    EXPECT_THROW(manager->GetTextAsset("Master/absent"), std::out_of_range);

    // Started with Run and not RunToEnd, because this routine is expected to stay unfinished while
    // the path is not cached.
    auto exists = Run(manager->ExistAsync("Master/absent"));
    Step(30);
    EXPECT_FALSE(*exists);

    Write("Master/absent.txt", "now here");
    RunToEnd(manager->LoadTextAsync("Master/absent"));
    // The waiter began before the file existed; once the second load has cached the path, it must
    // notice within 5 steps.
    EXPECT_TRUE(StepUntil([&] { return *exists; }, 5));
    EXPECT_EQ(manager->GetTextAsset("Master/absent")->Text(), "now here");
}

TEST_F(ResourceManagerTest, SecondLoadOfACachedPathFinishesAtOnceWithoutReading) {
    Write("t.txt", "first");
    RunToEnd(manager->LoadTextAsync("t"));
    // Changing the file makes a second read visible: had the load gone to disk again, the text
    // would no longer be "first".
    Write("t.txt", "changed on disk");

    auto done = Run(manager->LoadTextAsync("t"));
    EXPECT_TRUE(*done) << "a cached path must finish in the step that starts it";
    EXPECT_EQ(manager->GetTextAsset("t")->Text(), "first");
}

// Both loads start before any frame is stepped, so the second begins while the first is still
// under way. The later finisher must not add a second entry or leave its caller waiting.
TEST_F(ResourceManagerTest, ConcurrentLoadsOfOnePathBothFinishWithOneEntry) {
    Write("Sprites/coin.png", "IMG 4x4");
    auto a = Run(manager->LoadSpriteAsync("Sprites/coin"));
    auto b = Run(manager->LoadSpriteAsync("Sprites/coin"));
    ASSERT_TRUE(StepUntilLoaded([&] { return *a && *b; }));
    auto sprite = manager->GetSprite("Sprites/coin");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Size(), glm::vec2(4, 4));
    EXPECT_EQ(manager->Count(), 1u);
}

TEST_F(ResourceManagerTest, AtlasReplacesAPlainEntryAndListsTheSpritesAtItsPath) {
    // The atlas path names both an image and a folder of images, so the listing has to combine the
    // two.
    Write("UI/icons.png", "IMG 8x8");
    Write("UI/icons/b.png", "IMG 2x2");
    Write("UI/icons/a.png", "IMG 1x1");
    Write("UI/icons/readme.txt", "not a sprite");
    RunToEnd(manager->LoadSpriteAsync("UI/icons"));
    ASSERT_NE(manager->GetSprite("UI/icons"), nullptr);
    // A plain sprite at the path does not count as an atlas: the atlas getter throws as if nothing
    // were there.
    EXPECT_THROW(manager->GetSpriteAtlas("UI/icons"), std::out_of_range);

    auto done = Run(manager->LoadSpriteAtlasAsync("UI/icons"));
    EXPECT_TRUE(*done) << "the atlas load completes in its first step";
    EXPECT_EQ(manager->GetSprite("UI/icons"), nullptr) << "the plain sprite entry must be replaced";
    auto atlas = manager->GetSpriteAtlas("UI/icons");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(manager->GetAsset<SpriteAtlas>("UI/icons"), atlas);
    std::vector<std::string> names;
    for (auto& s : atlas->Sprites()) names.push_back(s->name);
    // The sprite at the path itself comes first, then those in the folder by name, although b was
    // written before a. The text file in the folder is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"icons", "a", "b"}));
    ASSERT_NE(atlas->GetSprite("b"), nullptr);
    EXPECT_EQ(atlas->GetSprite("b")->Size(), glm::vec2(2, 2));
    // Sprite names are case-sensitive, and an unknown name gives null, unlike an unknown cache
    // path, which throws.
    EXPECT_EQ(atlas->GetSprite("B"), nullptr);
    EXPECT_EQ(atlas->GetSprite("readme"), nullptr);

    // Cached: a second atlas load keeps the first.
    RunToEnd(manager->LoadSpriteAtlasAsync("UI/icons"));
    // Compares pointers, so an equal but newly built atlas would fail here.
    EXPECT_EQ(manager->GetSpriteAtlas("UI/icons"), atlas);
}

TEST_F(ResourceManagerTest, AtlasFromSpritesKeepsOrderAndFindsTheFirstOfAName) {
    auto one = std::make_shared<engine::Sprite>();
    one->name = "x";
    auto two = std::make_shared<engine::Sprite>();
    two->name = "x";
    SpriteAtlas atlas({one, two});
    EXPECT_EQ(atlas.Sprites().size(), 2u);
    // Both sprites are called "x"; the pointer comparison shows that the lookup returns the
    // earlier one, while the list keeps both.
    EXPECT_EQ(atlas.GetSprite("x"), one);
}

TEST_F(ResourceManagerTest, RemoveForgetsBothMapsSoTheNextLoadReadsAgain) {
    Write("a.txt", "old");
    Write("pics/p.png", "IMG 1x1");
    RunToEnd(manager->LoadTextAsync("a"));
    RunToEnd(manager->LoadSpriteAtlasAsync("pics"));

    // Removing one path must leave the others alone, which the check on "a" below confirms.
    manager->Remove("pics");
    EXPECT_FALSE(manager->Contains("pics"));
    EXPECT_THROW(manager->GetSpriteAtlas("pics"), std::out_of_range);
    EXPECT_TRUE(manager->Contains("a"));

    // The file changes while its old text is still cached, so reading "new" afterwards proves that
    // RemoveAll forced a fresh read.
    Write("a.txt", "new");
    manager->RemoveAll();
    EXPECT_EQ(manager->Count(), 0u);
    EXPECT_EQ(manager->AtlasCount(), 0u);
    RunToEnd(manager->LoadTextAsync("a"));
    EXPECT_EQ(manager->GetTextAsset("a")->Text(), "new");
}

TEST_F(ResourceManagerTest, TemplatesLoadAsInertCopiesThatCloneIntoLiveObjects) {
    // Counts factory runs: the first load makes it 1, the clone 2, and the reload after Remove
    // must leave it at 2.
    int builds = 0;
    engine::Prefab::Register("UI/Badge", [&](engine::Transform* parent) {
        ++builds;
        auto* go = engine::GameObject::Create("Badge", parent);
        go->AddComponent<Badge>();
        return go;
    });
    RunToEnd(manager->LoadAsync<engine::GameObject>("UI/Badge"));

    engine::GameObject* tmpl = manager->GetTemplate("UI/Badge");
    ASSERT_NE(tmpl, nullptr);
    // Being inactive is what keeps the template's components from waking.
    EXPECT_FALSE(tmpl->ActiveInHierarchy());
    EXPECT_EQ(Badge::awakes, 0) << "the cached copy must not run game code";
    EXPECT_NE(manager->GetTemplate<Badge>("UI/Badge"), nullptr);
    EXPECT_EQ(manager->GetTemplate<NotOnBadge>("UI/Badge"), nullptr);
    EXPECT_EQ(manager->GetSprite("UI/Badge"), nullptr);

    auto* parent = engine::GameObject::Create("Screen");
    // The clone goes under an active parent and becomes active itself, so its Badge wakes and the
    // counter goes from 0 to 1.
    engine::GameObject* clone = TQUL::Behaviour::BehaviourBase::Instantiate(tmpl, parent, false);
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->ActiveInHierarchy());
    EXPECT_EQ(Badge::awakes, 1);

    // Removed and loaded again: the same inert copy comes back, the factory is not re-run for it.
    manager->Remove("UI/Badge");
    RunToEnd(manager->LoadAsync<engine::GameObject>("UI/Badge"));
    EXPECT_EQ(manager->GetTemplate("UI/Badge"), tmpl);
    EXPECT_EQ(builds, 2); // the copy and the one clone
}

TEST_F(ResourceManagerTest, UntypedLoadTakesWhateverIsAtThePath) {
    engine::Prefab::Register("Prefabs/Thing", [](engine::Transform* parent) {
        return engine::GameObject::Create("Thing", parent);
    });
    // Puts a text at the same path as the registered template, to pin down which of them an
    // untyped load picks.
    Write("Prefabs/Thing.txt", "a text beside the template");
    Write("Sprites/s.png", "IMG 3x3");
    Write("Texts/t.json", "{}");

    RunToEnd(manager->LoadAsync("Prefabs/Thing"));
    RunToEnd(manager->LoadAsync("Sprites/s"));
    RunToEnd(manager->LoadAsync("Texts/t"));
    // Nothing exists here, yet the routine must still finish; it simply caches nothing.
    RunToEnd(manager->LoadAsync("Nothing/here"));

    EXPECT_NE(manager->GetTemplate("Prefabs/Thing"), nullptr) << "a template wins over a text of the same path";
    EXPECT_NE(manager->GetSprite("Sprites/s"), nullptr);
    ASSERT_NE(manager->GetTextAsset("Texts/t"), nullptr);
    EXPECT_EQ(manager->GetTextAsset("Texts/t")->Text(), "{}");
    EXPECT_FALSE(manager->Contains("Nothing/here"));
}

// The routines are hosted by another object, so destroying the manager does not stop them. They
// have to notice that it is gone and end by themselves; "never" is not loaded, so its wait has no
// other way out.
TEST_F(ResourceManagerTest, LoadInFlightEndsQuietlyWhenTheManagerIsDestroyed) {
    Write("late.txt", "x");
    auto load = Run(manager->LoadTextAsync("late"));
    auto exists = Run(manager->ExistAsync("never"));
    engine::Object::Destroy(manager->GetGameObject());
    manager = nullptr;
    EXPECT_TRUE(StepUntil([&] { return *load && *exists; }, 5));
    EXPECT_EQ(ResourceManager::Inst, nullptr);
}

TEST_F(ResourceManagerTest, TheManagerIsASurvivingSingleton) {
    EXPECT_EQ(ResourceManager::Inst, manager);
    // Held through a Ref because it tests false once its object is destroyed, which a plain
    // pointer could not show.
    engine::Ref<TQUL::Manager::TQResourceManager> second(
        engine::GameObject::Create("Other")->AddComponent<TQUL::Manager::TQResourceManager>());
    // One frame passes before the check, which gives the second manager's removal time to take
    // effect.
    Step();
    EXPECT_EQ(ResourceManager::Inst, manager);
    EXPECT_FALSE(second) << "a second manager removes itself";
}

} // namespace rmtest
