#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "engine/core/Clock.h"

namespace TQUL::Utils {

enum class DateTimeKind { Utc, Local };

// A calendar moment: a clock reading in seconds since 1970-01-01 00:00:00 of its own zone, plus
// which zone that is. A Local value holds what the device's wall clock shows (UTC + the device's
// offset), so its calendar fields are local ones; conversions between the kinds go through
// engine::Clock's current offset. The range is that of years 1 to 9999; a reading outside it is
// clamped rather than rejected, so building one never fails.
class DateTime {
public:
    static constexpr double MinSeconds = -62135596800.0; // 0001-01-01 00:00:00
    static constexpr double MaxSeconds = 253402300799.0; // 9999-12-31 23:59:59

    constexpr DateTime() = default; // 1970-01-01 00:00:00 UTC
    DateTime(double secondsSinceEpoch, DateTimeKind kind) : _seconds(Clamp(secondsSinceEpoch)), _kind(kind) {}

    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              DateTimeKind kind = DateTimeKind::Utc) {
        engine::CivilTime c;
        c.year = year;
        c.month = month;
        c.day = day;
        c.hour = hour;
        c.minute = minute;
        c.second = second;
        return DateTime(engine::Clock::FromCivil(c), kind);
    }
    // The device clock, in UTC and as the local wall clock.
    static DateTime UtcNow() { return DateTime(engine::Clock::NowUnix(), DateTimeKind::Utc); }
    static DateTime Now() { return UtcNow().ToLocalTime(); }

    // The clock reading in seconds (with fraction) since 1970-01-01 00:00:00 of this value's zone.
    double Seconds() const { return _seconds; }
    DateTimeKind Kind() const { return _kind; }

    int Year() const { return Civil().year; }
    int Month() const { return Civil().month; }
    int Day() const { return Civil().day; }
    int Hour() const { return Civil().hour; }
    int Minute() const { return Civil().minute; }
    int Second() const { return Civil().second; }
    engine::CivilTime Civil() const { return engine::Clock::ToCivil(_seconds); }

    // Days since 1970-01-01 of this value's calendar date (its own zone), for whole-day differences.
    int64_t DayNumber() const {
        const engine::CivilTime c = Civil();
        return engine::Clock::DaysFromCivil(c.year, c.month, c.day);
    }
    // Midnight at the start of the same calendar day, same kind.
    DateTime Date() const { return DateTime(static_cast<double>(DayNumber()) * 86400.0, _kind); }

    DateTime ToUniversalTime() const {
        return _kind == DateTimeKind::Utc ? *this
                                          : DateTime(_seconds - engine::Clock::UtcOffsetSeconds(), DateTimeKind::Utc);
    }
    DateTime ToLocalTime() const {
        return _kind == DateTimeKind::Local
                   ? *this
                   : DateTime(_seconds + engine::Clock::UtcOffsetSeconds(), DateTimeKind::Local);
    }
    DateTime AddSeconds(double seconds) const { return DateTime(_seconds + seconds, _kind); }

    friend bool operator==(const DateTime& a, const DateTime& b) {
        return a._seconds == b._seconds && a._kind == b._kind;
    }

private:
    static double Clamp(double s) {
        if (std::isnan(s)) return 0.0;
        // Just short of the next second: a finer fraction rounds up to year 10000 at this magnitude.
        return std::clamp(s, MinSeconds, MaxSeconds + 0.9999);
    }

    double _seconds = 0.0;
    DateTimeKind _kind = DateTimeKind::Utc;
};

} // namespace TQUL::Utils
