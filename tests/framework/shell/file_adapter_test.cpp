/*
 * Exercises the file adapter on real directories under a scratch base. The fixture points the
 * engine's persistent, cache and assets paths at subfolders that do not exist yet, so a test sees
 * which folders a save creates. Tests write through the adapter and check the bytes with plain
 * streams, or plant bytes and load them back. Refusals are checked twice: by the exception and by
 * a listing of the base, which must still hold just the decoy. The key-value test at the end
 * handles text alone and needs no folder.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <gtest/gtest.h>
#include "engine/core/Application.h"
#include "framework/shell/SimpleFileAdapter.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using Vantor::VTUL::Utils::SimpleFileAdapter;
using PathType = SimpleFileAdapter::ParentPathType;

namespace {

// Each device folder is its own directory under a scratch base, with a decoy file beside them
// that no call may reach.
class FileAdapterTest : public cstest::EngineTest {
protected:
    // The three folders are named here but not created; saving is expected to create them. The
    // base must exist already, because the decoy is written straight into it.
    void SetUp() override {
        EngineTest::SetUp();
        base = cstest::TempDir("files").string();
        ASSERT_FALSE(base.empty());
        persistent = base / "data";
        cache = base / "cache";
        assets = base / "assets";
        engine::Application::SetPersistentDataPath(persistent.string());
        engine::Application::SetTemporaryCachePath(cache.string());
        engine::Application::SetAssetsPath(assets.string());
        std::ofstream(base / "x") << "secret";
    }
    // The engine goes down first, then its folders. The error_code overload keeps a failed removal
    // from throwing out of the teardown.
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    // Binary mode, so the comparison sees the exact bytes on disk. A missing file reads as an
    // empty string.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Every regular file under the base, as relative paths.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(base))
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), base).string());
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared with a fixed list.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path base, persistent, cache, assets;
};

// The types are given as raw numbers so that 99, which stands for an unknown value, can be tried
// too; it falls back to the persistent folder. Types 3 and 4 share that folder, hence the text "t"
// plus the type: a probe left by the previous case would not match.
TEST_F(FileAdapterTest, FolderPerType) {
    struct Case {
        int type;
        fs::path folder;
    } cases[] = {
        {0, "assets"}, {1, "cache"}, {2, "assets/StreamingAssets"}, {3, "data"}, {4, "data"}, {99, "data"},
    };
    for (const auto& c : cases) {
        auto type = static_cast<PathType>(c.type);
        EXPECT_EQ(SimpleFileAdapter::GetParentFolderPath(type), (base / c.folder).string()) << c.type;
        SimpleFileAdapter::SaveToDeviceAsFile("probe.txt", "t" + std::to_string(c.type), type);
        EXPECT_EQ(Read(base / c.folder / "probe.txt"), "t" + std::to_string(c.type)) << c.type;
    }
}

TEST_F(FileAdapterTest, SaveCreatesTheFolderReplacesTheFileAndLoadsBackUtf8) {
    ASSERT_FALSE(fs::exists(persistent));
    SimpleFileAdapter::SaveToDeviceAsFile("notes.txt", "a long first version", PathType::PersistentDataPath);
    const std::string jp = "サーバとの通信に失敗しました\n";
    // The second text is shorter in characters than a long leftover might be, so a save must
    // truncate: bytes of the first version would show in the exact comparison below.
    SimpleFileAdapter::SaveToDeviceAsFile("notes.txt", jp, PathType::PersistentDataPath);
    EXPECT_EQ(Read(persistent / "notes.txt"), jp);
    EXPECT_EQ(SimpleFileAdapter::LoadFromDeviceAsFile("notes.txt", PathType::PersistentDataPath), jp);
}

TEST_F(FileAdapterTest, LoadDropsALeadingByteOrderMarkOnly) {
    fs::create_directories(persistent);
    std::ofstream(persistent / "bom.txt", std::ios::binary) << "\xEF\xBB\xBFkey=1\xEF\xBB\xBF";
    // The first three bytes are dropped while the same three at the end stay, so the mark is
    // removed by position and not by search. The omitted type means the persistent folder.
    EXPECT_EQ(SimpleFileAdapter::LoadFromDeviceAsFile("bom.txt"), "key=1\xEF\xBB\xBF");
}

TEST_F(FileAdapterTest, MissingFileAndEmptyNameAreQuietlyAbsent) {
    EXPECT_EQ(SimpleFileAdapter::LoadFromDeviceAsFile("missing.txt"), std::nullopt);
    EXPECT_EQ(SimpleFileAdapter::LoadFromDeviceAsFile(""), std::nullopt);
    SimpleFileAdapter::SaveToDeviceAsFile("", "ignored");
    // Saving under an empty name neither throws nor creates the data folder's first file; the
    // decoy "x" is still alone.
    EXPECT_EQ(Files(), std::vector<std::string>{"x"});
}

// Names that could leave the folder are refused before anything is read or written.
TEST_F(FileAdapterTest, HostileFileNamesAreRefused) {
    // Both separators and drive prefixes are refused on this platform too. The explicit length 6
    // keeps the null character inside the name; without it the string would end at "x", a plain
    // name.
    const std::string names[] = {
        // Absolute paths point into the scratch base only: a broken guard must not reach real files.
        "../x", "..", ".", "a/b", "a\\b", "..\\x", (base / "x").string(), (base / "cache" / "y").string(), "C:\\x", "C:x",
        std::string("x\0.txt", 6), "sub/../x", "./x",
    };
    for (const auto& name : names) {
        for (PathType type : {PathType::PersistentDataPath, PathType::TemporaryCachePath}) {
            try {
                SimpleFileAdapter::SaveToDeviceAsFile(name, "overwritten", type);
                // Reached only if the save returned normally, so a missing exception is reported
                // with the name that got through.
                ADD_FAILURE() << "save accepted \"" << name << "\"";
            } catch (const std::invalid_argument& e) {
                EXPECT_NE(std::string(e.what()).find("not a plain file name"), std::string::npos) << e.what();
            }
            EXPECT_THROW(SimpleFileAdapter::LoadFromDeviceAsFile(name, type), std::invalid_argument) << name;
        }
    }
    EXPECT_EQ(Read(base / "x"), "secret");
    EXPECT_EQ(Files(), std::vector<std::string>{"x"}) << "nothing may have been written";
    // Dots inside a plain name are harmless.
    SimpleFileAdapter::SaveToDeviceAsFile("a..b.txt", "ok");
    EXPECT_EQ(SimpleFileAdapter::LoadFromDeviceAsFile("a..b.txt"), "ok");
}

TEST_F(FileAdapterTest, DeviceFailuresReachTheCaller) {
    // The folder is taken by a file: it cannot be created.
    std::ofstream(base / "blocked") << "file";
    engine::Application::SetPersistentDataPath((base / "blocked").string());
    EXPECT_THROW(SimpleFileAdapter::SaveToDeviceAsFile("a.txt", "x"), fs::filesystem_error);

    // The name is a directory: neither readable nor writable as a file.
    engine::Application::SetPersistentDataPath(persistent.string());
    // Creating "dir" also creates its parent, so the failures below come from the name and not
    // from a missing folder.
    fs::create_directories(persistent / "dir");
    EXPECT_THROW(SimpleFileAdapter::LoadFromDeviceAsFile("dir"), fs::filesystem_error);
    EXPECT_THROW(SimpleFileAdapter::SaveToDeviceAsFile("dir", "x"), fs::filesystem_error);

    // An unset folder must not turn into the file-system root.
    engine::Application::SetPersistentDataPath("");
    EXPECT_THROW(SimpleFileAdapter::SaveToDeviceAsFile("a.txt", "x"), fs::filesystem_error);
    EXPECT_THROW(SimpleFileAdapter::LoadFromDeviceAsFile("a.txt"), fs::filesystem_error);
}

TEST(SimpleFileAdapterKeyValue, ParsesTrimmedPairsAndRejectsRepeatedKeys) {
    using Map = std::map<std::string, std::string>;
    struct Case {
        const char* text;
        Map expected;
    } cases[] = {
        {"a = 1\r\nb=2=3\nc", {{"a", "1"}, {"b", "2"}}},
        {"", {}},
        {"\r\r\n\n", {}},
        {" key\t=  spaced value  \rnext=1", {{"key", "spaced value"}, {"next", "1"}}},
        {"=orphan", {{"", "orphan"}}},
        {"k=", {{"k", ""}}},
    };
    for (const auto& c : cases) EXPECT_EQ(SimpleFileAdapter::ConvertKeyValueFromText(c.text), c.expected) << c.text;
    // The keys differ in the raw text, "a" and " a ", and collide after trimming. The table above
    // shows the other rules: "b=2=3" keeps "2", a line without "=" is skipped, and a lone carriage
    // return ends a line.
    EXPECT_THROW(SimpleFileAdapter::ConvertKeyValueFromText("a=1\n a = 2"), std::invalid_argument);
}

} // namespace
