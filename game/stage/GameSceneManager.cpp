#include "game/stage/GameSceneManager.h"

#include <cstdio>
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "utils/values/SaturatingAdd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Button.h"
#include "framework/ads/AdsManager.h"
#include "framework/ads/AppReview.h"
#include "framework/config/Settings.h"
#include "framework/analytics/EventLog/EventLogger.h"
#include "framework/analytics/LogEvents/Log0000HomeDisplay.h"
#include "framework/analytics/LogEvents/Log0010FirstTapLv.h"
#include "framework/analytics/LogEvents/Log010Splash.h"
#include "framework/analytics/LogEvents/LogDisplayStage.h"
#include "framework/analytics/LogEvents/LogHoldObject.h"
#include "framework/analytics/LogEvents/LogINTEnd.h"
#include "framework/analytics/LogEvents/LogINTStart.h"
#include "framework/analytics/LogEvents/LogStageClear.h"
#include "framework/shell/LoadingManager.h"
#include "framework/shell/TQCommon.h"
#include "framework/shell/TimeManager.h"
#include "framework/vibrate/VibratePlayer.h"
#include "framework/vibrate/Vibrator.h"
#include "game/audio/AudioManager.h"
#include "game/data/User.h"
#include "game/effects/EffectManager.h"
#include "game/stage/CameraManager.h"
#include "game/stage/Enemy.h"
#include "game/stage/EnemySight.h"
#include "game/stage/StageHooks.h"
#include "game/stage/StageObject.h"
#include "game/stage/UIGaming.h"
#include "game/ui/general/CoinView.h"
#include "game/ui/general/LevelView.h"
#include "game/ui/retry/UIRetry.h"
#include "game/ui/reward/UIReward.h"
#include "game/ui/settings/UISettings.h"
#include "game/ui/title/UIMain.h"
#include "game/ui/title/UITitle.h"
#include "game/ui/welcomeback/UIWelcomeBack.h"
#include "utils/time/DateTime.h"
#include "utils/input/MultiTouchController.h"
#include "utils/util/Util.h"

using engine::Routine;
using TQUL::Scripts::Log::EventLog::SendDay;
namespace Wait = engine::Wait;
namespace Ev = Assets::MainGame::LogEvents;

namespace {

// Seconds the main scene goes without an interstitial before one is due at the next break.
constexpr const char* INT_INTERVAL_SETTING = "ads_interstitial_interval_seconds";
// Adverts and the review prompt wait until the time manager has counted this long.
constexpr float AD_MIN_ELAPSED_SECONDS = 20.0f;

TQUL::Manager::LoadingManager* Loading() {
    return TQCommon::Inst ? TQCommon::Inst->LoadingManager : nullptr;
}

float ElapsedSinceLaunch() {
    return TQCommon::Inst && TQCommon::Inst->TimeManager ? TQCommon::Inst->TimeManager->ElaspedTimeSecond() : 0.0f;
}

} // namespace

// ---------------------------------------------------------------- set-up

StageObject* GameSceneManager::CurrentStageObject() const { return _currentStageObj.Get(); }
StageObject* GameSceneManager::BonusStageObject() const { return _bonusStageObject.Get(); }
UITemplate::UITitle* GameSceneManager::UITitle() const { return _uiTitle.Get(); }
UITemplate::UIMain* GameSceneManager::UIMain() const { return _uiMain.Get(); }
UITemplate::UIRetry* GameSceneManager::UIRetry() const { return _uiRetry.Get(); }
UITemplate::UIReward* GameSceneManager::UIReward() const { return _uiReward.Get(); }
UITemplate::UISettings* GameSceneManager::UISettings() const { return _uiSettings.Get(); }
::CameraManager* GameSceneManager::CameraManager() const { return _cameraManager.Get(); }
::EffectManager* GameSceneManager::EffectManager() const { return _effectManager.Get(); }

