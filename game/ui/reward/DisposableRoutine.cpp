/*
 * Stops coroutines through a host kept as a reference; if the host no longer resolves, the handles
 * are simply dropped. They are cleared either way, so the destructor's second Dispose finds
 * nothing old.
 */
#include "game/ui/reward/DisposableRoutine.h"

#include "engine/core/Behaviour.h"

namespace UITemplate::Scripts::Helpers {

DisposableRoutine::DisposableRoutine(engine::Coroutine routine, engine::Behaviour* host)
    : _routine(std::move(routine)), _host(host) {}

void DisposableRoutine::Dispose() {
    if (auto* host = _host.Get()) host->StopCoroutine(_routine);
    _routine = {};
}

DisposableRoutines::DisposableRoutines(engine::Behaviour* host) : _host(host) {}

void DisposableRoutines::Dispose() {
    if (auto* host = _host.Get())
        for (auto& r : _routines) host->StopCoroutine(r);
    _routines.clear();
}

} // namespace UITemplate::Scripts::Helpers
