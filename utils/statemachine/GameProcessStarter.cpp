/*
 * Relays engine callbacks to the process manager, whose static callbacks and interval decide what
 * runs. The manager has to be created before Start, which asks for its instance.
 */
#include "utils/statemachine/GameProcessStarter.h"

#include <typeinfo>
#include "utils/errors/NotImplementedException.h"

namespace Vantor::VTUL::Utils {

void GameProcessStarter::Awake() {
    GameProcessManager::Create();
    _createdManager = true;
}

void GameProcessStarter::Start() {
    auto* start = StartProcess.Get();
    if (!start)
        throw NotImplementedException(
            "開始ゲームプロセスが指定されていません。GameProcessStarterのインスペクタを確認してください。");
    // The dereferenced pointer makes typeid give the concrete process class.
    GameProcessManager::Instance().ChangeProcess(typeid(*start));
}

void GameProcessStarter::Update() {
    // A copy: the process may change process (and so replace the callback) while it runs.
    const auto update = GameProcessManager::OnProcUpdate;
    if (update) update();
}

void GameProcessStarter::FixedUpdate() {
    if (GameProcessManager::ProcUpdateInterval == GameProcessManager::BaseGameProcessBehaviour::InvalidInterval) return;
    // With an interval of 2, the counter drops from 0 to -1 and fires on the first step, is set to
    // 2, then fires again on the fourth.
    --_intervalProgress;
    if (_intervalProgress >= 0) return;
    _intervalProgress = GameProcessManager::ProcUpdateInterval;
    const auto fixedStep = GameProcessManager::OnProcFixedStep;
    if (fixedStep) fixedStep();
}

void GameProcessStarter::OnDestroy() {
    if (!_createdManager) return;
    _createdManager = false;
    GameProcessManager::Release();
}

} // namespace Vantor::VTUL::Utils
