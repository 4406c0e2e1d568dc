#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "game/stage/GameParams.h"
#include "game/stage/IReadStageObject.h"
#include "game/stage/StageLayout.h"

class CameraManager;
class EffectManager;
class StageObject;
class UIGaming;
namespace TQUL::Scripts::Log::EventLog { class EventLogger; }
namespace Utility::Vibrate { class VibratePlayer; }
namespace Vantor::VTUL::Utils { class MultiTouchController; }
namespace UITemplate {
class UIMain;
class UIRetry;
class UIReward;
class UISettings;
class UITitle;
class UIWelcomeBack;
}

// The main scene's controller: it holds the stage and the screens, runs the phases from the
// title to the result, and ends the stage once, as a win (reward screen, an advert or the review
// prompt, the next stage) or a loss (the game-over scene). It also keeps the main scene's
// interstitial schedule and the stage's vibration helpers.
//
// The end-of-stage flows run as routines on this controller, so they end with the scene.
class GameSceneManager : public engine::Behaviour {
public:
    static inline GameSceneManager* Inst = nullptr;
    // Told once per stage visit when it ends (for the bot and diagnostics): won, the stage
    // number, right answers and questions.
    static inline std::function<void(bool win, int stage, int score, int questions)> StageEnded;
    // The scenes the title's shop and capsule buttons open; each comes back to the main scene.
    static constexpr const char* SHOP_SCENE = "TitleShop";
    static constexpr const char* CAPSULE_SCENE = "TitleCapsule";

    // Data assets set by the scene.
    StageLayoutDataBase StageLayoutData;
    CheatObjDataBase CheatObjData;

    void Initialize(UITemplate::UITitle* title, UITemplate::UIMain* main, UITemplate::UIRetry* retry,
                    UITemplate::UISettings* settings, UITemplate::UIReward* reward,
                    UITemplate::UIWelcomeBack* welcomeBack, ::CameraManager* cameraManager,
                    std::shared_ptr<Utility::Vibrate::VibratePlayer> vibPlayer,
                    std::shared_ptr<TQUL::Scripts::Log::EventLog::EventLogger> logger,
                    std::shared_ptr<Assets::MainGame::InGame::StageLoad::IReadStageObject> stage,
                    std::shared_ptr<Assets::MainGame::InGame::StageLoad::IReadStageObject> bonus);
    void InitStage(const Assets::MainGame::InGame::StageLoad::IReadStageObject* stageObject,
                   const Assets::MainGame::InGame::StageLoad::IReadStageObject* bonusStage);

    void SetPhase(GameParams::Phase phase);
    void BeginGoalReady() { SetPhase(GameParams::Phase::GOAL_READY); }
    void BeginGoalRun() { SetPhase(GameParams::Phase::GOAL); }

    // Ends the stage; started by callers without waiting (StartGameFinish does that).
    engine::Routine GameFinish(bool win);
    void StartGameFinish(bool win);
    engine::Routine Win(int coinAmount);
    engine::Routine Lose();
    engine::Routine ShowINTAds();
    // The periodic interstitial is due: the interval has passed without an advert and none is
    // running. It waits for a break in play (QuestionBreak, or the end of the stage).
    bool INTAdsDue() const;
    // Between two questions, before the next is laid out: once no finger is down, play stands
    // still (phase BREAK) and the due interstitial runs; play resumes after it. Caught while a
    // finger was still down, it shows nothing. Awaited by the answer routine.
    engine::Routine QuestionBreak();

    static void Vibrate(int64_t androidVibrateMilliSeconds, int iosSoundID);
    engine::Coroutine VibrateLoop(int activeTime, int iosID, float interval, float totalTime);
    void ManualVibrate(int64_t activeTime, int iosID, float interval);
    void StopManualVibrate();
    void ResetINTTimer();

    StageObject* CurrentStageObject() const;
    StageObject* BonusStageObject() const;
    UITemplate::UITitle* UITitle() const;
    UITemplate::UIMain* UIMain() const;
    UITemplate::UIRetry* UIRetry() const;
    UITemplate::UIReward* UIReward() const;
    UITemplate::UISettings* UISettings() const;
    Utility::Vibrate::VibratePlayer* VibratePlayer() const { return _vibPlayer.get(); }
    TQUL::Scripts::Log::EventLog::EventLogger* EventLogger() const { return _eventLogger.get(); }
    ::CameraManager* CameraManager() const;
    ::EffectManager* EffectManager() const;
    GameParams::State& State() const { return *GameParams::State::Inst; }

    // True once this scene visit's stage has ended (won or lost); nothing ends it again.
    bool Finished() const { return _finished; }
    bool INTAdsRunning() const { return _intAdsRunning; }

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    engine::Routine StartRoutine();
    void BeginGame();
    void StoreQuitTime();

    engine::Ref<StageObject> _currentStageObj;
    engine::Ref<StageObject> _bonusStageObject;
    engine::Ref<UITemplate::UITitle> _uiTitle;
    engine::Ref<UITemplate::UIMain> _uiMain;
    engine::Ref<UITemplate::UIRetry> _uiRetry;
    engine::Ref<UITemplate::UIReward> _uiReward;
    engine::Ref<UITemplate::UISettings> _uiSettings;
    engine::Ref<UITemplate::UIWelcomeBack> _uiWelcomeBack;
    std::shared_ptr<Utility::Vibrate::VibratePlayer> _vibPlayer;
    std::shared_ptr<TQUL::Scripts::Log::EventLog::EventLogger> _eventLogger;
    std::shared_ptr<Assets::MainGame::InGame::StageLoad::IReadStageObject> _readStage;
    std::shared_ptr<Assets::MainGame::InGame::StageLoad::IReadStageObject> _readBonus;
    engine::Ref<::CameraManager> _cameraManager;
    engine::Ref<::EffectManager> _effectManager;
    engine::Ref<Vantor::VTUL::Utils::MultiTouchController> _controller;
    float _lastINTTime = 0.0f;
    double _intIntervalSeconds = 120.0;
    engine::Coroutine _manualVibrate;
    bool _finished = false;
    bool _intAdsRunning = false;
};
