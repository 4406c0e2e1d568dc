#pragma once
#include <cstdint>
#include <optional>

namespace TQUL::Scripts::Log::EventLog {

// The player's play day: local calendar days from the first launch to now (0 on the first day,
// negative when the device clock shows a date before it). Computed once, at construction; the
// first reader of an installation stores the first-launch moment under "EL_AwakeTime".
//
// The stored text is the decimal form of a 64-bit binary date: bit 63 set and bit 62 clear mark a
// local time, bits 0-61 hold the moment in UTC as 100-ns ticks since 0001-01-01 00:00:00 (a
// negative count wrapped by adding 2^62). Local times are rebuilt with the current zone offset.
class PlayDayReader {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = TicksPerSecond * 86400;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000; // 1970-01-01 00:00:00
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;    // 9999-12-31 23:59:59.9999999

    PlayDayReader();

    int PlayDayCount() const { return _playDayCount; }

    // The binary local-time form of a moment given in UNIX seconds.
    static int64_t ToBinary(double unixSeconds);
    // The local wall-clock reading (seconds since 1970-01-01 of the local zone) of a binary date,
    // or none when the value is no valid moment.
    static std::optional<double> FromBinary(int64_t binary);

private:
    int _playDayCount = 0;
};

} // namespace TQUL::Scripts::Log::EventLog
