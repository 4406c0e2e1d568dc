// A stage end to end in process: launch, title, the questions, and the two ends of a stage (the
// reward screen and the next stage; a catch, the game-over scene and the retry), with the
// advert schedule around them.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "content/Scenes.h"
#include "engine/EngineSystems.h"
#include "engine/render/RenderSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "framework/config/Settings.h"
#include "framework/shell/LoadingManager.h"
#include "framework/shell/TQCommon.h"
#include "framework/ui/TQSystemMessage.h"
#include "game/data/User.h"
#include "game/stage/Enemy.h"
#include "game/stage/GameParams.h"
#include "game/stage/GameSceneManager.h"
#include "game/stage/Player.h"
#include "game/stage/StageObject.h"
#include "game/stage/StageDatabase.h"
#include "game/stage/UIGaming.h"
#include "game/ui/retry/UIRetry.h"
#include "game/ui/reward/UIReward.h"
#include "game/ui/reward/UIRewardParameters.h"
#include "platform/headless/NullAudio.h"
#include "support/EngineTest.h"
#include "support/FileSizeLimit.h"

using TQUL::Config::Settings;
using TQUL::Manager::LoadingManager;
using Phase = GameParams::Phase;

namespace {

// Plays the real scenes through touches and stepped frames, with the save file and the event log
// in a fresh directory for each test. Most helpers wait for a state with a step limit instead of a
// fixed time, so a stuck flow fails the test rather than hanging it.
class StageFlowTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/cs_flow_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // Set before anything is opened or loaded, so the files a test writes land in its own
        // directory.
        engine::Application::SetPersistentDataPath(dir);
        engine::Application::SetTemporaryCachePath(dir);
        engine::Resources::SetRoot(CS_ASSETS_DIR);
        ASSERT_TRUE(engine::Prefs::Open(dir + "/save.db").Ok());
        Settings::Load(CS_ASSETS_DIR, dir);
        // These overrides follow Load so that they are laid over the loaded values. They keep
        // adverts short and predictable in stepped time.
        Settings::Set("time_url", "");
        Settings::Set("ads_interstitial_latency_ms", 0);
        Settings::Set("ads_interstitial_seconds", 1);
        Settings::Set("debug_log", true);
        engine::InstallEngineSystems();
        // Nothing looks at these frames; skip drawing them.
        engine::RenderSystem::SetBuildWithoutBackend(false);
        engine::Audio::SetBackend(std::make_unique<platform::NullAudio>());
        content::RegisterAll();
        // Records each reported end in order, so a test can check both the result and how often it
        // was reported. The last two arguments are ignored.
        GameSceneManager::StageEnded = [this](bool win, int stage, int, int) { ended.push_back({win, stage}); };
    }
    void TearDown() override {
        // The callback is static and captures this fixture, so it has to be cleared before the
        // fixture is destroyed; a later call would reach a dead object.
        GameSceneManager::StageEnded = {};
        EngineTest::TearDown();
        // The overload with an error code does not throw, so a failed clean-up cannot fail a test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The scene's name is not enough, because the loading manager may still be busy after the
    // scene has become active. Input waits until both agree.
    bool Idle(const char* scene) const {
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        auto* loading = LoadingManager::Inst;
        return active && active->Name() == scene && loading && !loading->IsLoading();
    }

    void LaunchToTitle() {
        engine::SceneManager::LoadScene("AppLaunch");
        ASSERT_TRUE(StepUntil([this] { return Idle("MainGame"); }, 3000)) << "never reached the main scene";
        // The phase is checked as well, since a tap on the title is what moves START to PLAY.
        ASSERT_EQ(GameParams::State::Inst->Phase, Phase::START);
    }

    // Press and release fall in separate frames, so the input code sees a touch that begins and
    // then one that ends.
    void Tap(glm::vec2 p) {
        TouchDown(0, p);
        Step();
        TouchUp(0, p);
        Step();
    }
    // Goes through a real touch instead of calling the button's handler, so a button that is
    // covered or off screen fails the test.
    void TapButton(engine::Button* b) {
        ASSERT_NE(b, nullptr);
        auto* rt = dynamic_cast<engine::RectTransform*>(b->GetTransform());
        glm::vec3 c[4];
        // Corners 0 and 2 lie on a diagonal, so their average is the centre: (100, 200) and (300,
        // 260) give (200, 230). The corners are used directly as touch positions.
        rt->GetWorldCorners(c);
        Tap({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
    }

    void BeginPlay() {
        // 540 is the middle of the 1080 pixel wide screen.
        Tap({540.0f, 760.0f});
        ASSERT_EQ(GameParams::State::Inst->Phase, Phase::PLAY);
    }

    // The scene manager, the stage and the interface can each be absent while a scene loads, so
    // they are checked before use. A question can be answered once the stage has finished setting
    // up and the question is on display.
    bool QuestionReady() const {
        auto* gsm = GameSceneManager::Inst;
        auto* stage = gsm ? gsm->CurrentStageObject() : nullptr;
        auto* ui = UIGaming::Inst();
        return stage && ui && !stage->IsSetting && ui->QuestionShowing();
    }

    // Presses the button showing the current answer (or the other one).
    void Answer(bool right) {
        ASSERT_TRUE(StepUntil([this] { return QuestionReady(); }, 600));
        // Read before the tap, because a change in this counter is the sign that the answer was
        // taken.
        const int inner = GameParams::State::Inst->InnnerStageID;
        UIGaming* ui = UIGaming::Inst();
        const std::string answer = GameParams::State::Inst->CurrentAnswer;
        // If button 0 does not show the answer, button 1 must. With the answer on button 1, a
        // right answer taps 1 and a wrong one taps 1 - 1 = 0.
        int b = ui->AnswerText(0) == answer ? 0 : 1;
        if (!right) b = 1 - b;
        TapButton(ui->_btnAnswer[static_cast<size_t>(b)].Get());
        // Returning after the counter has moved keeps the next call from answering the same
        // question twice.
        ASSERT_TRUE(StepUntil([inner] { return GameParams::State::Inst->InnnerStageID != inner; }, 200));
    }

    int Questions() const { return GameParams::State::Inst->QuestionNum; }
    // What a won paper with `right` of `questions` pays, by the shipped reward parameters.
    static int PaidFor(int right, int questions) {
        // The expected coins are computed from the parameters and not written into the tests, so
        // changing the payouts does not break them.
        return UITemplate::Scripts::Reward::UIRewardParameters::Load().CoinsFor(right, questions);
    }

    void CollectReward() {
        // The button must be both visible and interactable; a tap on a visible button that is
        // still disabled would be lost. The pointers are fetched anew at every step, since the
        // reward screen appears some time after the win.
        ASSERT_TRUE(StepUntil([] {
            auto* gsm = GameSceneManager::Inst;
            auto* reward = gsm ? gsm->UIReward() : nullptr;
            auto* b = reward ? reward->GetCoinButton() : nullptr;
            return b && b->GetGameObject()->ActiveInHierarchy() && b->IsInteractable();
        }, 1200)) << "the get-coin button never came";
        TapButton(GameSceneManager::Inst->UIReward()->GetCoinButton());
    }

    // Reads the whole event log again on each call, one JSON object per line. A file that does not
    // exist yet gives an empty list, so a count before the first event is 0.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        std::ifstream in(std::filesystem::path(dir) / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line)["name"]);
        return out;
    }
    int Count(const std::string& name) const {
        auto names = EventNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    // Holds an object out while the watcher faces the class: he sees it.
    void GetCaught() {
        // Waits for a question first, so the stage and its objects are set up before they are
        // used.
        ASSERT_TRUE(StepUntil([this] { return QuestionReady(); }, 600));
        Enemy* enemy = Enemy::Inst();
        ASSERT_NE(enemy, nullptr);
        // Wait for him to face the class, then hold the first object out.
        ASSERT_TRUE(StepUntil([enemy] { return enemy->_turnCount % 2 == 0 && enemy->_time >= 0.0f; }, 6000));
        auto& objects = GameSceneManager::Inst->CurrentStageObject()->CheatObjects();
        ASSERT_FALSE(objects.empty());
        Player* player = Player::Inst();
        // The objects are projected with their own camera, not the main one, so the touch lands
        // where the object is seen.
        const glm::vec3 s = player->_cheatObjCamera->WorldToScreenPoint(objects[0]->GetTransform()->Position());
        TouchDown(0, {s.x, s.y});
        // The finger stays down through this wait and is lifted after the phase has left PLAY.
        // Lifting it earlier would end the hold before he could see it.
        ASSERT_TRUE(StepUntil([] { return GameParams::State::Inst->Phase != Phase::PLAY; }, 600)) << "never caught";
        TouchUp(0, {s.x, s.y});
        Step();
    }

    // One reported end of a stage, kept in the order of the reports.
    struct End {
        bool win;
        int stage;
    };
    std::vector<End> ended;
    std::string dir;
};

TEST_F(StageFlowTest, AllRightAnswersWinTheStageAndTheNextStageLoads) {
    LaunchToTitle();
    const int questions = Questions();
    ASSERT_GE(questions, 3);
    BeginPlay();
    // The end is reported by the time the last answer has been taken, so the list can be checked
    // right after the loop.
    for (int q = 0; q < questions; ++q) Answer(true);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(ended[0].win);
    EXPECT_EQ(ended[0].stage, 1);
    CollectReward();
    // The stage number is raised at the win already; the next stage has loaded once the new scene
    // is back at its start phase.
    ASSERT_TRUE(StepUntil(
        [this] { return Idle("MainGame") && GameParams::State::Inst->Phase == Phase::START && User::Data::StageID == 2; },
        3000));
    // Read from the stored preferences and not from the live data, so this checks that the
    // progress was saved.
    EXPECT_EQ(engine::Prefs::GetInt("User+Data_StageID"), 2);
    // The question number runs on across stages; from a fresh save it equals the number of
    // questions in the first paper.
    EXPECT_EQ(engine::Prefs::GetInt("User+Data_QuestionID"), questions);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("User+Data_Coin"), static_cast<float>(PaidFor(questions, questions)));
    EXPECT_EQ(GameParams::State::Inst->RetryCount, 0);
    EXPECT_EQ(Count("Day0_0325_StageClear_1"), 1);
}

// The process killed after a win but before the reward flow is over: what the win earned must
// already be on disk. "Killed" = the store forgets everything it has not flushed and nothing
// more of the flow runs; a new run then reads the file.
struct KilledAfterWinCase {
    // Names the moment at which the run is cut off and what the save has to hold by then.
    const char* name;
    double secondsOnTitle; // 20 s since launch lets an interstitial follow the reward screen
    bool collectReward;
    bool coinsStored; // the coins of a perfect paper, or none yet
};
void PrintTo(const KilledAfterWinCase& c, std::ostream* os) { *os << c.name; }

class KilledAfterWin : public StageFlowTest, public ::testing::WithParamInterface<KilledAfterWinCase> {};

TEST_P(KilledAfterWin, TheWonStageIsAlreadyStored) {
    const auto& c = GetParam();
    LaunchToTitle();
    // The 21 s case passes the 20 s an interstitial needs since launch; with 0 s the run stops at
    // the reward screen and needs no advert.
    StepSeconds(c.secondsOnTitle);
    const int questions = Questions();
    BeginPlay();
    for (int q = 0; q < questions; ++q) Answer(true);
    ASSERT_EQ(ended.size(), 1u);
    if (c.collectReward) {
        CollectReward();
        ASSERT_TRUE(StepUntil([] { return GameSceneManager::Inst && GameSceneManager::Inst->INTAdsRunning(); }, 1200))
            << "no advert after the reward screen";
    } else {
        // The reward flow is running but its button has not been tapped, so the stage is already
        // won while the coins are still unpaid.
        ASSERT_TRUE(StepUntil([] {
            auto* reward = GameSceneManager::Inst ? GameSceneManager::Inst->UIReward() : nullptr;
            return reward && reward->IsFlowRunning();
        }, 600)) << "the reward screen never opened";
    }

    // Reopening the same file makes the checks below read what was on disk, not what was left in
    // memory.
    engine::Prefs::ResetForTests();
    ASSERT_EQ(engine::Prefs::Open(dir + "/save.db").status, engine::Prefs::OpenStatus::Opened);
    EXPECT_EQ(engine::Prefs::GetInt("User+Data_StageID"), 2);
    EXPECT_EQ(engine::Prefs::GetInt("User+Data_QuestionID"), questions);
    // Coins are stored when the reward is collected, so 0 is right for a run cut off on the reward
    // screen, even though the stage number has already gone up.
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("User+Data_Coin"), c.coinsStored ? static_cast<float>(PaidFor(questions, questions)) : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, KilledAfterWin,
    ::testing::Values(KilledAfterWinCase{"OnTheRewardScreen", 0.0, false, false},
                      KilledAfterWinCase{"DuringTheAdvertAfterTheReward", 21.0, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The disk fills up mid-game: one toast says progress cannot be saved however many saves fail,
// the warning reaches the log once, and the game keeps what it has in memory.
TEST_F(StageFlowTest, AFullDiskIsToldOnceOnTheToastLine) {
    LaunchToTitle();
    // Collects the text of each system message present, so the test can compare the number of
    // toasts before and after the failing saves.
    auto messages = [] {
        std::vector<std::string> texts;
        for (auto* item : engine::World::FindObjectsOfType<TQUL::Utils::TQSystemMessage>(true))
            if (auto* label = item->GetGameObject()->GetComponentInChildren<engine::Text>(true))
                texts.push_back(label->GetText());
        return texts;
    };
    // Launching may already have left messages and log lines, so the test counts what is added
    // from here on.
    const size_t before = messages().size();
    const size_t logsBefore = logs.size();
    {
        // The limit holds for this block and is lifted at its end, which is why the later save
        // finds room.
        cstest::FileSizeLimit disk(1);
        ASSERT_TRUE(disk.Ok());
        for (int i = 0; i < 3; ++i) {
            // Changes the value each time so that every save has something new to write: 100, 200,
            // then 300.
            User::Data::Coin += 100.0f;
            User::Data::StaticSave("");
            Step();
        }
    }
    const auto shown = messages();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown.back(), TQCommon::SAVE_FAILED_MESSAGE);
    // Starts at the first line logged after the baseline, so an earlier warning is not counted.
    const auto warned = std::count_if(logs.begin() + static_cast<std::ptrdiff_t>(logsBefore), logs.end(),
                                      [](const std::string& l) { return l.find("stay pending") != std::string::npos; });
    EXPECT_EQ(warned, 1);
    EXPECT_FLOAT_EQ(User::Data::Coin, 300.0f);

    // The coins are not changed again, so this shows that the amount kept in memory through the
    // failures reaches the disk in full.
    User::Data::StaticSave("");
    engine::Prefs::ResetForTests();
    ASSERT_EQ(engine::Prefs::Open(dir + "/save.db").status, engine::Prefs::OpenStatus::Opened);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("User+Data_Coin"), 300.0f) << "saved once there was room";
}

TEST_F(StageFlowTest, TheWatchersHeadAndHisQuestionMarkAreClearOfTheQuestionBalloon) {
    LaunchToTitle();
    BeginPlay();
    ASSERT_TRUE(StepUntil([this] { return QuestionReady(); }, 600));
    Enemy* enemy = Enemy::Inst();
    ASSERT_NE(enemy, nullptr);
    // The question mark appears as a warning before he turns, so its position is measured while it
    // is really on display.
    ASSERT_TRUE(StepUntil([enemy] { return enemy->_effQuestion->ActiveSelf(); }, 60 * 20)) << "no warning came";
    auto* balloon = dynamic_cast<engine::RectTransform*>(UIGaming::Inst()->_question->GetTransform());
    ASSERT_NE(balloon, nullptr);
    ASSERT_TRUE(UIGaming::Inst()->QuestionShowing());
    glm::vec3 c[4];
    balloon->GetWorldCorners(c);
    // Taking the minimum and maximum of two opposite corners gives the edges whichever corner
    // comes first.
    const float left = std::min(c[0].x, c[2].x), right = std::max(c[0].x, c[2].x);
    // The tail hangs below the body by a little; count it as part of the balloon.
    const float bottom = std::min(c[0].y, c[2].y) - 40.0f, top = std::max(c[0].y, c[2].y);
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    // A round target in the world, checked as a sphere around its centre.
    struct Thing {
        const char* name;
        glm::vec3 centre;
        float radius; // metres
    };
    const glm::vec3 feet = enemy->GetTransform()->Position();
    // The head is measured from the feet: centre at 1.75 m and radius 0.17 m, so the points tested
    // run from 1.58 m to 1.92 m in height.
    for (const Thing& t : {Thing{"his head", feet + glm::vec3(0.0f, 1.75f, 0.0f), 0.17f},
                           Thing{"the question mark", enemy->_effQuestion->GetTransform()->Position(), 0.25f}}) {
        // Left, right, bottom, top and the centre itself, so an overlap at the rim is noticed as
        // well as one in the middle.
        for (glm::vec3 d : {glm::vec3(-1, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, -1, 0), glm::vec3(0, 1, 0), glm::vec3(0)}) {
            const glm::vec3 p = cam->WorldToScreenPoint(t.centre + d * t.radius);
            EXPECT_TRUE(p.x > 0.0f && p.x < 1080.0f && p.y > 0.0f && p.y < 1920.0f) << t.name << " is off screen";
            // All four limits must hold for a point to be covered; one level with the balloon but
            // beside it is clear.
            const bool under = p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
            EXPECT_FALSE(under) << t.name << " is covered by the balloon at (" << p.x << ", " << p.y << ")";
        }
    }
}

TEST_F(StageFlowTest, TheWatcherKeepsTheTimingOfTheStageInTheDatabase) {
    std::string error;
    auto db = Assets::MainGame::InGame::Stages::StageDatabase::Load("Data/StageDatabase", &error);
    ASSERT_TRUE(db) << error;
    // A fresh save starts at stage 1, so that is the entry the live watcher should have taken.
    auto timing = db->GetWatcherTiming(1);
    ASSERT_TRUE(timing);
    LaunchToTitle();
    Enemy* enemy = Enemy::Inst();
    ASSERT_NE(enemy, nullptr);
    // The two sides use different names: the time with his back turned is the board time, and the
    // time facing forward is the class time.
    EXPECT_FLOAT_EQ(enemy->_backTime, timing->boardTime);
    EXPECT_FLOAT_EQ(enemy->_forwardTime, timing->classTime);
    EXPECT_FLOAT_EQ(enemy->_tellTime, timing->tellTime);
    EXPECT_FLOAT_EQ(enemy->_backSpread, timing->spread);
    EXPECT_FLOAT_EQ(enemy->_feintChance, timing->feintChance);
}

// Knowing the answers pays: a won paper pays by its rank.
class PaidByRank : public StageFlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(PaidByRank, AWonStagePaysTheCoinsOfItsRank) {
    const int wrong = GetParam();
    LaunchToTitle();
    const int questions = Questions();
    // Leaves at least one right answer, so the loop below can give exactly the asked number of
    // wrong ones.
    ASSERT_GT(questions, wrong);
    BeginPlay();
    // The wrong answers come first. With wrong = 3 and five questions, q = 0, 1, 2 are wrong and q
    // = 3, 4 are right, so the pay is that for 2 of 5.
    for (int q = 0; q < questions; ++q) Answer(q >= wrong);
    ASSERT_EQ(ended.size(), 1u);
    ASSERT_TRUE(ended[0].win);
    CollectReward();
    // The next stage has loaded once the new scene is back at its start phase.
    ASSERT_TRUE(StepUntil(
        [this] { return Idle("MainGame") && GameParams::State::Inst->Phase == Phase::START && User::Data::StageID == 2; },
        3000));
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("User+Data_Coin"), static_cast<float>(PaidFor(questions - wrong, questions)));
}

// The suffix turns the number into a readable test name such as 3Wrong.
INSTANTIATE_TEST_SUITE_P(Ranks, PaidByRank, ::testing::Values(0, 1, 3), [](const auto& info) {
    return std::to_string(info.param) + "Wrong";
});

TEST_F(StageFlowTest, AWrongAnswerStillFinishesThePaper) {
    LaunchToTitle();
    const int questions = Questions();
    BeginPlay();
    // One wrong answer neither ends the stage nor turns the win into a loss; the paper still runs
    // to its last question.
    Answer(false);
    for (int q = 1; q < questions; ++q) Answer(true);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(ended[0].win);
}

TEST_F(StageFlowTest, ACatchGoesThroughGameOverAndRetriesTheSameStage) {
    // Stored before launch so that the game starts there. Any stage but the default 1 will do,
    // since a retry that fell back to the first stage would then show.
    User::Data::StageID = 3;
    User::Data::StaticSave("");
    LaunchToTitle();
    BeginPlay();
    GetCaught();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(ended[0].win);
    // The count goes up at the catch, before the retry is chosen, and it has to survive the two
    // scene changes that follow.
    EXPECT_EQ(GameParams::State::Inst->RetryCount, 1);
    // Holding the object out was reported, once per stage.
    EXPECT_EQ(Count("Day0_0321_1stObjectHold_3"), 1);
    ASSERT_TRUE(StepUntil([this] { return Idle("Gameover"); }, 3000));
    // The scene can be idle before its retry button is visible, so the button gets a wait of its
    // own.
    ASSERT_TRUE(StepUntil([] {
        auto* retry = engine::World::FindObjectOfType<UITemplate::UIRetry>();
        auto* b = retry ? retry->RetryButton() : nullptr;
        return b && b->GetGameObject()->ActiveInHierarchy();
    }, 600));
    // Looked up again here because the pointer found by the waiting lambda does not leave it.
    TapButton(engine::World::FindObjectOfType<UITemplate::UIRetry>()->RetryButton());
    ASSERT_TRUE(StepUntil([this] { return Idle("MainGame"); }, 3000));
    EXPECT_EQ(User::Data::StageID, 3);
    EXPECT_EQ(engine::Prefs::GetInt("User+Data_StageID"), 3);
    EXPECT_EQ(GameParams::State::Inst->RetryCount, 1);
    EXPECT_EQ(Count("Day0_0324_StageRetry_3"), 1);
}

TEST_F(StageFlowTest, AStageEndsOnceEvenWhenAskedAgain) {
    LaunchToTitle();
    BeginPlay();
    auto* gsm = GameSceneManager::Inst;
    // Two opposite results are asked for in the same frame, and a third request follows three
    // frames later. Just one end may be reported, so both kinds of repeat are covered.
    gsm->StartGameFinish(true);
    gsm->StartGameFinish(false);
    Step(3);
    gsm->StartGameFinish(true);
    // Gives a second end time to show up before the count is checked.
    Step(120);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_TRUE(gsm->Finished());
}

TEST_F(StageFlowTest, TwoMinutesWithoutAnAdvertStartOneInterstitialAtATime) {
    LaunchToTitle();
    // Coarse frames: two minutes of play need no finer steps here.
    dt = 0.1f;
    // The count started when the scene was set up, a little before the fade-out ended.
    StepSeconds(116.0);
    EXPECT_EQ(Count("ALL_0300_INTStart"), 0);
    // At 0.1 s a step, 60 steps cover another 6 s, so the advert has to start between about 116 s
    // and 122 s.
    ASSERT_TRUE(StepUntil([] { return GameSceneManager::Inst->INTAdsRunning(); }, 60));
    // Five more frames, half of the one second set for an advert, so this looks while it should
    // still be running.
    StepSeconds(0.5);
    // Still the one routine, however many frames its advert takes.
    EXPECT_EQ(Count("ALL_0300_INTStart"), 1);
}

} // namespace
