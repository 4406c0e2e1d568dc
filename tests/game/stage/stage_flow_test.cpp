// A stage end to end in process: launch, title, the questions, and the two ends of a stage (the
// reward screen and the next stage; a catch, the game-over scene and the retry), with the
// advert schedule around them.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "content/Scenes.h"
#include "engine/EngineSystems.h"
#include "engine/render/RenderSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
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
#include "framework/ads/AdsManager.h"
#include "framework/config/Settings.h"
#include "framework/shell/LoadingManager.h"
#include "framework/shell/TQCommon.h"
#include "framework/ui/SystemMessage.h"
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
#include "game/ui/settings/SoundSetting.h"
#include "game/ui/settings/UISettings.h"
#include "game/ui/title/UITitle.h"
#include "game/ui/welcomeback/UIWelcomeBack.h"
#include "platform/headless/NullAudio.h"
#include "sdk/ads/AdCreative.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/MediationNetwork.h"
#include "support/EngineTest.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

using TQUL::Config::Settings;
using TQUL::Manager::LoadingManager;
using Phase = GameParams::Phase;

namespace {

class StageFlowTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = cstest::TempDir("flow").string();
        ASSERT_FALSE(dir.empty());
        engine::Application::SetPersistentDataPath(dir);
        engine::Application::SetTemporaryCachePath(dir);
        engine::Resources::SetRoot(CS_ASSETS_DIR);
        ASSERT_TRUE(engine::Prefs::Open(dir + "/save.db").Ok());
        Settings::Load(CS_ASSETS_DIR, dir);
        Settings::Set("time_url", "");
        Settings::Set("ads_interstitial_latency_ms", 0);
        Settings::Set("ads_interstitial_seconds", 1);
        Settings::Set("debug_log", true);
        engine::InstallEngineSystems();
        // Nothing looks at these frames; skip drawing them.
        engine::RenderSystem::SetBuildWithoutBackend(false);
        engine::Audio::SetBackend(std::make_unique<platform::NullAudio>());
        content::RegisterAll();
        GameSceneManager::StageEnded = [this](bool win, int stage, int, int) { ended.push_back({win, stage}); };
    }
    void TearDown() override {
        GameSceneManager::StageEnded = {};
        EngineTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    bool Idle(const char* scene) const {
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        auto* loading = LoadingManager::Inst;
        return active && active->Name() == scene && loading && !loading->IsLoading();
    }

    void LaunchToTitle() {
        engine::SceneManager::LoadScene("AppLaunch");
        ASSERT_TRUE(StepUntil([this] { return Idle("MainGame"); }, 3000)) << "never reached the main scene";
        ASSERT_EQ(GameParams::State::Inst->Phase, Phase::START);
    }

    void Tap(glm::vec2 p) {
        TouchDown(0, p);
        Step();
        TouchUp(0, p);
        Step();
    }
    void TapButton(engine::Button* b) {
        ASSERT_NE(b, nullptr);
        auto* rt = dynamic_cast<engine::RectTransform*>(b->GetTransform());
        glm::vec3 c[4];
        rt->GetWorldCorners(c);
        Tap({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
    }

    void BeginPlay() {
        Tap({540.0f, 760.0f});
        ASSERT_EQ(GameParams::State::Inst->Phase, Phase::PLAY);
    }

    bool QuestionReady() const {
        auto* gsm = GameSceneManager::Inst;
        auto* stage = gsm ? gsm->CurrentStageObject() : nullptr;
        auto* ui = UIGaming::Inst();
        return stage && ui && !stage->IsSetting && ui->QuestionShowing();
    }

    // Presses the button showing the current answer (or the other one). Every answer is given
    // to a stage still in play: one that ended early would otherwise pass for a finished paper.
    void Answer(bool right) {
        ASSERT_TRUE(ended.empty()) << "the stage ended before question " << GameParams::State::Inst->InnnerStageID
                                   << " of " << Questions() << " was answered";
        ASSERT_TRUE(StepUntil([this] { return QuestionReady(); }, 600));
        ASSERT_TRUE(ended.empty()) << "the stage ended while question " << GameParams::State::Inst->InnnerStageID
                                   << " was being laid out";
        ASSERT_EQ(GameParams::State::Inst->Phase, Phase::PLAY);
        const int inner = GameParams::State::Inst->InnnerStageID;
        UIGaming* ui = UIGaming::Inst();
        const std::string answer = GameParams::State::Inst->CurrentAnswer;
        int b = ui->AnswerText(0) == answer ? 0 : 1;
        if (!right) b = 1 - b;
        TapButton(ui->_btnAnswer[static_cast<size_t>(b)].Get());
        ASSERT_TRUE(StepUntil([inner] { return GameParams::State::Inst->InnnerStageID != inner; }, 200));
    }

    int Questions() const { return GameParams::State::Inst->QuestionNum; }
    // What a won paper with `right` of `questions` pays, by the shipped reward parameters.
    static int PaidFor(int right, int questions) {
        return UITemplate::Scripts::Reward::UIRewardParameters::Load().CoinsFor(right, questions);
    }

    void CollectReward() {
        ASSERT_TRUE(StepUntil([] {
            auto* gsm = GameSceneManager::Inst;
            auto* reward = gsm ? gsm->UIReward() : nullptr;
            auto* b = reward ? reward->GetCoinButton() : nullptr;
            return b && b->GetGameObject()->ActiveInHierarchy() && b->IsInteractable();
        }, 1200)) << "the get-coin button never came";
        TapButton(GameSceneManager::Inst->UIReward()->GetCoinButton());
    }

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
        ASSERT_TRUE(StepUntil([this] { return QuestionReady(); }, 600));
        Enemy* enemy = Enemy::Inst();
        ASSERT_NE(enemy, nullptr);
        // Wait for him to face the class, then hold the first object out.
        ASSERT_TRUE(StepUntil([enemy] { return enemy->_turnCount % 2 == 0 && enemy->_time >= 0.0f; }, 6000));
        auto& objects = GameSceneManager::Inst->CurrentStageObject()->CheatObjects();
        ASSERT_FALSE(objects.empty());
        Player* player = Player::Inst();
        const glm::vec3 s = player->_cheatObjCamera->WorldToScreenPoint(objects[0]->GetTransform()->Position());
        TouchDown(0, {s.x, s.y});
        ASSERT_TRUE(StepUntil([] { return GameParams::State::Inst->Phase != Phase::PLAY; }, 600)) << "never caught";
        TouchUp(0, {s.x, s.y});
        Step();
    }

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
    EXPECT_EQ(engine::Prefs::GetInt("User+Data_StageID"), 2);
    EXPECT_EQ(engine::Prefs::GetInt("User+Data_QuestionID"), questions);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("User+Data_Coin"), static_cast<float>(PaidFor(questions, questions)));
    EXPECT_EQ(GameParams::State::Inst->RetryCount, 0);
    EXPECT_EQ(Count("Day0_0325_StageClear_1"), 1);
}

