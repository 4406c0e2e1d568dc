#pragma once
#include <cstdint>
#include "engine/routine/Routine.h"
#include "framework/shell/SingletonBehaviour.h"
#include "utils/time/DateTime.h"

namespace TQUL::Manager {

// The game's clock: a UNIX time handed over from the network time service (or the device clock
// when it is unreachable), plus the scaled frame time counted since it was last handed over.
// ElaspedTimeSecond is what the game uses: adverts and the review prompt wait until 20 s have
// been counted since launch or since the last resume.
class TimeManager : public TQUL::Behaviour::SingletonBehaviour<TimeManager> {
public:
    // True once a start time has been given; never false again.
    bool Initialized = false;

    float ElaspedTimeSecond() const { return _elapsedTimeSecond; }
    // The start time plus the whole seconds counted since.
    int64_t CurrentTimeUnix() const;
    // Replaces the stored current time only; the counter and Initialized stay as they are.
    void CurrentTimeUnix(int64_t value) { _currentTimeUnix = value; }

    // The launch hand-over: sets both times, restarts the counter and marks the clock initialised.
    void SetStartTimeUnix(int64_t startTimeUnix);
    // The resume hand-over: the same, without touching Initialized.
    void SetCurrentTimeUnix(int64_t currentTimeUnix);

    int64_t GetCurrentTimeUnix() const;
    int64_t GetElapsedTimeSeconds(int64_t unixTime) const;
    // GetCurrentTimeUnix as a UTC date-time.
    TQUL::Utils::DateTime GetDateTime() const;
    // Calendar days from dateTime's date (in its own zone) to GetDateTime()'s date; negative when
    // dateTime is later.
    int64_t GetPassDays(const TQUL::Utils::DateTime& dateTime) const;
    // The same for a UNIX time, taken as a UTC date.
    int64_t GetPassDays(int64_t timestamp) const;

    // Finishes once a TimeManager exists and has been given its start time (checked at once,
    // then once per frame).
    static engine::Routine InitWaitAsync();
    engine::Routine Init();

    void Start() override;
    void Update() override;

private:
    float _elapsedTimeSecond = 0.0f;
    int64_t _currentTimeUnix = 0;
    int64_t _startTimeUnix = 0;
};

} // namespace TQUL::Manager
