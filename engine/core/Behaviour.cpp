/*
 * Delivers the enable and disable hooks when the flag changes, and ties coroutines to the
 * behaviour that started them. The routines themselves are run and stopped by the Scheduler.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"

namespace engine {

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before Awake, or while the object is inactive, only the flag changes and no hook runs.
    if (!_awoken || IsDestroyed() || !GetGameObject()->ActiveInHierarchy()) return;
    try {
        if (enabled && !_enabledCalled) {
            // Set before the hook runs, so a nested SetEnabled call from inside it sees the right
            // state and the hooks stay paired.
            _enabledCalled = true;
            OnEnable();
        } else if (!enabled && _enabledCalled) {
            _enabledCalled = false;
            OnDisable();
        }
    } catch (...) {
        Debug::LogException(std::current_exception(), GetGameObject()->Name());
    }
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (!routine) return {};
    if (IsDestroyed() || !GetGameObject()->ActiveInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + GetGameObject()->Name() +
                        "' is inactive");
        return {};
    }
    auto h = routine.Release();
    auto state = Scheduler::Add(h, this, false);
    // Must be linked before Run, which executes the routine's body straight away.
    h.promise().state = state.get();
    Scheduler::Run(state.get());
    return Coroutine(state);
}

void Behaviour::StopCoroutine(const Coroutine& c) {
    if (auto s = c.State()) {
        // A routine hosted by another behaviour is left running.
        if (s->host.Get() == this || !s->hosted) Scheduler::Stop(s.get());
    }
}

void Behaviour::StopAllCoroutines() { Scheduler::StopHostedBy(this); }

} // namespace engine
