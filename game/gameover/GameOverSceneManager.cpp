/*
 * Runs the game-over scene as one coroutine. Awake prepares the retry screen and the logger, then
 * Start launches SceneFlow, which waits for the common managers, ends the scene change, waits for
 * the player's choice, runs an advert when enough time has passed and starts loading the main
 * scene. Callbacks report back through shared flags, and the common managers are looked up again
 * at each use instead of being kept.
 */
#include "game/gameover/GameOverSceneManager.h"

#include <memory>
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routine/Wait.h"
#include "framework/ads/AdsManager.h"
#include "framework/analytics/LogEvents/LogINTEnd.h"
#include "framework/analytics/LogEvents/LogINTStart.h"
#include "framework/analytics/LogEvents/LogRetry.h"
#include "framework/shell/LoadingManager.h"
#include "framework/shell/TQCommon.h"
#include "framework/shell/TimeManager.h"
#include "game/data/User.h"
#include "game/ui/retry/UIRetry.h"
#include "engine/core/Statics.h"

using TQUL::Scripts::Log::EventLog::SendDay;
namespace Wait = engine::Wait;

namespace {
GameOverSceneManager::CommonLookup& Lookup() {
    static GameOverSceneManager::CommonLookup lookup;
    return lookup;
}
void ResetLookup() { Lookup() = nullptr; }
} // namespace

void GameOverSceneManager::SetCommonLookup(CommonLookup lookup) {
    // Runs on the first call only, so replacing the lookup many times still registers ResetLookup
    // once.
    static const bool registered = (engine::Statics::Register(&ResetLookup), true);
    (void)registered;
    Lookup() = std::move(lookup);
}

GameOverSceneManager::Common GameOverSceneManager::FindCommon() {
    if (Lookup()) return Lookup()();
    if (!TQCommon::Inst) return {};
    return {TQCommon::Inst->LoadingManager, TQCommon::Inst->TimeManager};
}

void GameOverSceneManager::Awake() {
    _uiRetry = engine::World::FindObjectOfType<UITemplate::UIRetry>(true);
    if (auto* retry = _uiRetry.Get()) retry->Initialize();
    _eventLogger.emplace(std::nullopt, "_");
}

void GameOverSceneManager::Start() { StartCoroutine(SceneFlow()); }

engine::Routine GameOverSceneManager::SceneFlow() {
    // Polled because the common scene may come up later than this one; EndChangeScene is then
    // called on loading without a further check.
    auto commonReady = Wait::Until([] { return FindCommon().loading != nullptr; });
    co_await commonReady;
    engine::Routine fadeOut = FindCommon().loading->EndChangeScene(FADE_TIME);
    co_await std::move(fadeOut);
    auto pause = Wait::Milliseconds(RETRY_DELAY_MS);
    co_await pause;

    // Shared ownership keeps the flag valid for the handler even if this coroutine is gone before
    // the player chooses.
    auto waiting = std::make_shared<bool>(true);
    if (auto* retry = _uiRetry.Get()) {
        retry->Activate();
        engine::Ref<GameOverSceneManager> self(this);
        retry->SetFlowEndAction([self, waiting](bool) {
            *waiting = false;
            auto* scene = self.Get();
            if (!scene) return;
            if (auto* r = scene->_uiRetry.Get()) r->Close();
            scene->_eventLogger->SendLog(SendDay::Day0, Assets::MainGame::LogEvents::LogRetry(User::Data::StageID));
        });
    } else {
        // Without a retry screen there is nothing to choose: go straight back.
        *waiting = false;
    }
    auto chosen = Wait::While([waiting] { return *waiting; });
    co_await chosen;

    TQUL::Manager::TimeManager* time = FindCommon().time;
    // The limit is inclusive: 19.9 s skips the advert, 20 s shows it. Without a time manager it is
    // skipped too.
    if (time && time->ElaspedTimeSecond() >= INT_ADS_MIN_ELAPSED) {
        engine::Routine ad = ShowINTAds();
        co_await std::move(ad);
    }

    if (auto* loading = FindCommon().loading) {
        // Started on its own rather than awaited, so HideLoading is called without waiting for the
        // scene change to finish.
        StartCoroutine(loading->BeginChangeScene(MAIN_SCENE, nullptr, FADE_TIME, true));
        loading->HideLoading();
    }
}

engine::Routine GameOverSceneManager::ShowINTAds() {
    engine::Debug::Log("Show_INT_Ads");
    auto adWait = std::make_shared<bool>(true);
    _eventLogger->SendLog(SendDay::Always, Assets::MainGame::LogEvents::LogINTStart());
    engine::Time::SetTimeScale(1.0f);
    auto* ads = TQUL::Manager::AdsManager::Inst;
    // Without the advert manager nobody would ever answer: there is no advert to wait for.
    if (!ads) co_return;
    engine::Ref<GameOverSceneManager> self(this);
    // An incomplete showing still ends the wait; only the end event depends on isComplete.
    engine::Routine show = ads->ShowInterstitialVideo([self, adWait](bool isComplete) {
        *adWait = false;
        auto* scene = self.Get();
        if (isComplete && scene) scene->_eventLogger->SendLog(SendDay::Always, Assets::MainGame::LogEvents::LogINTEnd());
    });
    co_await std::move(show);
    // The show routine may end before the report arrives, so the flag is awaited as well.
    auto done = Wait::While([adWait] { return *adWait; });
    co_await done;
}
