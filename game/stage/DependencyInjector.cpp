/*
 * Builds the stage and wires the game scene together in one pass of Awake. It clears old stage
 * objects, loads master and player data, creates the stage for the player's number, prepares the
 * UI screens and finally hands the parts to the GameSceneManager on the same object. The order
 * matters: the player's record gives the stage number and the sound setting, and the controller
 * needs the finished parts. A missing stage or controller throws, while absent screens are passed
 * on as null.
 */
#include "game/stage/DependencyInjector.h"

#include <stdexcept>
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/analytics/EventLog/EventLogger.h"
#include "framework/analytics/LogEvents/Log020GameLoading.h"
#include "framework/analytics/Sessions/SessionCounter.h"
#include "framework/vibrate/VibrateDatabase.h"
#include "framework/vibrate/VibratePlayer.h"
#include "game/data/User.h"
#include "game/stage/CameraManager.h"
#include "game/stage/Enemy.h"
#include "game/stage/GameSceneManager.h"
#include "game/stage/MasterData.h"
#include "game/stage/StageObject.h"
#include "game/stage/UIGaming.h"
#include "game/ui/retry/UIRetry.h"
#include "game/ui/reward/UIReward.h"
#include "game/ui/settings/SoundSetting.h"
#include "game/ui/settings/UISettings.h"
#include "game/ui/title/UIMain.h"
#include "game/ui/title/UITitle.h"
#include "game/ui/welcomeback/UIWelcomeBack.h"

namespace Assets::MainGame {

using TQUL::Scripts::Log::EventLog::SendDay;
using LoadingEvent = Assets::MainGame::LogEvents::Log020GameLoading;

// Wraps the number into 1..stageCount. With 30 stages, 31 gives 1, 30 leaves remainder 0 and so
// gives 30, and -1 gives -1 + 30 = 29, as % keeps the sign of the dividend.
int DependencyInjector::StageIdFor(int stageNumber, int stageCount) {
    if (stageCount <= 0) throw std::runtime_error("DependencyInjector: the stage database holds no stage");
    const int id = stageNumber % stageCount;
    return id <= 0 ? id + stageCount : id;
}

void DependencyInjector::Awake() {
    _readStageObject.reset();
    _readBonusStageObject.reset();
    for (StageObject* old : engine::World::FindObjectsOfType<StageObject>(true))
        engine::Object::Destroy(old->GetGameObject());

    auto logger = std::make_shared<TQUL::Scripts::Log::EventLog::EventLogger>(std::nullopt, "_");
    // Progress is logged from 0 to 100 in steps of 25, each later value after its part is done, so
    // a throw leaves the series cut off at the last finished part.
    logger->SendLog(SendDay::Day0, LoadingEvent(0));

    MasterData::LoadData();
    logger->SendLog(SendDay::Day0, LoadingEvent(25));

    User::Data::StaticLoad("");
    User::ShopUnlockData::StaticLoad("");
    logger->SendLog(SendDay::Day0, LoadingEvent(50));

    // A database already set is kept; only an empty one is loaded, and the loader's error text
    // ends up in the exception.
    if (!_stageDB) {
        std::string error;
        _stageDB = InGame::Stages::StageDatabase::Load("Data/StageDatabase", &error);
        if (!_stageDB) throw std::runtime_error("DependencyInjector: " + error);
    }
    const int id = StageIdFor(User::Data::StageID, _stageDB->StageCount());
    InGame::Stages::StageInstantiator instantiator(*_stageDB);
    engine::GameObject* stageGo = instantiator.GenerateMainStageInstance(id);
    // A failed instantiation and an instance without a StageObject both leave stage null and end
    // in the same throw.
    StageObject* stage = stageGo ? stageGo->GetComponentInChildren<StageObject>(true) : nullptr;
    if (!stage) throw std::runtime_error("DependencyInjector: stage " + std::to_string(id) + " has no StageObject");
    // Timing is optional: without an entry for this stage, or without an Enemy in it, nothing is
    // applied.
    if (auto timing = _stageDB->GetWatcherTiming(id))
        if (auto* watcher = stageGo->GetComponentInChildren<Enemy>(true)) watcher->ApplyTiming(*timing);
    _readStageObject = std::make_shared<InGame::StageLoad::ExistStageObjectReader>(stage);
    logger->SendLog(SendDay::Day0, LoadingEvent(75));

    if (!_vibrateDatabase) _vibrateDatabase = Utility::Vibrate::VibrateDatabase::LoadAsset();
    // The vibration setting is passed as a function rather than a value, so a change made later is
    // seen whenever it is called.
    auto vibPlayer = std::make_shared<Utility::Vibrate::VibratePlayer>(
        _vibrateDatabase, [] { return User::Data::IsVibrationActive; });

    auto* title = engine::World::FindObjectOfType<UITemplate::UITitle>(true);
    auto* main = engine::World::FindObjectOfType<UITemplate::UIMain>(true);
    auto* gaming = engine::World::FindObjectOfType<UIGaming>(true);
    auto* retry = engine::World::FindObjectOfType<UITemplate::UIRetry>(true);
    auto* welcomeBack = engine::World::FindObjectOfType<UITemplate::UIWelcomeBack>(true);
    auto* settings = engine::World::FindObjectOfType<UITemplate::UISettings>(true);
    auto* reward = engine::World::FindObjectOfType<UITemplate::UIReward>(true);
    if (title) title->Initialize();
    if (main) main->Initialize();
    if (gaming) gaming->Initialize();
    if (retry) retry->Initialize();
    if (welcomeBack) welcomeBack->Initialize();
    if (settings) {
        settings->Close();
        // The sound switch reads and writes the player's record, loaded above.
        UITemplate::Scripts::Setting::SoundSetting::Install(*settings);
    }
    if (reward) reward->Initialize();

    TQUL::Util::Sessions::SessionCounter counted;
    (void)counted;

    // A camera manager assigned beforehand wins over the search.
    if (!_cameraManager) _cameraManager = engine::Ref<::CameraManager>(engine::World::FindObjectOfType<::CameraManager>(true));
    auto* controller = GetComponent<GameSceneManager>();
    if (!controller) throw std::runtime_error("DependencyInjector: no GameSceneManager on its object");
    controller->Initialize(title, main, retry, settings, reward, welcomeBack, _cameraManager.Get(), vibPlayer, logger,
                           _readStageObject, _readBonusStageObject);
    logger->SendLog(SendDay::Day0, LoadingEvent(100));
}

} // namespace Assets::MainGame
