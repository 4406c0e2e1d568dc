// The data check at launch and the first main scene read the desk data once between them: the
// scene takes what the check read, and any later scene reads the files afresh.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "content/GameData.h"
#include "content/Scenes.h"
#include "engine/resources/Resources.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class GameDataTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _root = cstest::TempDir("gamedata_unit");
        ASSERT_FALSE(_root.empty());
        fs::copy(CS_ASSETS_DIR, _root, fs::copy_options::recursive);
        engine::Resources::SetRoot(_root.string());
        content::RegisterAll();
    }
    void TearDown() override {
        // Nothing handed over may reach the next test.
        std::string ignored;
        content::TakeStageData(&ignored);
        engine::Resources::SetRoot(CS_ASSETS_DIR);
        std::error_code ec;
        fs::remove_all(_root, ec);
        EngineTest::TearDown();
    }
    void DamageLayouts() { std::ofstream(_root / "Data" / "StageLayoutDataBase.json", std::ios::trunc) << "{\"layouts\": ["; }
    fs::path _root;
};

TEST_F(GameDataTest, TheFirstTakeIsWhatTheCheckReadAndLaterOnesReadTheFiles) {
    const std::vector<std::string> fatal = content::CheckGameData();
    ASSERT_TRUE(fatal.empty()) << fatal.front();
    // Damaged after the check: only a fresh read can see it.
    DamageLayouts();
    std::string error;
    const auto taken = content::TakeStageData(&error);
    ASSERT_TRUE(taken) << error;
    EXPECT_FALSE(taken->layouts.Layouts.empty());
    EXPECT_FALSE(taken->cheatObjects.CheatObjectList.empty());

    error.clear();
    EXPECT_FALSE(content::TakeStageData(&error));
    EXPECT_NE(error.find("StageLayoutDataBase"), std::string::npos) << error;
}

TEST_F(GameDataTest, WithoutACheckTheFilesAreRead) {
    std::string error;
    const auto fresh = content::TakeStageData(&error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_FALSE(fresh->layouts.Layouts.empty());
    DamageLayouts();
    EXPECT_FALSE(content::TakeStageData(&error));
}

} // namespace
