#pragma once
#include <functional>
#include <optional>
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/analytics/EventLog/EventLogger.h"
#include "framework/shell/BehaviourBase.h"

namespace TQUL::Manager {
class LoadingManager;
class TimeManager;
}
#include "game/ui/retry/UIRetry.h"

// The game-over scene: after the fade-in it waits a moment, shows the retry screen, and once the
// player has chosen (either choice) shows an interstitial if one is due, then loads the main
// scene again for the same stage. Nothing of the player's records is written here.
class GameOverSceneManager : public TQUL::Behaviour::BehaviourBase {
public:
    static constexpr int RETRY_DELAY_MS = 1500;
    static constexpr float FADE_TIME = 0.5f;
    // Seconds the time manager must have counted before an interstitial may show.
    static constexpr float INT_ADS_MIN_ELAPSED = 20.0f;
    static constexpr const char* MAIN_SCENE = "MainGame";

    // The common scene's managers this scene uses. By default they come from TQCommon::Inst;
    // loading is null until the common scene is there.
    struct Common {
        TQUL::Manager::LoadingManager* loading = nullptr;
        TQUL::Manager::TimeManager* time = nullptr;
    };
    using CommonLookup = std::function<Common()>;
    static void SetCommonLookup(CommonLookup lookup); // empty: back to TQCommon::Inst
    static Common FindCommon();

    UITemplate::UIRetry* Retry() const { return _uiRetry.Get(); }

    // Finds the retry screen, prepares it (hidden) and creates the scene's event logger.
    void Awake() override;
    void Start() override;

    // One interstitial; ends when the advert manager reports back (at once without one).
    engine::Routine ShowINTAds();

private:
    engine::Routine SceneFlow();

    engine::Ref<UITemplate::UIRetry> _uiRetry;
    std::optional<TQUL::Scripts::Log::EventLog::EventLogger> _eventLogger;
};
