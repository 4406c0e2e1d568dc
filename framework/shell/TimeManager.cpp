#include "framework/shell/TimeManager.h"

#include "engine/core/Time.h"
#include "engine/routine/Wait.h"
#include "framework/shell/NTP.h"

namespace TQUL::Manager {

using TQUL::Utils::DateTime;

int64_t TimeManager::CurrentTimeUnix() const {
    return _startTimeUnix + static_cast<int64_t>(_elapsedTimeSecond);
}

void TimeManager::SetStartTimeUnix(int64_t startTimeUnix) {
    SetCurrentTimeUnix(startTimeUnix);
    Initialized = true;
}

void TimeManager::SetCurrentTimeUnix(int64_t currentTimeUnix) {
    _currentTimeUnix = _startTimeUnix = currentTimeUnix;
    _elapsedTimeSecond = 0.0f;
}

int64_t TimeManager::GetCurrentTimeUnix() const {
    return _currentTimeUnix + static_cast<int64_t>(_elapsedTimeSecond);
}

int64_t TimeManager::GetElapsedTimeSeconds(int64_t unixTime) const { return GetCurrentTimeUnix() - unixTime; }

DateTime TimeManager::GetDateTime() const { return TQUL::Utils::NTP::GetDateTimeFromUnixTime(GetCurrentTimeUnix()); }

int64_t TimeManager::GetPassDays(const DateTime& dateTime) const {
    return GetDateTime().DayNumber() - dateTime.DayNumber();
}

int64_t TimeManager::GetPassDays(int64_t timestamp) const {
    return GetPassDays(TQUL::Utils::NTP::GetDateTimeFromUnixTime(timestamp));
}

engine::Routine TimeManager::InitWaitAsync() {
    // One condition rather than two waits in a row, so an instance that goes away while we wait
    // for Initialized is waited for again instead of being read. (The awaiter is named: GCC 12
    // destroys a lambda temporary inside a co_await operand twice.)
    auto ready = engine::Wait::Until([] { return Inst != nullptr && Inst->Initialized; });
    co_await ready;
}

engine::Routine TimeManager::Init() { co_await InitWaitAsync(); }

void TimeManager::Start() {
    // The fields start at zero anyway; the reset must not wipe a start time that arrived
    // between creation and the first frame.
    if (Initialized) return;
    _startTimeUnix = 0;
    _elapsedTimeSecond = 0.0f;
}

void TimeManager::Update() { _elapsedTimeSecond += engine::Time::DeltaTime(); }

} // namespace TQUL::Manager