// The process killed after a win but before the reward flow is over: what the win earned must
// already be on disk. "Killed" = the store forgets everything it has not flushed and nothing
// more of the flow runs; a new run then reads the file.
struct KilledAfterWinCase {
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
        ASSERT_TRUE(StepUntil([] {
            auto* reward = GameSceneManager::Inst ? GameSceneManager::Inst->UIReward() : nullptr;
            return reward && reward->IsFlowRunning();
        }, 600)) << "the reward screen never opened";
    }

    engine::Prefs::ResetStatics();
    ASSERT_EQ(engine::Prefs::Open(dir + "/save.db").status, engine::Prefs::OpenStatus::Opened);
    EXPECT_EQ(engine::Prefs::GetInt("User+Data_StageID"), 2);
    EXPECT_EQ(engine::Prefs::GetInt("User+Data_QuestionID"), questions);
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
    auto messages = [] {
        std::vector<std::string> texts;
        for (auto* item : engine::World::FindObjectsOfType<TQUL::Utils::TQSystemMessage>(true))
            if (auto* label = item->GetGameObject()->GetComponentInChildren<engine::Text>(true))
                texts.push_back(label->GetText());
        return texts;
    };
    const size_t before = messages().size();
    const size_t logsBefore = logs.size();
    {
        cstest::FileSizeLimit disk(1);
        ASSERT_TRUE(disk.Ok());
        for (int i = 0; i < 3; ++i) {
            User::Data::Coin += 100.0f;
            User::Data::StaticSave("");
            Step();
        }
    }
    const auto shown = messages();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown.back(), TQCommon::SAVE_FAILED_MESSAGE);
    const auto warned = std::count_if(logs.begin() + static_cast<std::ptrdiff_t>(logsBefore), logs.end(),
                                      [](const std::string& l) { return l.find("stay pending") != std::string::npos; });
    EXPECT_EQ(warned, 1);
    EXPECT_FLOAT_EQ(User::Data::Coin, 300.0f);

    User::Data::StaticSave("");
    engine::Prefs::ResetStatics();
    ASSERT_EQ(engine::Prefs::Open(dir + "/save.db").status, engine::Prefs::OpenStatus::Opened);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("User+Data_Coin"), 300.0f) << "saved once there was room";
}