void GameSceneManager::Initialize(UITemplate::UITitle* title, UITemplate::UIMain* main, UITemplate::UIRetry* retry,
                                  UITemplate::UISettings* settings, UITemplate::UIReward* reward,
                                  UITemplate::UIWelcomeBack* welcomeBack, ::CameraManager* cameraManager,
                                  std::shared_ptr<Utility::Vibrate::VibratePlayer> vibPlayer,
                                  std::shared_ptr<TQUL::Scripts::Log::EventLog::EventLogger> logger,
                                  std::shared_ptr<Assets::MainGame::InGame::StageLoad::IReadStageObject> stage,
                                  std::shared_ptr<Assets::MainGame::InGame::StageLoad::IReadStageObject> bonus) {
    Inst = this;
    _uiTitle = engine::Ref<UITemplate::UITitle>(title);
    _uiMain = engine::Ref<UITemplate::UIMain>(main);
    _uiRetry = engine::Ref<UITemplate::UIRetry>(retry);
    _uiSettings = engine::Ref<UITemplate::UISettings>(settings);
    _uiReward = engine::Ref<UITemplate::UIReward>(reward);
    _uiWelcomeBack = engine::Ref<UITemplate::UIWelcomeBack>(welcomeBack);
    _cameraManager = engine::Ref<::CameraManager>(cameraManager);
    _vibPlayer = std::move(vibPlayer);
    _eventLogger = std::move(logger);
    _readStage = std::move(stage);
    _readBonus = std::move(bonus);
    _finished = false;
    _intIntervalSeconds = TQUL::Config::Settings::GetNumber(INT_INTERVAL_SETTING);

    if (_eventLogger) _eventLogger->SendLog(SendDay::Day0, Ev::Log010Splash());
    _effectManager = engine::Ref<::EffectManager>(GetComponent<::EffectManager>());

    SetPhase(GameParams::Phase::START);

    if (title) {
        if (auto* coins = title->CoinView()) coins->Output(User::Data::Coin, "F0");
        if (auto* level = title->LevelView()) level->Output(User::Data::StageID);
    }
    if (UIGaming* gaming = UIGaming::Inst())
        if (auto* level = gaming->LevelView.Get()) level->Output(User::Data::StageID);

    if (title && title->SettingButton()) {
        engine::Ref<UITemplate::UISettings> settingsRef(settings);
        title->SettingButton()->onClick.AddListener([settingsRef] {
            if (auto* s = settingsRef.Get()) s->Activate();
        });
    }
    if (title) {
        auto open = [](const char* scene) {
            return [scene] {
                if (auto* loading = Loading()) loading->StartCoroutine(loading->BeginChangeScene(scene, nullptr, 0.5f, false));
            };
        };
        if (auto* shop = title->SkinButton()) shop->onClick.AddListener(open(SHOP_SCENE));
        if (auto* capsule = title->CapsuleButton()) capsule->onClick.AddListener(open(CAPSULE_SCENE));
    }
    if (title) title->RegisterGameBeginCallback([this] { BeginGame(); });

    if (settings)
        settings->SetVibrateSettingAction([] { return User::Data::IsVibrationActive; },
                                          [](bool enable) {
                                              User::Data::IsVibrationActive = enable;
                                              User::Data::StaticSave("");
                                          });

    // What the watcher, the player, the cheat objects and the stage objects need from this scene;
    // bound before the stage is set up, which reads its data through them.
    engine::Ref<GameSceneManager> self(this);
    auto& hooks = StageHooks::Current();
    hooks.gameFinish = [self](bool win) {
        if (auto* g = self.Get()) g->StartGameFinish(win);
    };
    hooks.isSetting = [self] {
        auto* g = self.Get();
        auto* stageObj = g ? g->CurrentStageObject() : nullptr;
        return stageObj && stageObj->IsSetting;
    };
    hooks.liftPos = [self](int index) -> engine::Transform* {
        auto* g = self.Get();
        auto* stageObj = g ? g->CurrentStageObject() : nullptr;
        if (!stageObj || index < 0 || index >= static_cast<int>(stageObj->LiftPosList.size())) return nullptr;
        return stageObj->LiftPosList[static_cast<size_t>(index)].Get();
    };
    hooks.closeQuestion = [] {
        if (UIGaming* gaming = UIGaming::Inst()) gaming->Close();
    };
    hooks.logHoldObject = [self] {
        auto* g = self.Get();
        if (g && g->_eventLogger) g->_eventLogger->SendLog(SendDay::Day0, Ev::LogHoldObject(User::Data::StageID));
    };
    hooks.stageLayouts = [self]() -> const StageLayoutDataBase* {
        auto* g = self.Get();
        return g ? &g->StageLayoutData : nullptr;
    };
    hooks.cheatObjects = [self]() -> const CheatObjDataBase* {
        auto* g = self.Get();
        return g ? &g->CheatObjData : nullptr;
    };
    hooks.eventLogger = [self]() -> TQUL::Scripts::Log::EventLog::EventLogger* {
        auto* g = self.Get();
        return g ? g->EventLogger() : nullptr;
    };
    hooks.mainCamera = [self]() -> engine::Camera* {
        auto* g = self.Get();
        ::CameraManager* cameras = g ? g->CameraManager() : nullptr;
        return cameras ? cameras->MainCamera() : nullptr;
    };
    hooks.vibrate = [](int64_t milliseconds, int iosSoundID) { Vibrate(milliseconds, iosSoundID); };
    hooks.questionBreakDue = [self] {
        auto* g = self.Get();
        return g && g->INTAdsDue();
    };
    hooks.questionBreak = [self]() -> engine::Routine { return self.Get()->QuestionBreak(); };

    InitStage(_readStage.get(), _readBonus.get());
    User::LoginRewardRequired = false;

    if (TQCommon::Inst && TQCommon::Inst->AdsManager)
        TQCommon::Inst->AdsManager->StartCoroutine(TQCommon::Inst->AdsManager->LoadInterstitialVideo());

    // The same rewarded-video action for the retry and the reward screens; the 120 s count
    // restarts at the request.
    auto rewardAd = [this](std::function<void(bool)> rewardEndAction) {
        _lastINTTime = static_cast<float>(engine::Time::TimeSinceStart());
        auto* ads = TQUL::Manager::AdsManager::Inst;
        if (!ads) {
            if (rewardEndAction) rewardEndAction(false);
            return;
        }
        ads->StartCoroutine(ads->ShowRewardedVideo([rewardEndAction](bool result) {
            if (rewardEndAction) rewardEndAction(result);
        }));
    };
    if (retry) retry->SetRewardAdAction(rewardAd);
    if (reward) {
        reward->SetRewardAdAction(rewardAd);
        reward->SetCoinControlAction([](int getCoin) { User::Data::Coin += static_cast<float>(getCoin); });
        reward->SetReadHoldCoinFunc([] { return static_cast<int>(User::Data::Coin); });
    }

    if (_eventLogger) _eventLogger->SendLog(SendDay::Day0, Ev::Log0000HomeDisplay());
    _lastINTTime = static_cast<float>(engine::Time::TimeSinceStart());
}

