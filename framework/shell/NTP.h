#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include "engine/core/Behaviour.h"
#include "engine/net/Http.h"
#include "engine/routine/Routine.h"
#include "utils/time/DateTime.h"

namespace TQUL::Utils {

// Asks the network time service for the current UNIX time. The service answers a GET with the
// time in seconds as plain text, optionally with a fraction ("1700000000.75").
//
// The address is NTP_URL; a component's Awake fills it from the setting "time_url" when nothing
// has been assigned. An empty address means no service is configured: the request fails at once,
// without touching the network. Requests always carry the time-outs "time_connect_timeout_ms"
// and "time_total_timeout_ms" (3000 / 5000 ms by default, at most 10 / 30 s) so start-up never
// hangs on a dead endpoint: a silent server costs the start the total time-out, then the device
// clock stands in.
class NTP : public engine::Behaviour {
public:
    static inline std::string NTP_URL;

    using TimestampCallback = std::function<void(std::optional<int64_t>)>;
    using DateTimeCallback = std::function<void(std::optional<DateTime>)>;

    void Awake() override;

    // The service's time advanced by the whole device-clock seconds the request took, or none
    // when there was no usable answer. Runs on this behaviour; the callback comes in a later
    // frame (at once when no address is configured).
    void GetTimestamp(TimestampCallback callback);
    // The same as a local date-time.
    void GetTimestamp(DateTimeCallback callback);

    // One request: callback(the reply's whole seconds), or callback(0) when the request failed,
    // the server answered with an error status, or the reply is not a number. Stopping the
    // routine (its behaviour destroyed) cancels the request and the callback never comes.
    engine::Routine Get(std::function<void(int64_t)> callback);

    // UNIX time of dt in whole seconds: a Local value is taken back to UTC with the device's own
    // offset, a UTC one as it is. So NTP::ToUnixTime(DateTime::Now()) is the true UNIX time on
    // any device, and the difference of two readings is exact.
    static int64_t ToUnixTime(const DateTime& dt);
    // The local date-time of a UNIX time.
    static DateTime FromUnixTime(int64_t unixTime);
    // The UTC date-time of a UNIX time (clamped to years 1..9999; never fails).
    static DateTime GetDateTimeFromUnixTime(int64_t unixTimeStamp);

    // The reply's seconds: the text before the first "." (all of it when there is none), with
    // surrounding spaces, tabs and line breaks ignored, must be decimal digits only and fit in
    // 64 bits. Anything else is none.
    static std::optional<int64_t> ParseReply(std::string_view body);
    // The reply's seconds when they can be believed against the device's UNIX time: parsed as
    // above, from 2020 on and at most ten years ahead of the device. Otherwise none, with the
    // warning that says why in `why`.
    static std::optional<int64_t> AcceptReply(std::string_view body, int64_t deviceUnixTime, std::string& why);
    // The time-outs from the settings, inside their ranges (a refused value gives the default).
    static engine::HttpOptions RequestOptions();

    // Forgets the address (tests).
    static void ResetStatics();
};

} // namespace TQUL::Utils