// The toast line lives with the common scene: a rewarded video asked for in the game while the
// network has none says so there, and the same line serves every scene the run passes through.
TEST_F(StageFlowTest, ARewardedVideoAskedForWhenNoneIsAvailableSaysSoOnTheToastLine) {
    sdk::ads::MediationNetwork::Script().fill = sdk::ads::SimulationScript::Fill::Never;
    LaunchToTitle();
    auto* message = TQUL::Utils::SystemMessage::Inst();
    ASSERT_NE(message, nullptr) << "no toast line in the running game";
    ASSERT_NE(message->Root(), nullptr);
    EXPECT_FALSE(message->Root()->ActiveInHierarchy());

    // The game's own rewarded-video action, as the retry screen of the main scene offers it.
    auto* retry = GameSceneManager::Inst->UIRetry();
    ASSERT_NE(retry, nullptr);
    ASSERT_NE(retry->RetryAdButton(), nullptr);
    std::optional<bool> watched;
    retry->Activate();
    retry->SetFlowEndAction([&](bool r) { watched = r; });
    Step();
    retry->RetryAdButton()->Press();
    Step();
    EXPECT_TRUE(message->Root()->ActiveInHierarchy());
    auto* label = message->Root()->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), TQUL::Manager::AdsManager::NO_ADS_MESSAGE);
    EXPECT_FALSE(watched.has_value()) << "no video, no retry: the screen waits for another choice";
    StepSeconds(2.2);
    EXPECT_FALSE(message->Root()->ActiveInHierarchy()) << "shown 1 s, faded over 1 s";

    // A scene change later the same line still answers.
    retry->Close();
    BeginPlay();
    GetCaught();
    ASSERT_TRUE(StepUntil([this] { return Idle("Gameover"); }, 3000));
    EXPECT_EQ(TQUL::Utils::SystemMessage::Inst(), message);
    ASSERT_NE(TQUL::Utils::SystemMessage::Start("still here"), nullptr);
    EXPECT_TRUE(message->Root()->ActiveInHierarchy());
}

