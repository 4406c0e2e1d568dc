#pragma once
#include <concepts>
#include <cstdint>
#include "utils/time/DateTime.h"

namespace Vantor::VTUL::Utils {

// The device clock, optionally corrected to a server's clock. Adjust() records how far the
// device runs ahead of the server (whole seconds); the Now/Delta family then answers in server
// time. Every reading goes through engine::Clock.
class NowUtil {
public:
    static inline const TQUL::Utils::DateTime UNIX_EPOCH{0.0, TQUL::Utils::DateTimeKind::Utc};

    // Seconds since UNIX_EPOCH of the device's UTC clock, with fraction.
    static double DeviceNowF();
    static int64_t DeviceNow();

    // Remembers device time minus serverNow, truncated to whole seconds (saturated to 32 bits,
    // so an absurd server value cannot overflow).
    static void Adjust(int64_t serverNow);
    // Device time minus the remembered difference.
    static double NowF();
    static int64_t Now();

    // Seconds until endTime (negative once past), capped at 2147483647 so the int forms fit.
    static double DeltaF(double endTime);
    template <std::integral I>
    static double DeltaF(I endTime) {
        return DeltaF(static_cast<double>(endTime));
    }
    static double DeltaF(const TQUL::Utils::DateTime& endTime);
    // DeltaF truncated; saturated at the bottom of the int range for times long past.
    static int Delta(int64_t endTime);
    static int Delta(const TQUL::Utils::DateTime& endTime);

    // Seconds from UNIX_EPOCH to dt, dt converted to universal time first (a Local value by the
    // device's offset), so ConvertToUnixTime(ConvertToDateTime(t)) == t.
    static double ConvertToUnixTimeF(const TQUL::Utils::DateTime& dt);
    static int64_t ConvertToUnixTime(const TQUL::Utils::DateTime& dt);
    // UNIX_EPOCH + unixTime seconds, as local time.
    static TQUL::Utils::DateTime ConvertToDateTime(int64_t unixTime);

    static int DeltaUnixTime();
    // Forgets the server difference (tests, fresh start).
    static void ResetStatics();

private:
    static int _deltaUnixTime;
};

} // namespace Vantor::VTUL::Utils
