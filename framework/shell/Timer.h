#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>
#include "framework/shell/IUpdatable.h"
#include "utils/bases/Operator.h"

namespace TQUL::Utils {

// A countdown driven by the TimerManager while it is started. When it reaches zero its end
// actions run once; the first of them, put there at construction, is Stop(), so an ended timer
// leaves the manager by itself. SetTime and Start run it again.
//
// The manager holds timers by address, so a timer is neither copied nor moved, and destroying
// one stops it. Operations that need a manager (Start, Stop, UpdateTimeStamp) do nothing
// without one.
class Timer : public Operator, public IUpdatable {
public:
    struct Parameters {
        float Time = 0.0f;       // seconds left
        float OriginTime = 0.0f; // the countdown's last set value
        int64_t TimeStamp = 0;   // a UNIX time supplied by the caller
    };
    using EndAction = std::function<void()>;
    // Identifies an added end action, for removing it again.
    using EndActionId = int;
    // The built-in Stop() action; remove it to keep an ended timer in the manager's list.
    static constexpr EndActionId StopActionId = 0;

    Timer();
    ~Timer() override;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    Parameters Params;

    bool IsActive() const { return Params.Time > 0.0f; }

    void Start();
    void Stop();
    void SetTime(float time, int64_t timeStamp);
    void AddTime(float time, int64_t timeStamp);
    void SubTime(float time, int64_t timeStamp);
    // Catches the countdown up with the time manager's clock: the seconds since the old time
    // stamp come off OriginTime (after the application was in the background, say).
    void UpdateTimeStamp(int64_t timeStamp);
    // False while time is left; otherwise runs the end actions and answers true.
    bool CheckEndEvent();

    EndActionId AddTimerEndEvent(EndAction action);
    // False when no action has that id.
    bool RemoveTimerEndEvent(EndActionId id);

    // Per-frame step: counts down while time is left and runs the end actions once on reaching 0.
    void Update(float dt) override;

private:
    void RunEndActions();
    void SetRemaining(float time, int64_t timeStamp);

    std::vector<std::pair<EndActionId, EndAction>> _timerEndEvent;
    EndActionId _nextActionId = StopActionId + 1;
};

} // namespace TQUL::Utils