TEST_F(StageFlowTest, TheWatchersHeadAndHisQuestionMarkAreClearOfTheQuestionBalloon) {
    LaunchToTitle();
    BeginPlay();
    ASSERT_TRUE(StepUntil([this] { return QuestionReady(); }, 600));
    Enemy* enemy = Enemy::Inst();
    ASSERT_NE(enemy, nullptr);
    ASSERT_TRUE(StepUntil([enemy] { return enemy->_effQuestion->ActiveSelf(); }, 60 * 20)) << "no warning came";
    auto* balloon = dynamic_cast<engine::RectTransform*>(UIGaming::Inst()->_question->GetTransform());
    ASSERT_NE(balloon, nullptr);
    ASSERT_TRUE(UIGaming::Inst()->QuestionShowing());
    glm::vec3 c[4];
    balloon->GetWorldCorners(c);
    const float left = std::min(c[0].x, c[2].x), right = std::max(c[0].x, c[2].x);
    // The tail hangs below the body by a little; count it as part of the balloon.
    const float bottom = std::min(c[0].y, c[2].y) - 40.0f, top = std::max(c[0].y, c[2].y);
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    struct Thing {
        const char* name;
        glm::vec3 centre;
        float radius; // metres
    };
    const glm::vec3 feet = enemy->GetTransform()->Position();
    for (const Thing& t : {Thing{"his head", feet + glm::vec3(0.0f, 1.75f, 0.0f), 0.17f},
                           Thing{"the question mark", enemy->_effQuestion->GetTransform()->Position(), 0.25f}}) {
        for (glm::vec3 d : {glm::vec3(-1, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, -1, 0), glm::vec3(0, 1, 0), glm::vec3(0)}) {
            const glm::vec3 p = cam->WorldToScreenPoint(t.centre + d * t.radius);
            EXPECT_TRUE(p.x > 0.0f && p.x < 1080.0f && p.y > 0.0f && p.y < 1920.0f) << t.name << " is off screen";
            const bool under = p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
            EXPECT_FALSE(under) << t.name << " is covered by the balloon at (" << p.x << ", " << p.y << ")";
        }
    }
}

