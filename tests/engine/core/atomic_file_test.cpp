#include "engine/core/AtomicFile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <gtest/gtest.h>
#include "support/EngineTest.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::AtomicFile;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class AtomicFileTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = cstest::TempDir("atomic");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
        EngineTest::TearDown();
    }
    fs::path dir;
};

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
    const fs::path file = dir / "memory.json";
    WriteAll(file, std::string(5000, 'o'));
    ASSERT_TRUE(AtomicFile::Write(file.string(), "{\"short\":1}\n"));
    EXPECT_EQ(ReadAll(file), "{\"short\":1}\n");
    EXPECT_FALSE(fs::exists(dir / "memory.json.tmp"));

    const fs::path fresh = dir / "new.json";
    ASSERT_TRUE(AtomicFile::Write(fresh.string(), ""));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_EQ(fs::file_size(fresh), 0u);
}

// Each way a replacement can fail leaves the old file exactly as it was, says why, and is warned
// about with the path.
struct FailureCase {
    const char* name;
    // Prepares the failure for `file` (which already holds the old text); returns the path to write.
    std::function<std::string(const fs::path& dir, const fs::path& file)> arrange;
    bool tinyDisk;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class AtomicFileFailure : public AtomicFileTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AtomicFileFailure, KeepsTheOldContent) {
    const std::string old = "{\"last_shown_unix\": 1714555800, \"shown_count\": 3}\n";
    const fs::path file = dir / "memory.json";
    WriteAll(file, old);
    const std::string target = GetParam().arrange(dir, file);
    const std::string bigger(64 * 1024, 'n');

    std::optional<cstest::FileSizeLimit> disk;
    if (GetParam().tinyDisk) {
        disk.emplace(1024);
        ASSERT_TRUE(disk->Ok());
    }
    EXPECT_FALSE(AtomicFile::WriteOrWarn(target, bigger));
    std::string reason;
    std::error_code code;
    EXPECT_FALSE(AtomicFile::Write(target, bigger, &reason, &code));
    disk.reset();

    EXPECT_EQ(ReadAll(file), old);
    EXPECT_TRUE(HasLog(target)) << "the warning names the file";
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(code);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AtomicFileFailure,
    ::testing::Values(
        // The disk fills up part-way through the new text.
        FailureCase{"DiskFull", [](const fs::path&, const fs::path& file) { return file.string(); }, true},
        // The temporary's name is taken by a folder, so nothing can be written beside the file.
        FailureCase{"TemporaryBlocked",
                    [](const fs::path&, const fs::path& file) {
                        fs::create_directory(file.string() + ".tmp");
                        return file.string();
                    },
                    false},
        // The folder it should go in is a plain file: the old file elsewhere must not be touched.
        FailureCase{"ParentIsAFile",
                    [](const fs::path& dir, const fs::path&) {
                        WriteAll(dir / "plain", "x");
                        return (dir / "plain" / "memory.json").string();
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtomicFileTest, AFailedWriteRemovesItsTemporary) {
    const fs::path file = dir / "memory.json";
    WriteAll(file, "old");
    {
        cstest::FileSizeLimit disk(1024);
        ASSERT_TRUE(disk.Ok());
        EXPECT_FALSE(AtomicFile::Write(file.string(), std::string(64 * 1024, 'n')));
    }
    EXPECT_FALSE(fs::exists(dir / "memory.json.tmp"));
    EXPECT_EQ(ReadAll(file), "old");
}

} // namespace
