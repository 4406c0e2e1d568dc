/*
 * Keeps a countdown and the list of actions to run when it ends. Time comes off either frame by
 * frame through Update or in one piece through SetRemaining, and both paths finish in
 * RunEndActions.
 */
#include "framework/shell/Timer.h"

#include <algorithm>
#include "framework/shell/TimeManager.h"
#include "framework/shell/TimerManager.h"

namespace TQUL::Utils {

using TQUL::Manager::TimeManager;
using TQUL::Manager::TimerManager;

// Being first in the list, Stop runs before the added actions, so one of those can set a new time
// and call Start without being taken out again.
Timer::Timer() { _timerEndEvent.emplace_back(StopActionId, [this] { Stop(); }); }

Timer::~Timer() { Stop(); }

void Timer::Start() {
    if (TimerManager* m = TimerManager::Inst; m && !m->ContainsTimer(this)) m->AddTimer(this);
}

void Timer::Stop() {
    if (TimerManager* m = TimerManager::Inst) m->RemoveTimer(this);
}

void Timer::SetTime(float time, int64_t timeStamp) {
    Params.Time = Params.OriginTime = time;
    Params.TimeStamp = timeStamp;
}

// The result also becomes the new OriginTime, the base for the next catch-up.
void Timer::SetRemaining(float time, int64_t timeStamp) {
    Params.TimeStamp = timeStamp;
    Params.Time = std::max(0.0f, time);
    Params.OriginTime = Params.Time;
    if (Params.Time <= 0.0f) RunEndActions();
}

void Timer::AddTime(float time, int64_t timeStamp) { SetRemaining(Params.Time + time, timeStamp); }
void Timer::SubTime(float time, int64_t timeStamp) { SetRemaining(Params.Time - time, timeStamp); }

void Timer::UpdateTimeStamp(int64_t timeStamp) {
    TimeManager* tm = TimeManager::Inst;
    if (!tm) return;
    // Measured from the old stamp, before SetRemaining replaces it. With OriginTime 100, stamp
    // 1000 and clock 1030, 70 s remain.
    const int64_t passed = tm->GetCurrentTimeUnix() - Params.TimeStamp;
    SetRemaining(Params.OriginTime - static_cast<float>(passed), timeStamp);
}

bool Timer::CheckEndEvent() {
    if (Params.Time > 0.0f) return false;
    RunEndActions();
    return true;
}

Timer::EndActionId Timer::AddTimerEndEvent(EndAction action) {
    const EndActionId id = _nextActionId++;
    _timerEndEvent.emplace_back(id, std::move(action));
    return id;
}

bool Timer::RemoveTimerEndEvent(EndActionId id) {
    auto it = std::find_if(_timerEndEvent.begin(), _timerEndEvent.end(), [id](auto& e) { return e.first == id; });
    if (it == _timerEndEvent.end()) return false;
    _timerEndEvent.erase(it);
    return true;
}

void Timer::Update(float dt) {
    // Keeps an ended timer that is still in the manager's list from running its end actions every
    // frame.
    if (Params.Time <= 0.0f) return;
    Params.Time -= dt;
    if (Params.Time <= 0.0f) RunEndActions();
}

void Timer::RunEndActions() {
    // A copy: an action may add or remove actions (or restart the timer) while they run.
    const auto actions = _timerEndEvent;
    for (const auto& [id, action] : actions)
        if (action) action();
}

} // namespace TQUL::Utils