TEST_F(StageFlowTest, TheWatcherKeepsTheTimingOfTheStageInTheDatabase) {
    std::string error;
    auto db = Assets::MainGame::InGame::Stages::StageDatabase::Load("Data/StageDatabase", &error);
    ASSERT_TRUE(db) << error;
    auto timing = db->GetWatcherTiming(1);
    ASSERT_TRUE(timing);
    LaunchToTitle();
    Enemy* enemy = Enemy::Inst();
    ASSERT_NE(enemy, nullptr);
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
    ASSERT_GT(questions, wrong);
    BeginPlay();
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

INSTANTIATE_TEST_SUITE_P(Ranks, PaidByRank, ::testing::Values(0, 1, 3), [](const auto& info) {
    return std::to_string(info.param) + "Wrong";
});

TEST_F(StageFlowTest, AWrongAnswerStillFinishesThePaper) {
    LaunchToTitle();
    const int questions = Questions();
    BeginPlay();
    Answer(false);
    for (int q = 1; q < questions; ++q) Answer(true);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(ended[0].win);
}

TEST_F(StageFlowTest, ACatchGoesThroughGameOverAndRetriesTheSameStage) {
    User::Data::StageID = 3;
    User::Data::StaticSave("");
    LaunchToTitle();
    BeginPlay();
    GetCaught();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(ended[0].win);
    EXPECT_EQ(GameParams::State::Inst->RetryCount, 1);
    // Holding the object out was reported, once per stage.
    EXPECT_EQ(Count("Day0_0321_1stObjectHold_3"), 1);
    ASSERT_TRUE(StepUntil([this] { return Idle("Gameover"); }, 3000));
    ASSERT_TRUE(StepUntil([] {
        auto* retry = engine::World::FindObjectOfType<UITemplate::UIRetry>();
        auto* b = retry ? retry->RetryButton() : nullptr;
        return b && b->GetGameObject()->ActiveInHierarchy();
    }, 600));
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
    gsm->StartGameFinish(true);
    gsm->StartGameFinish(false);
    Step(3);
    gsm->StartGameFinish(true);
    Step(120);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_TRUE(gsm->Finished());
}

// ---------------------------------------------------------------- adverts at breaks

// The periodic interstitial with a short period, and the advert as a player meets it.
class AdvertBreakTest : public StageFlowTest {
protected:
    static constexpr double kInterval = 20.0;

    void SetUp() override {
        StageFlowTest::SetUp();
        Settings::Set("ads_interstitial_interval_seconds", kInterval);
    }

    static sdk::ads::AdOverlay* Advert() { return sdk::ads::MediationNetwork::CurrentOverlay(); }
    static Phase CurrentPhase() { return GameParams::State::Inst->Phase; }
    static glm::vec2 Centre(const engine::Component* c) {
        auto* rt = dynamic_cast<const engine::RectTransform*>(c->GetTransform());
        glm::vec3 k[4];
        rt->GetWorldCorners(k);
        return {(k[0].x + k[2].x) * 0.5f, (k[0].y + k[2].y) * 0.5f};
    }
    // Sits on the title until the interval has passed, in coarse frames.
    void LetTheAdvertComeDue() {
        const float fine = dt;
        dt = 0.1f;
        StepSeconds(kInterval + 2.0);
        dt = fine;
        ASSERT_TRUE(GameSceneManager::Inst->INTAdsDue());
    }
    void WaitForUsableAdvert() {
        ASSERT_TRUE(StepUntil([] {
            auto* ad = Advert();
            return ad && ad->CloseButton()->IsInteractable();
        }, 600)) << "no advert whose × can be pressed";
    }
    bool SettingsOpen() const {
        auto* settings = GameSceneManager::Inst->UISettings();
        return settings && settings->GetGameObject()->ActiveInHierarchy();
    }
};

TEST_F(AdvertBreakTest, ADueAdvertWaitsForTheBreakBetweenTwoQuestions) {
    LaunchToTitle();
    ASSERT_GE(Questions(), 3);
    LetTheAdvertComeDue();
    EXPECT_EQ(Count("ALL_0300_INTStart"), 0) << "no advert over the title";
    BeginPlay();

    for (int advert = 1; advert <= 2; ++advert) {
        SCOPED_TRACE(advert);
        // However long a question waits for its answer, nothing opens over it.
        ASSERT_TRUE(StepUntil([this] { return QuestionReady(); }, 600));
        const float fine = dt;
        dt = 0.1f;
        StepSeconds(advert == 1 ? 3.0 : kInterval + 2.0);
        dt = fine;
        EXPECT_EQ(Advert(), nullptr);
        EXPECT_EQ(Count("ALL_0300_INTStart"), advert - 1);
        EXPECT_EQ(CurrentPhase(), Phase::PLAY);

        // The answer opens the break: the question goes, play stands still under the advert.
        Answer(true);
        ASSERT_TRUE(StepUntil([] { return Advert() != nullptr; }, 120)) << "the break showed no advert";
        EXPECT_EQ(CurrentPhase(), Phase::BREAK);
        EXPECT_FALSE(UIGaming::Inst()->QuestionShowing());
        EXPECT_EQ(Count("ALL_0300_INTStart"), advert);
        Enemy* enemy = Enemy::Inst();
        const unsigned turn = enemy->_turnCount;
        StepSeconds(8.0); // longer than he faces the class
        EXPECT_EQ(enemy->_turnCount, turn) << "the watcher turned under the advert";

        WaitForUsableAdvert();
        TapButton(Advert()->CloseButton());
        ASSERT_TRUE(StepUntil([this] { return QuestionReady(); }, 600)) << "play did not resume";
        EXPECT_EQ(CurrentPhase(), Phase::PLAY);
        EXPECT_EQ(Count("ALL_0300_INTStart"), advert) << "one routine per break";
    }
}

TEST_F(AdvertBreakTest, TheBreakWaitsForEveryFingerToLift) {
    LaunchToTitle();
    LetTheAdvertComeDue();
    BeginPlay();
    ASSERT_TRUE(StepUntil([this] { return QuestionReady(); }, 600));
    const int inner = GameParams::State::Inst->InnnerStageID;
    UIGaming* ui = UIGaming::Inst();
    TapButton(ui->_btnAnswer[0].Get());
    // A finger comes down again before the next question, above the desk, where it pulls nothing.
    const glm::vec2 finger{540.0f, 1650.0f};
    TouchDown(0, finger);
    ASSERT_TRUE(StepUntil([inner] { return GameParams::State::Inst->InnnerStageID != inner; }, 200));
    StepSeconds(3.0);
    EXPECT_EQ(Advert(), nullptr) << "an advert opened under a finger";
    EXPECT_EQ(CurrentPhase(), Phase::PLAY);
    TouchUp(0, finger);
    ASSERT_TRUE(StepUntil([] { return Advert() != nullptr; }, 120)) << "no advert once the finger lifted";
    EXPECT_EQ(CurrentPhase(), Phase::BREAK);
}

// The closing tap, and taps right after it, go to the advert alone: here over the title, whose
// whole screen starts the game and whose settings button sits in the corner the × used to have.
TEST_F(AdvertBreakTest, TheTapThatClosesAnAdvertNeverReachesTheScreenBelow) {
    LaunchToTitle();
    GameSceneManager* gsm = GameSceneManager::Inst;
    gsm->StartCoroutine(gsm->ShowINTAds());
    WaitForUsableAdvert();
    const glm::vec2 x = Centre(Advert()->CloseButton());
    const glm::vec2 settings = Centre(gsm->UITitle()->SettingButton());

    TouchDown(0, x);
    Step();
    EXPECT_NE(Advert(), nullptr) << "closed on the down";
    TouchUp(0, x);
    Step();
    EXPECT_EQ(Advert(), nullptr) << "the up did not close it";
    // A double tap, and a tap on the settings button a moment later.
    Tap(x);
    Tap(settings);
    EXPECT_EQ(CurrentPhase(), Phase::START) << "a tap passed through and started the game";
    EXPECT_FALSE(SettingsOpen()) << "a tap passed through to the settings button";

    // Once the moment has passed the title takes taps again.
    StepSeconds(sdk::ads::AdOverlay::TapGuardSeconds);
    Tap(settings);
    EXPECT_TRUE(SettingsOpen());
}

// Every screen an advert can open over keeps its buttons out from under the ×. The title's
// tap-to-start area covers the whole screen; taps on it are kept off by the advert itself.
TEST_F(AdvertBreakTest, TheCloseButtonSitsOverNoButtonOfAnyScreenBelow) {
    LaunchToTitle();
    GameSceneManager* gsm = GameSceneManager::Inst;
    auto* overlay = sdk::ads::AdOverlay::Create(sdk::ads::AdOverlay::Kind::Interstitial, sdk::ads::AdCreative::Pick(), 1.0f);
    struct Box {
        glm::vec2 lo, hi;
    };
    auto box = [](const engine::Component* c) {
        glm::vec3 k[4];
        dynamic_cast<const engine::RectTransform*>(c->GetTransform())->GetWorldCorners(k);
        return Box{glm::min(glm::vec2(k[0]), glm::vec2(k[2])), glm::max(glm::vec2(k[0]), glm::vec2(k[2]))};
    };
    const Box x = box(overlay->CloseButton());
    const glm::vec2 screen{1080.0f, 1920.0f};

    struct ScreenCase {
        const char* name;
        const engine::Component* root;
    };
    const ScreenCase screens[] = {
        {"title", gsm->UITitle()},
        {"question screen", UIGaming::Inst()},
        {"reward screen", gsm->UIReward()},
        {"retry screen", gsm->UIRetry()},
        {"welcome-back screen", engine::World::FindObjectOfType<UITemplate::UIWelcomeBack>(true)},
    };
    for (const auto& sc : screens) {
        SCOPED_TRACE(sc.name);
        ASSERT_NE(sc.root, nullptr);
        const auto buttons = sc.root->GetGameObject()->GetComponentsInChildren<engine::Button>(true);
        ASSERT_FALSE(buttons.empty());
        for (const engine::Button* b : buttons) {
            const Box r = box(b);
            if (r.hi.x - r.lo.x >= 0.9f * screen.x && r.hi.y - r.lo.y >= 0.9f * screen.y) continue;
            const bool overlaps = r.lo.x < x.hi.x && x.lo.x < r.hi.x && r.lo.y < x.hi.y && x.lo.y < r.hi.y;
            EXPECT_FALSE(overlaps) << b->GetGameObject()->Name() << " lies under the ×";
        }
    }
}

// ---------------------------------------------------------------- music

// Whatever plays the music, on any channel: heard while a source with its clip plays.
engine::AudioSource* MusicHeard() {
    for (engine::AudioSource* src : engine::AudioSource::All())
        if (src->Clip() && src->Clip()->Name() == "bgm" && src->IsPlaying()) return src;
    return nullptr;
}

TEST_F(StageFlowTest, TheMusicLoopsAMinuteOrMoreAndTheSoundSwitchBringsItBackAtOnce) {
    LaunchToTitle();
    ASSERT_TRUE(StepUntil([] { return MusicHeard() != nullptr; }, 600)) << "no music at the title";
    engine::AudioSource* music = MusicHeard();
    EXPECT_TRUE(music->Loop());
    EXPECT_GE(music->Clip()->Length(), 60.0f);
    StepSeconds(2.0);

    UITemplate::Scripts::Setting::SoundSetting::Write(false); // what the settings' switch calls
    Step();
    EXPECT_EQ(MusicHeard(), nullptr);
    StepSeconds(1.0);
    UITemplate::Scripts::Setting::SoundSetting::Write(true);
    EXPECT_NE(MusicHeard(), nullptr) << "the music waits for a restart";
    BeginPlay();
    StepSeconds(1.0);
    EXPECT_NE(MusicHeard(), nullptr);
}

enum class FullScreen { Interstitial, Rewarded };
class MusicUnderAdverts : public StageFlowTest, public ::testing::WithParamInterface<FullScreen> {};

TEST_P(MusicUnderAdverts, PausesWhileTheAdvertShowsAndCarriesOnAfter) {
    LaunchToTitle();
    ASSERT_TRUE(StepUntil([] { return MusicHeard() != nullptr; }, 600));
    engine::AudioSource* before = MusicHeard();
    auto* ads = TQUL::Manager::AdsManager::Inst;
    ASSERT_NE(ads, nullptr);
    int reports = 0;
    auto done = [&reports](bool) { ++reports; };
    if (GetParam() == FullScreen::Rewarded) {
        ASSERT_TRUE(StepUntil([] { return sdk::ads::MediationNetwork::IsRewardedVideoAvailable(); }, 600));
        ads->StartCoroutine(ads->ShowRewardedVideo(done, ""));
    } else {
        ads->StartCoroutine(ads->ShowInterstitialVideo(done, ""));
    }
    ASSERT_TRUE(StepUntil([] { return sdk::ads::MediationNetwork::CurrentOverlay() != nullptr; }, 600));
    Step();
    EXPECT_EQ(MusicHeard(), nullptr) << "music under the advert";
    const float pausedAt = before->Time();
    StepSeconds(2.0);
    EXPECT_EQ(MusicHeard(), nullptr);

    // Watched to the end, then closed.
    StepSeconds(GetParam() == FullScreen::Rewarded ? 15.0 : 5.0);
    ASSERT_NE(sdk::ads::MediationNetwork::CurrentOverlay(), nullptr);
    sdk::ads::MediationNetwork::CurrentOverlay()->CloseButton()->Press();
    ASSERT_TRUE(StepUntil([&] { return reports > 0; }, 60));
    engine::AudioSource* music = MusicHeard();
    ASSERT_NE(music, nullptr) << "the music did not come back";
    EXPECT_NEAR(music->Time(), pausedAt, 0.2f) << "it carries on where it paused";
}

INSTANTIATE_TEST_SUITE_P(Flow, MusicUnderAdverts, ::testing::Values(FullScreen::Interstitial, FullScreen::Rewarded),
                         [](const auto& info) {
                             return std::string(info.param == FullScreen::Rewarded ? "Rewarded" : "Interstitial");
                         });

} // namespace
