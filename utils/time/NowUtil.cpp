/*
 * Turns device clock readings into server time by subtracting one process-wide offset, which
 * Adjust sets and ResetStatics clears. The Now and Delta families build on NowF and so follow the
 * offset, while the DateTime conversions ignore it. Integer results pass through one saturating
 * truncation.
 */
#include "utils/time/NowUtil.h"

#include <cmath>
#include <limits>
#include "engine/core/Clock.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&Vantor::VTUL::Utils::NowUtil::ResetStatics), true);
} // namespace

namespace Vantor::VTUL::Utils {

using TQUL::Utils::DateTime;

int NowUtil::_deltaUnixTime = 0;

namespace {

// Truncates toward zero into [lo, hi]; NaN counts as 0. A plain cast of an out-of-range double
// is undefined.
template <class T>
T TruncateSaturated(double v) {
    if (std::isnan(v)) return 0;
    const double t = std::trunc(v);
    if (t <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    // The 64-bit maximum becomes 2^63 as a double, one above the real limit, so >= keeps that
    // value away from the cast.
    if (t >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(t);
}

constexpr double kDeltaCap = 2147483647.0;

} // namespace

double NowUtil::DeviceNowF() { return engine::Clock::NowUnix(); }
int64_t NowUtil::DeviceNow() { return TruncateSaturated<int64_t>(DeviceNowF()); }

void NowUtil::Adjust(int64_t serverNow) {
    // Device time 1000.7 against server time 990 stores 10, after which NowF gives 990.7: the
    // device's fraction stays in the corrected time.
    _deltaUnixTime = TruncateSaturated<int>(DeviceNowF() - static_cast<double>(serverNow));
}

double NowUtil::NowF() { return DeviceNowF() - _deltaUnixTime; }
int64_t NowUtil::Now() { return TruncateSaturated<int64_t>(NowF()); }

double NowUtil::DeltaF(double endTime) { return std::min(endTime - NowF(), kDeltaCap); }
double NowUtil::DeltaF(const DateTime& endTime) { return DeltaF(ConvertToUnixTimeF(endTime)); }
// With 9.3 seconds left this gives 9; less than a second either side of endTime it gives 0.
int NowUtil::Delta(int64_t endTime) { return TruncateSaturated<int>(DeltaF(endTime)); }
int NowUtil::Delta(const DateTime& endTime) { return TruncateSaturated<int>(DeltaF(endTime)); }

double NowUtil::ConvertToUnixTimeF(const DateTime& dt) {
    return dt.ToUniversalTime().Seconds() - UNIX_EPOCH.Seconds();
}
int64_t NowUtil::ConvertToUnixTime(const DateTime& dt) { return TruncateSaturated<int64_t>(ConvertToUnixTimeF(dt)); }

DateTime NowUtil::ConvertToDateTime(int64_t unixTime) {
    return UNIX_EPOCH.AddSeconds(static_cast<double>(unixTime)).ToLocalTime();
}

int NowUtil::DeltaUnixTime() { return _deltaUnixTime; }
void NowUtil::ResetStatics() { _deltaUnixTime = 0; }

} // namespace Vantor::VTUL::Utils
