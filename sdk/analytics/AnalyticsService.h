#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include "sdk/analytics/DependencyStatus.h"
#include "sdk/analytics/Parameter.h"

namespace sdk::analytics {

// The analytics service the game reports to. It keeps everything on the device: each logged
// event becomes one JSON line appended to "analytics.jsonl" in the data folder,
//
//   {"name":...,"params":{...},"user_id":...|null,"user_properties":{...},"session":<id>,"time":<unix s>}
//
// written and flushed at once, so a crash loses nothing already logged. "session" is the UNIX
// second at which the session began; a new one begins when more than the session time-out has
// passed since the previous event. "time" comes from engine::Clock.
//
// Like a hosted service it needs no set-up to accept calls (the first call initialises it), it
// reports readiness asynchronously, and it never throws at the caller: when the folder cannot be
// written it says so once through the message sink and drops events until a write works again.
// All calls belong on the main thread.
class AnalyticsService {
public:
    using ReadinessCallback = std::function<void(DependencyStatus)>;
    using MessageSink = std::function<void(const std::string&)>;

    static constexpr const char* FileName = "analytics.jsonl";
    // The standard user property for how the player signed up.
    static constexpr const char* UserPropertySignUpMethod = "sign_up_method";
    static constexpr int64_t DefaultSessionTimeoutMilliseconds = 30LL * 60 * 1000;

    // Starts the service and its first session. Further calls do nothing.
    static void Initialize();
    static bool IsInitialized();

    // Checks (and would repair) what the service needs. The result is delivered on the main
    // thread at the start of the next frame (engine::MainThread), never inside this call.
    static void CheckAndFixDependenciesAsync(ReadinessCallback onDone);

    // On by default. While off, events are dropped and nothing is written.
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool AnalyticsCollectionEnabled();

    // An empty id clears it (written as null).
    static void SetUserId(const std::string& userId);
    static const std::string& UserId();
    // An empty value removes the property.
    static void SetUserProperty(const std::string& name, const std::string& value);
    static std::string GetUserProperty(const std::string& name);

    // Idle time after which the next event starts a new session; negative values count as 0.
    static void SetSessionTimeoutDuration(int64_t milliseconds);
    static int64_t SessionTimeoutDuration();
    static int64_t SessionId();

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const Parameter& parameter);
    static void LogEvent(const std::string& name, std::span<const Parameter> parameters);

    // Where the events go (empty until the data folder is known).
    static std::string LogFilePath();

    // Where the service's own problems are reported; an empty function restores stderr.
    static void SetMessageSink(MessageSink sink);

    // What the following readiness checks report (default Available): for tests and for trying
    // the game's handling of a service that cannot start.
    static void SimulateDependencyStatus(DependencyStatus status);

    // Back to a fresh, uninitialised service; reports still in flight are dropped.
    static void ResetStatics();
};

} // namespace sdk::analytics
