/*
 * Keeps a registry of processes by type and moves the game from one to the next. Processes add
 * themselves in Awake; ChangeProcess then ends the active one, switches the scene objects,
 * publishes the next one's callbacks and starts it. The callbacks and the interval are static, so
 * they outlive an instance unless cleared, which OnDestroy does for the callbacks and ResetStatics
 * for both. A static lock marks the time an ending process is inside OnProcEnd.
 */
#include "utils/statemachine/GameProcessManager.h"

#include <algorithm>
#include <stdexcept>
#include "utils/errors/Exceptions.h"
#include "engine/core/Statics.h"
#include "utils/debug/TypeName.h"

namespace Vantor::VTUL::Utils {

namespace {

// Exists for its side effect: initialising the constant registers the reset, and the comma
// expression supplies the value.
const bool registeredReset = (engine::Statics::Register(&GameProcessManager::ResetStatics), true);

// Compares the objects the handles resolve to, so separate handles to one object match.
bool Contains(const GameProcessManager::ObjectList& list, engine::GameObject* obj) {
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == obj; });
}

} // namespace

void GameProcessManager::ResetStatics() {
    (void)registeredReset;
    OnProcFixedStep = nullptr;
    OnProcUpdate = nullptr;
    ProcUpdateInterval = -1;
    _lockedChangeProcess = false;
}

void GameProcessManager::AddProcess(std::type_index type, BaseGameProcessBehaviour* process) {
    auto it = _processList.find(type);
    if (it != _processList.end() && it->second)
        throw std::invalid_argument("An item with the same key has already been added. Key: " + TypeName::Demangle(type.name()));
    // Assignment rather than insertion, because a map insertion would keep the dead entry already
    // stored under the key.
    _processList[type] = engine::Ref<BaseGameProcessBehaviour>(process);
}

void GameProcessManager::ChangeProcess(std::type_index type, Args args) {
    BaseGameProcessBehaviour* active = _activeProcess.Get();
    if (active && _lockedChangeProcess)
        throw UnsupportedOperationException("Can't call ChangeProcess() in OnProcEnd(). : " + TypeName::Demangle(type.name()));
    // Looked up before the running process is ended, so a bad request leaves it running.
    auto found = _processList.find(type);
    if (found == _processList.end())
        throw std::out_of_range("Process not found in GameProcessList. : " + TypeName::Demangle(type.name()));

    engine::GameObject* beforePanel = nullptr;
    ObjectList beforeObjects;
    if (active) {
        struct Unlock {
            ~Unlock() { _lockedChangeProcess = false; }
        };
        {
            // Cleared even when OnProcEnd throws, or every later change would be refused.
            _lockedChangeProcess = true;
            // The lock is released at the end of this inner block, before the next process starts,
            // so an OnProcStart may itself change process.
            Unlock unlock;
            active->OnProcEnd();
        }
        active->IsRunning = false;
        // Read after OnProcEnd, so changes it made to its panel or object list still count in the
        // comparison.
        beforePanel = active->MainPanel.Get();
        beforeObjects = active->AutoActiveObjects;
    }

    BaseGameProcessBehaviour* next = found->second.Get();
    // Changing to the process already running compares equal sides: it is ended and started again
    // without any object being switched.
    SetActiveAutoByDiff(beforePanel, beforeObjects, next ? next->MainPanel.Get() : nullptr,
                        next ? next->AutoActiveObjects : ObjectList{});
    _activeProcess.Reset(next);

    // The type is registered but its process has been destroyed. The old process has ended by now,
    // so the manager is left idle with nothing to call.
    if (!next) {
        OnProcFixedStep = nullptr;
        OnProcUpdate = nullptr;
        ProcUpdateInterval = -1;
        return;
    }
    next->IsRunning = true;
    // Held by handle: a process destroyed while registered is never called.
    engine::Ref<BaseGameProcessBehaviour> ref(next);
    OnProcFixedStep = [ref] {
        if (auto* p = ref.Get()) p->OnProcFixedStep();
    };
    OnProcUpdate = [ref] {
        if (auto* p = ref.Get()) p->OnProcUpdate();
    };
    ProcUpdateInterval = next->FixedStepInterval();
    // Comes last, with the state and callbacks in place, so a change of process made inside it is
    // not overwritten on return.
    next->OnProcStart(args);
}

void GameProcessManager::SetActiveAutoByDiff(engine::GameObject* beforePanel, const ObjectList& beforeObjects,
                                             engine::GameObject* afterPanel, const ObjectList& afterObjects) {
    // With A and B before and B and C after, A goes off, C goes on and B is not touched, which
    // spares it a needless disable and enable.
    ObjectList off;
    ObjectList on;
    if (beforePanel != afterPanel) {
        if (beforePanel) off.emplace_back(beforePanel);
        if (afterPanel) on.emplace_back(afterPanel);
    }
    // An empty list and no list mean the same: nothing is shared with it.
    for (const auto& obj : beforeObjects)
        if (!Contains(afterObjects, obj.Get())) off.push_back(obj);
    for (const auto& obj : afterObjects)
        if (!Contains(beforeObjects, obj.Get())) on.push_back(obj);
    // Panels are compared only with each other, so one object can be the old panel and also stand
    // in the new list. It then lands in both lists, and switching off first leaves it on.
    SetActiveAll(off, false);
    SetActiveAll(on, true);
}

void GameProcessManager::SetActiveAll(const ObjectList& list, bool value) {
    for (const auto& obj : list)
        if (auto* go = obj.Get()) go->SetActive(value);
}

void GameProcessManager::OnDestroy() {
    // The callbacks and the registry go even when the last OnProcEnd throws.
    struct Clear {
        GameProcessManager* manager;
        // Runs as OnDestroy is left, after OnProcEnd and the base teardown, so the registry is
        // still filled while those run.
        ~Clear() {
            _lockedChangeProcess = false;
            OnProcFixedStep = nullptr;
            OnProcUpdate = nullptr;
            manager->_processList.clear();
            manager->_activeProcess.Reset();
        }
    } clear{this};
    if (auto* active = _activeProcess.Get()) {
        // Not running any more, so its own destruction does not end it a second time.
        active->IsRunning = false;
        // Makes a ChangeProcess from this last OnProcEnd throw, so no new process can start during
        // teardown.
        _lockedChangeProcess = true;
        active->OnProcEnd();
    }
    SingletonAsset::OnDestroy();
}

void GameProcessManager::BaseGameProcessBehaviour::Awake() {
    IsRunning = false;
    // On a polymorphic object typeid yields the most derived type, the key that ChangeProcess<P>
    // looks up. A second live process of the same type makes this throw, before its panel is
    // switched off.
    GameProcessManager::Instance().AddProcess(typeid(*this), this);
    if (auto* panel = MainPanel.Get()) panel->SetActive(false);
}

void GameProcessManager::BaseGameProcessBehaviour::OnDestroy() {
    // True only when the object is destroyed in the middle of its run; a process that was already
    // left or never started has nothing to end.
    if (!IsRunning) return;
    OnProcEnd();
    IsRunning = false;
}

} // namespace Vantor::VTUL::Utils
