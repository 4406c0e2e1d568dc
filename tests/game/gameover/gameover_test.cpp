/*
 * Runs the game-over scene among small substitute scenes and checks when the retry screen opens,
 * what it offers and where a choice leads. Each test calls LoadGameover first, because RetryShown,
 * RetryChild and Press all work through the scene pointer it fills in. Tests move time on with
 * explicit steps, so a wait is measured in game seconds. The table-driven test presses a button by
 * name, follows the change to MainGame and then reads the log and the saved prefs.
 */
#include <string>
#include <gtest/gtest.h>
#include "content/ScreenBuilders.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/TextBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "framework/shell/LoadingManager.h"
#include "framework/shell/TimeManager.h"
#include "game/data/User.h"
#include "game/gameover/GameOverSceneManager.h"
#include "game/ui/retry/UIRetry.h"
#include "support/EngineTest.h"

namespace {

using TQUL::Manager::LoadingManager;
using TQUL::Manager::TimeManager;

// The game-over scene as the game loads it, with the common scene's loading and time managers
// (no fade overlay, so fades end at once) and stand-ins for the scenes it changes to.
class GameOverTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetAssetsPath(CS_ASSETS_DIR);
        engine::EventSystem::Install();
        engine::TextBackend::Set(nullptr);
        engine::SceneManager::Register("Empty", [](engine::Scene&) {});
        engine::SceneManager::Register("MainGame", [](engine::Scene&) { engine::GameObject::Create("Classroom"); });
        engine::SceneManager::Register("Gameover", content::BuildGameoverScene);
        loading = engine::GameObject::Create("LoadingManager")->AddComponent<LoadingManager>();
        time = engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        // The lookup reads common and both managers each time it is called, so a test can flip
        // common halfway and the scene then sees the loading manager appear. The time manager is
        // handed over either way.
        GameOverSceneManager::SetCommonLookup([this] { return GameOverSceneManager::Common{common ? loading : nullptr, time}; });
    }

    // ASSERT macros need a void function, so the manager found is kept in scene instead of being
    // returned.
    void LoadGameover() {
        engine::SceneManager::LoadScene("Gameover");
        Step();
        scene = engine::World::FindObjectOfType<GameOverSceneManager>();
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->Retry(), nullptr);
    }
    // Asks for the state in the hierarchy, so a retry screen under a switched-off parent counts as
    // hidden too.
    bool RetryShown() const { return scene->Retry()->GetGameObject()->ActiveInHierarchy(); }
    bool InMainGame() const {
        engine::Scene* active = engine::SceneManager::GetActiveScene();
        return active && active->Name() == "MainGame";
    }
    engine::GameObject* RetryChild(const char* name) const {
        engine::GameObject* b = nullptr;
        // The card is searched while it is still hidden, so the walk has to take in inactive
        // objects. A name that is not there leaves b null, which is how the missing advert button
        // is checked.
        scene->Retry()->GetGameObject()->VisitSubtree(true, [&](const engine::GameObject* go) {
            if (go->Name() == name) b = const_cast<engine::GameObject*>(go);
            return b == nullptr;
        });
        return b;
    }
    void Press(const char* name) {
        engine::GameObject* b = RetryChild(name);
        ASSERT_NE(b, nullptr) << name;
        b->GetComponent<engine::Button>()->Press();
    }

    bool common = true;
    LoadingManager* loading = nullptr;
    TimeManager* time = nullptr;
    GameOverSceneManager* scene = nullptr;
};

TEST_F(GameOverTest, RetryScreenOpensOneAndAHalfSecondsAfterTheFadeIn) {
    LoadGameover();
    EXPECT_FALSE(RetryShown()) << "prepared hidden";
    // 1.4 s falls just short of the 1.5 s wait and 1.4 + 0.2 = 1.6 s just past it, so the two
    // checks bracket the opening.
    StepSeconds(1.4);
    EXPECT_FALSE(RetryShown());
    StepSeconds(0.2);
    EXPECT_TRUE(RetryShown());
}

TEST_F(GameOverTest, WaitsForTheCommonScene) {
    common = false;
    LoadGameover();
    // Twice the normal wait, so a screen still hidden here is held back by the missing loading
    // manager and not by the clock.
    StepSeconds(3.0);
    EXPECT_FALSE(RetryShown());
    common = true;
    StepSeconds(1.6);
    EXPECT_TRUE(RetryShown());
}

TEST_F(GameOverTest, TheCardOffersRetryAndSkipButNoVideo) {
    LoadGameover();
    EXPECT_NE(RetryChild("RetryButton"), nullptr);
    EXPECT_NE(RetryChild("SkipButton"), nullptr);
    EXPECT_EQ(RetryChild("RetryAdButton"), nullptr) << "this scene has no rewarded advert to offer";
    EXPECT_EQ(scene->Retry()->SkipButton(), RetryChild("SkipButton")->GetComponent<engine::Button>());
}

struct ChoiceCase {
    const char* name;
    const char* button;   // the player's choice
    // The retry screen's own wait adds about 1.5 s before the press, so 17.5 means a choice at
    // about 19 s.
    double elapsedBefore; // seconds the time manager has counted before the scene loads
    // Compared for equality with the log check, so false demands that no advert was logged.
    bool interstitial;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChoiceCase.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
class GameOverChoice : public GameOverTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(GameOverChoice, EitherChoiceGoesBackToTheMainSceneForTheSameStage) {
    const ChoiceCase& c = GetParam();
    User::Data::StageID = 4;
    StepSeconds(c.elapsedBefore);
    LoadGameover();
    ASSERT_TRUE(StepUntil([&] { return RetryShown(); }, 200));
    Press(c.button);
    Step();
    // Checked before the wait for MainGame, because RetryShown reads objects of the game-over
    // scene.
    EXPECT_FALSE(RetryShown()) << "closed by the choice";
    ASSERT_TRUE(StepUntil([&] { return InMainGame(); }, 600));
    EXPECT_EQ(HasLog("Show_INT_Ads"), c.interstitial);
    EXPECT_EQ(User::Data::StageID, 4);
    EXPECT_NE(engine::Prefs::GetString("EL_SentLogs").find("StageRetry_4"), std::string::npos);
}

// The rows lie on both sides of twenty seconds: 17.5 + 1.5 = 19 s expects no advert, 19 + 1.5 =
// 20.5 s expects one. The names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, GameOverChoice,
                         ::testing::Values(ChoiceCase{"FreshLaunchNoAdvert", "RetryButton", 0.0, false},
                                           ChoiceCase{"ChosenAtNineteenSeconds", "RetryButton", 17.5, false},
                                           ChoiceCase{"ChosenPastTwentySecondsAdvertFirst", "RetryButton", 19.0, true},
                                           ChoiceCase{"SkipFreshLaunchNoAdvert", "SkipButton", 0.0, false},
                                           ChoiceCase{"SkipPastTwentySecondsAdvertFirst", "SkipButton", 19.0, true}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

} // namespace