void GameSceneManager::InitStage(const Assets::MainGame::InGame::StageLoad::IReadStageObject* stageObject,
                                 const Assets::MainGame::InGame::StageLoad::IReadStageObject* bonusStage) {
    _currentStageObj = engine::Ref<StageObject>(stageObject ? stageObject->GetStageObject() : nullptr);
    _bonusStageObject = engine::Ref<StageObject>(bonusStage ? bonusStage->GetStageObject() : nullptr);
    if (auto* s = _currentStageObj.Get()) s->Init();
    if (auto* b = _bonusStageObject.Get()) b->Init();
}

void GameSceneManager::SetPhase(GameParams::Phase phase) { GameParams::State::Inst->Phase = phase; }

void GameSceneManager::Start() { StartCoroutine(StartRoutine()); }

Routine GameSceneManager::StartRoutine() {
    co_await Wait::Until([] { return TQCommon::Inst != nullptr; });
    co_await Wait::Until([] { return Loading() != nullptr; });
    co_await Wait::Until([] { return Vantor::VTUL::Utils::MultiTouchController::Inst != nullptr; });
    TQCommon::InitializeAttribution([] {});
    _controller = engine::Ref<Vantor::VTUL::Utils::MultiTouchController>(Vantor::VTUL::Utils::MultiTouchController::Inst);

    co_await Loading()->EndChangeScene(0.5f);

    if (UIGaming* gaming = UIGaming::Inst()) gaming->Activate();
    if (auto* title = _uiTitle.Get()) {
        // The fades are over and the title is up: from the next frame's input on, a tap starts.
        title->Activate();
        engine::Application::MarkInteractive();
    }
    if (auto* ads = TQUL::Manager::AdsManager::Inst) ads->ShowBannerAds();
    if (auto* cams = _cameraManager.Get()) cams->SwitchCamera(CameraType::Default);

    if (_eventLogger) {
        _eventLogger->SendLog(SendDay::Day0, Ev::LogDisplayStage(User::Data::StageID, SendDay::Day0));
        _eventLogger->SendLog(SendDay::Day1To7, Ev::LogDisplayStage(User::Data::StageID, SendDay::Day1To7));
    }
}

