#include "framework/shell/NTP.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include "engine/core/Debug.h"
#include "engine/routine/Wait.h"
#include "framework/config/Settings.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&TQUL::Utils::NTP::ResetStatics), true);
} // namespace

namespace TQUL::Utils {

namespace {

// A reply outside these is no time at all (a server's placeholder, an overflowed counter): the
// device clock serves better. Ahead is generous, since a device clock reset to its factory date
// is one reason to ask the network.
constexpr int64_t kEarliestReply = 1577836800;             // 2020-01-01 00:00:00 UTC
constexpr int64_t kLatestAheadOfDevice = 10 * 366 * 86400; // ten years

int64_t TruncateSeconds(double s) {
    // DateTime keeps s inside years 1..9999, so the cast is defined.
    return static_cast<int64_t>(std::trunc(s));
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Cancels a request still in flight when the routine waiting for it goes away.
class CancelOnExit {
public:
    explicit CancelOnExit(std::shared_ptr<engine::HttpRequest> request) : _request(std::move(request)) {}
    CancelOnExit(const CancelOnExit&) = delete;
    CancelOnExit& operator=(const CancelOnExit&) = delete;
    ~CancelOnExit() {
        if (_request && !_request->IsDone()) _request->Cancel();
    }

private:
    std::shared_ptr<engine::HttpRequest> _request;
};

} // namespace

void NTP::Awake() {
    if (NTP_URL.empty()) NTP_URL = TQUL::Config::Settings::GetString("time_url");
}

void NTP::GetTimestamp(TimestampCallback callback) {
    const int64_t before = ToUnixTime(DateTime::Now());
    StartCoroutine(Get([callback = std::move(callback), before](int64_t reply) {
        if (!callback) return;
        if (reply == 0) {
            callback(std::nullopt);
            return;
        }
        const int64_t after = ToUnixTime(DateTime::Now());
        callback(SaturatingAdd(reply, after - before));
    }));
}

void NTP::GetTimestamp(DateTimeCallback callback) {
    GetTimestamp(TimestampCallback([callback = std::move(callback)](std::optional<int64_t> t) {
        if (!callback) return;
        if (!t) {
            callback(std::nullopt);
            return;
        }
        callback(GetDateTimeFromUnixTime(*t).ToLocalTime());
    }));
}

engine::Routine NTP::Get(std::function<void(int64_t)> callback) {
    const std::string url = NTP_URL;
    if (url.empty()) {
        engine::Debug::LogWarning("NTP: no time service address is configured");
        if (callback) callback(0);
        co_return;
    }
    const std::shared_ptr<engine::HttpRequest> request = engine::Http::Get(url, RequestOptions());
    const CancelOnExit guard(request);
    // The awaiter is built outside the co_await: GCC 12 destroys a lambda temporary of a co_await
    // operand twice, which would drop a captured shared_ptr's reference twice. The frame keeps
    // the request alive meanwhile, so the condition only peeks at it.
    const engine::HttpRequest* pending = request.get();
    auto done = engine::Wait::Until([pending] { return pending->IsDone(); });
    co_await done;

    const engine::HttpResult& r = request->Result();
    int64_t value = 0;
    if (!r.ok) {
        engine::Debug::LogWarning("NTP: time request failed: " + r.error);
    } else if (!r.Succeeded()) {
        engine::Debug::LogWarning("NTP: time service answered status " + std::to_string(r.status));
    } else {
        std::string why;
        if (auto accepted = AcceptReply(r.body, ToUnixTime(DateTime::Now()), why)) value = *accepted;
        else engine::Debug::LogWarning(why);
    }
    if (callback) callback(value);
}

int64_t NTP::ToUnixTime(const DateTime& dt) { return TruncateSeconds(dt.ToUniversalTime().Seconds()); }

DateTime NTP::FromUnixTime(int64_t unixTime) { return GetDateTimeFromUnixTime(unixTime).ToLocalTime(); }

DateTime NTP::GetDateTimeFromUnixTime(int64_t unixTimeStamp) {
    return DateTime(static_cast<double>(unixTimeStamp), DateTimeKind::Utc);
}

std::optional<int64_t> NTP::ParseReply(std::string_view body) {
    std::string_view s = body.substr(0, body.find('.'));
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<int64_t> NTP::AcceptReply(std::string_view body, int64_t deviceUnixTime, std::string& why) {
    const std::optional<int64_t> parsed = ParseReply(body);
    if (!parsed) {
        why = "NTP: time service reply is not a number";
        return std::nullopt;
    }
    if (*parsed < kEarliestReply || *parsed > SaturatingAdd(deviceUnixTime, kLatestAheadOfDevice)) {
        why = "NTP: time service reply " + std::to_string(*parsed) +
              " is before 2020 or more than ten years past this device's clock; not used";
        return std::nullopt;
    }
    return parsed;
}

engine::HttpOptions NTP::RequestOptions() {
    engine::HttpOptions o;
    // Their ranges keep both above zero (curl's "for ever") and short enough that a silent
    // server holds the start up for seconds, not for ever.
    o.connectTimeoutMs = static_cast<long>(TQUL::Config::Settings::GetWhole("time_connect_timeout_ms"));
    o.totalTimeoutMs = static_cast<long>(TQUL::Config::Settings::GetWhole("time_total_timeout_ms"));
    o.maxBodyBytes = 4096; // a number, not a page
    return o;
}

void NTP::ResetStatics() { NTP_URL.clear(); }

} // namespace TQUL::Utils
