#include "framework/shell/TimerManager.h"

#include <algorithm>
#include "engine/core/Time.h"
#include "framework/shell/Timer.h"

namespace TQUL::Manager {

using TQUL::Utils::Timer;

void TimerManager::AddTimer(Timer* timer) {
    if (timer && !ContainsTimer(timer)) _timers.push_back(timer);
}

void TimerManager::RemoveTimer(Timer* timer) {
    auto it = std::find(_timers.begin(), _timers.end(), timer);
    if (it != _timers.end()) _timers.erase(it);
}

bool TimerManager::ContainsTimer(const Timer* timer) const {
    return std::find(_timers.begin(), _timers.end(), timer) != _timers.end();
}

void TimerManager::UpdateTimer(Timer* timer) {
    if (timer) timer->Update(_deltaTime);
}

engine::Routine TimerManager::InitWaitAsync() { co_await CheckInst(); }

void TimerManager::LateUpdate() {
    _deltaTime = engine::Time::DeltaTime();
    // Walk a copy: a timer that ends stops itself and leaves the list mid-pass, and the others
    // must still get this frame's step. A timer taken out by someone else during the pass (it
    // may even have been destroyed) is skipped.
    const std::vector<Timer*> pass = _timers;
    for (Timer* t : pass)
        if (ContainsTimer(t)) UpdateTimer(t);
}

} // namespace TQUL::Manager