void GameSceneManager::BeginGame() {
    if (auto* title = _uiTitle.Get()) title->Close();
    SetPhase(GameParams::Phase::PLAY);
    if (_eventLogger) {
        _eventLogger->SendLog(SendDay::Day0, Ev::Log0010FirstTapLv(SendDay::Day0));
        _eventLogger->SendLog(SendDay::Day1To7, Ev::Log0010FirstTapLv(SendDay::Day1To7));
    }
    if (auto* stageObj = _currentStageObj.Get()) stageObj->GameStart();
}

// ---------------------------------------------------------------- end of a stage

void GameSceneManager::StartGameFinish(bool win) { StartCoroutine(GameFinish(win)); }

Routine GameSceneManager::GameFinish(bool win) {
    // Once per scene visit: the loss resets the phase at once, so the phase alone cannot keep an
    // answer that completes the paper during the loss's second from starting a win as well.
    if (_finished || GameParams::State::Inst->Phase == GameParams::Phase::RESULT) co_return;
    _finished = true;
    if (StageEnded) StageEnded(win, User::Data::StageID, GameParams::State::Inst->Score, GameParams::State::Inst->QuestionNum);
    StopManualVibrate();
    // A won stage pays by its rank: knowing the answers matters as well as not being seen.
    const UITemplate::UIReward* reward = _uiReward.Get();
    const auto& state = *GameParams::State::Inst;
    const int coinAmount = reward ? reward->Parameters().CoinsFor(state.Score, state.QuestionNum) : GameParams::COIN_GET_DEFAULT;
    SetPhase(GameParams::Phase::RESULT);
    if (auto* main = _uiMain.Get()) main->Close();
    if (win)
        co_await Win(coinAmount);
    else
        co_await Lose();
}

