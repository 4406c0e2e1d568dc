#pragma once
#include <cstdint>

namespace engine {

// Calendar fields of a moment, in some zone.
struct CivilTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    double fraction = 0.0; // of a second
};

// The one source of wall-clock date and time and of the local zone. Gameplay never reads it
// (it uses Time); records, sessions and day counts do. Tests set and move it.
class Clock {
public:
    // Seconds since 1970-01-01 00:00:00 UTC, with fraction.
    static double NowUnix();
    // The local zone's offset from UTC in seconds, at the given moment (east positive).
    static int UtcOffsetSeconds();
    static double NowLocalSeconds() { return NowUnix() + UtcOffsetSeconds(); }

    // ---- test control: a fixed clock that only moves when told.
    static void SetFixed(double unixSeconds);
    static void Advance(double seconds);
    static void SetUtcOffset(int seconds);
    static void UseSystem(); // back to the real clock and zone

    // ---- conversions (proleptic Gregorian, no leap seconds)
    static CivilTime ToCivil(double secondsSinceEpoch);
    static double FromCivil(const CivilTime& c);
    // Days since 1970-01-01 of a civil date.
    static int64_t DaysFromCivil(int year, int month, int day);
};

} // namespace engine
