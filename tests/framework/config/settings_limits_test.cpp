/*
 * Feeds unusable settings.json contents to Settings::Load and checks that exactly one problem is
 * reported while the shipped values stay readable. A case writes its hostile text into a temporary
 * data folder, loads that folder together with the shipped assets folder, then looks at the result
 * through the static Settings interface. A separate test puts a directory where the file should
 * be.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <gtest/gtest.h>
#include "framework/config/Settings.h"
#include "support/HostileData.h"
#include "support/TempDir.h"

using TQUL::Config::Settings;
namespace fs = std::filesystem;

namespace {

constexpr const char* kShippedTimeUrl = "https://time.cribsheet.invalid/prod/timeStamp";

class HostileSettings : public ::testing::TestWithParam<cstest::HostileInput> {
protected:
    void SetUp() override { dir = cstest::TempDir("settings_limits"); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// A data folder's settings.json that cannot be used is named with the reason, and every
// setting keeps its shipped default. (A file nested 100,000 deep used to end the process.)
TEST_P(HostileSettings, AreNamedAndTheDefaultsStay) {
    {
        // The inner scope closes the stream, so the text is on disk before Load reads it; binary
        // mode keeps its bytes exactly as given.
        std::ofstream out(dir / "settings.json", std::ios::binary);
        out << GetParam().text;
    }
    Settings::Load(CS_ASSETS_DIR, dir.string());
    const std::string path = (dir / "settings.json").string();
    // This has to stop the test on failure, because indexing an empty list below would be
    // undefined.
    ASSERT_EQ(Settings::Problems().size(), 1u);
    const std::string& problem = Settings::Problems()[0];
    EXPECT_NE(problem.find(path), std::string::npos) << problem;
    EXPECT_NE(problem.find(GetParam().reason), std::string::npos) << problem;
    EXPECT_NE(problem.find("ignored"), std::string::npos) << problem;
    EXPECT_EQ(Settings::GetString("time_url"), kShippedTimeUrl);
    EXPECT_EQ(Settings::GetNumber("review_quota_days"), 30.0);
}

INSTANTIATE_TEST_SUITE_P(DataFolder, HostileSettings, ::testing::ValuesIn(cstest::HostileJson()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, AFolderInPlaceOfTheFileIsNamedAndTheDefaultsStay) {
    const fs::path dir = cstest::TempDir("settings_limits");
    fs::create_directory(dir / "settings.json");
    Settings::Load(CS_ASSETS_DIR, dir.string());
    ASSERT_EQ(Settings::Problems().size(), 1u);
    EXPECT_NE(Settings::Problems()[0].find("is not a regular file"), std::string::npos) << Settings::Problems()[0];
    EXPECT_EQ(Settings::GetString("time_url"), kShippedTimeUrl);
    fs::remove_all(dir);
}

} // namespace