Routine GameSceneManager::Win(int coinAmount) {
    // The win is kept the moment it is won: a player who leaves during the reward screen or the
    // advert that follows must not have to play the stage again. The rest of the routine goes on
    // with the number of the stage just played.
    const int stageId = User::Data::StageID;
    User::Data::StageID = Vantor::VTUL::Utils::SaturatingAdd(stageId, 1);
    User::Data::StaticSave("");

    bool isRewardEnd = false;
    bool isPlayedRewardAd = false;
    UITemplate::UIReward* reward = _uiReward.Get();
    if (reward)
        reward->SetFlowEndAction([&isRewardEnd, &isPlayedRewardAd](bool isPlayedAd) {
            isRewardEnd = true;
            isPlayedRewardAd = isPlayedAd;
        });
    if (Enemy* enemy = Enemy::Inst())
        if (auto* sight = enemy->Sight.Get()) sight->GetGameObject()->SetActive(false);

    co_await Wait::Milliseconds(500);
    auto& state = *GameParams::State::Inst;
    if (state.Score == state.QuestionNum) {
        if (Enemy* enemy = Enemy::Inst()) enemy->ChangeAnim(Enemy::AnimState::CLAP);
        if (auto* effects = _effectManager.Get()) effects->SetEffect2D(effects->EffGoal, glm::vec3(0.0f), 2.0f);
    }
    if (UIGaming* gaming = UIGaming::Inst()) gaming->Close();
    AudioManager::PlaySE(AudioManager::SE::ResultShamisen);
    co_await Wait::Milliseconds(1000);

    if (_eventLogger) {
        _eventLogger->SendLog(SendDay::Day0, Ev::LogStageClear(stageId, SendDay::Day0));
        _eventLogger->SendLog(SendDay::Day1To7, Ev::LogStageClear(stageId, SendDay::Day1To7));
    }
    const int score = GameParams::State::Inst->Score;
    const int questions = GameParams::State::Inst->QuestionNum;
    if (reward)
        reward->Activate(coinAmount, score, questions);
    else
        isRewardEnd = true;
    GameParams::State::Reset(0, -1, "", "");

    co_await Wait::While([&isRewardEnd] { return !isRewardEnd; });
    (void)isPlayedRewardAd;
    if (reward) reward->SetFlowEndAction({}); // the flags it wrote live in this routine only
    // The coins the reward screen added, before an advert gives the player a moment to leave.
    User::Data::StaticSave("");
    engine::Time::SetTimeScale(1.0f);

    // The end of a stage is a break: an interstitial due from the periodic count opens here too,
    // even before the 20 s since launch (the count alone decides it, as during play). Clearing
    // stage 2 asks for the review instead, and the count starts again with the next scene.
    const bool elapsed = ElapsedSinceLaunch() >= AD_MIN_ELAPSED_SECONDS;
    if (elapsed && stageId == 2) {
        if (auto* review = TQUL::Utils::AppReview::Inst()) review->Request();
    } else if (elapsed || INTAdsDue()) {
        co_await ShowINTAds();
    }
    // Already raised and kept at the win; set again in case anything changed it in between.
    User::Data::StageID = Vantor::VTUL::Utils::SaturatingAdd(stageId, 1);
    User::Data::StaticSave("");

    if (auto* loading = Loading()) {
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        loading->StartCoroutine(loading->BeginChangeScene(active ? active->Name() : "MainGame", nullptr, 0.5f, true));
        loading->HideLoading();
    }
}

Routine GameSceneManager::Lose() {
    const auto& old = *GameParams::State::Inst;
    GameParams::State::Reset(old.RetryCount + 1, old.CorrectObject, old.CurrentQuestion, old.CurrentAnswer);
    if (Enemy* enemy = Enemy::Inst()) enemy->ChangeAnim(Enemy::AnimState::IDLE);
    // The player's own view stays: his face turned on them, his red cone reaching the seat, the
    // caution mark over him and the object still out in front of them, for long enough to read.
    AudioManager::PlaySE(AudioManager::SE::RakeBold);
    co_await Wait::Milliseconds(1500);
    if (UIGaming* gaming = UIGaming::Inst()) gaming->Close();
    if (auto* loading = Loading()) {
        loading->StartCoroutine(loading->BeginChangeScene("Gameover", nullptr, 0.5f, true));
        loading->HideLoading();
    }
}

