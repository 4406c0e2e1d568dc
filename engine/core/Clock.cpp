/*
 * Supplies the current time and UTC offset, either from the system or from values set by hand, and
 * converts between Unix seconds and calendar fields. The two overrides are independent, and
 * UseSystem drops both. The conversions are plain arithmetic that applies no UTC offset.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&engine::Clock::UseSystem), true);
} // namespace

namespace engine {
namespace {
bool g_fixed = false;
double g_fixedNow = 0.0;
bool g_offsetSet = false;
int g_offset = 0;

// tm_gmtoff is in seconds east of UTC and includes daylight saving in force now.
int SystemOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff);
}
} // namespace

double Clock::NowUnix() {
    if (g_fixed) return g_fixedNow;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int Clock::UtcOffsetSeconds() { return g_offsetSet ? g_offset : SystemOffset(); }

void Clock::SetFixed(double s) {
    g_fixed = true;
    g_fixedNow = s;
}

void Clock::Advance(double s) {
    // The first Advance freezes the clock at the present moment; from then on it moves only by
    // hand.
    if (!g_fixed) SetFixed(NowUnix());
    g_fixedNow += s;
}

void Clock::SetUtcOffset(int s) {
    g_offsetSet = true;
    g_offset = s;
}

void Clock::UseSystem() {
    g_fixed = false;
    g_offsetSet = false;
}

int64_t Clock::DaysFromCivil(int y, int m, int d) {
    // Days-from-civil over 400-year eras.
    y -= m <= 2;
    // Years here start in March, which puts the leap day last. Subtracting 399 makes the division
    // round down for negative years, so -1 falls in era -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Traced for 1 January 1970: y is 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

CivilTime Clock::ToCivil(double secs) {
    double whole = std::floor(secs);
    auto total = static_cast<int64_t>(whole);
    // Rounds down before 1970 too: total -1 gives day -1 and rem 86399, which is 23:59:59 of the
    // day before.
    int64_t days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    int64_t rem = total - days * 86400;
    int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so 0 is March and 10 is January; January and February then take
    // the next year's number.
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    CivilTime c;
    c.year = static_cast<int>(y + (m <= 2));
    c.month = static_cast<int>(m);
    c.day = static_cast<int>(d);
    c.hour = static_cast<int>(rem / 3600);
    c.minute = static_cast<int>(rem % 3600 / 60);
    c.second = static_cast<int>(rem % 60);
    // Never negative, because whole was floored: -0.25 gives whole -1 and fraction 0.75.
    c.fraction = secs - whole;
    return c;
}

// Time fields are added without a range check, so hour 25 means 01:00 on the next day.
double Clock::FromCivil(const CivilTime& c) {
    return static_cast<double>(DaysFromCivil(c.year, c.month, c.day)) * 86400.0 + c.hour * 3600.0 + c.minute * 60.0 +
           c.second + c.fraction;
}

} // namespace engine
