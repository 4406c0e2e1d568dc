#pragma once
#include <vector>
#include "engine/routine/Routine.h"
#include "framework/shell/SingletonBehaviour.h"

namespace TQUL::Utils {
class Timer;
}

namespace TQUL::Manager {

// Steps every started Timer once per frame, after the frame's updates, in the order they were
// started. Timers are held by address and remove themselves when they end or are destroyed.
class TimerManager : public TQUL::Behaviour::SingletonBehaviour<TimerManager> {
public:
    // Adds a timer not held yet (a second add of the same timer is ignored, so one Remove
    // always takes it out again).
    void AddTimer(TQUL::Utils::Timer* timer);
    void RemoveTimer(TQUL::Utils::Timer* timer);
    bool ContainsTimer(const TQUL::Utils::Timer* timer) const;
    // Steps one timer with this frame's time.
    void UpdateTimer(TQUL::Utils::Timer* timer);
    const std::vector<TQUL::Utils::Timer*>& Timers() const { return _timers; }

    // Finishes once a TimerManager exists.
    static engine::Routine InitWaitAsync();

    void LateUpdate() override;

private:
    std::vector<TQUL::Utils::Timer*> _timers;
    float _deltaTime = 0.0f;
};

} // namespace TQUL::Manager