Routine GameSceneManager::ShowINTAds() {
    // One interstitial routine at a time.
    if (_intAdsRunning) co_return;
    engine::Debug::Log("Show_INT_Ads");
    _intAdsRunning = true;
    // Shared with the callback: the advert manager outlives this scene and may report late.
    auto adWait = std::make_shared<bool>(true);
    if (_eventLogger) _eventLogger->SendLog(SendDay::Always, Ev::LogINTStart());
    engine::Time::SetTimeScale(1.0f);
    if (auto* ads = TQUL::Manager::AdsManager::Inst) {
        auto logger = _eventLogger;
        co_await ads->ShowInterstitialVideo([adWait, logger](bool isComplete) {
            *adWait = false;
            if (isComplete && logger) logger->SendLog(SendDay::Always, Ev::LogINTEnd());
        });
    } else {
        *adWait = false;
    }
    co_await Wait::While([adWait] { return *adWait; });
    ResetINTTimer();
    _intAdsRunning = false;
}

bool GameSceneManager::INTAdsDue() const {
    // The count restarts only when a routine ends, so while one runs nothing more is due.
    return !_intAdsRunning && engine::Time::TimeSinceStart() - _lastINTTime >= _intIntervalSeconds;
}

Routine GameSceneManager::QuestionBreak() {
    // A finger still down may be holding an object or be on its way to a button: the advert
    // opens only once it has lifted. Play goes on meanwhile, so a held object can still be seen.
    co_await Wait::Until([] { return engine::Input::TouchCount() == 0 && !engine::Input::GetMouseButton(0); });
    if (GameParams::State::Inst->Phase != GameParams::Phase::PLAY || !INTAdsDue()) co_return;
    SetPhase(GameParams::Phase::BREAK);
    if (UIGaming* gaming = UIGaming::Inst()) gaming->HideQuestion();
    co_await ShowINTAds();
    if (GameParams::State::Inst->Phase == GameParams::Phase::BREAK) SetPhase(GameParams::Phase::PLAY);
}

void GameSceneManager::Update() {
    // The classroom's music starts once per run, as soon as it has loaded, and carries on across
    // stage reloads.
    if (!AudioManager::RequestedBGM() && AudioManager::IsInitialized())
        AudioManager::PlayBGM(AudioManager::BGM::Classroom);
    // The periodic interstitial is not started from here: an advert opening whenever its time
    // comes lands under a finger about to answer. It waits for a break (INTAdsDue).
}

void GameSceneManager::ResetINTTimer() { _lastINTTime = static_cast<float>(engine::Time::TimeSinceStart()); }

// ---------------------------------------------------------------- vibration

void GameSceneManager::Vibrate(int64_t androidVibrateMilliSeconds, int iosSoundID) {
    if (!User::Data::IsVibrationActive) return;
    TQUL::Utils::Vibrator::Vibrate(androidVibrateMilliSeconds, iosSoundID);
}

engine::Coroutine GameSceneManager::VibrateLoop(int activeTime, int iosID, float interval, float totalTime) {
    return StartCoroutine(Util::TickRoutine(totalTime, interval, [activeTime, iosID] { Vibrate(activeTime, iosID); }));
}

void GameSceneManager::ManualVibrate(int64_t activeTime, int iosID, float interval) {
    StopManualVibrate();
    _manualVibrate =
        StartCoroutine(Util::SetIntervalRoutine(interval, [activeTime, iosID] { Vibrate(activeTime, iosID); }));
}

void GameSceneManager::StopManualVibrate() {
    if (_manualVibrate) StopCoroutine(_manualVibrate);
    _manualVibrate = {};
}

// ---------------------------------------------------------------- pause and quit

void GameSceneManager::StoreQuitTime() {
    const auto now = TQUL::Utils::DateTime::Now();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    User::Data::LastQuitDateTime = text;
    User::Data::StaticSave("");
}

void GameSceneManager::OnApplicationPause(bool paused) {
    if (paused) StoreQuitTime();
}

void GameSceneManager::OnApplicationQuit() { StoreQuitTime(); }

void GameSceneManager::OnDestroy() {
    if (Inst == this) Inst = nullptr;
}
