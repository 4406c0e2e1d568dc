/*
 * Turns each logged event into one JSON line and appends it to a file in the data folder, keeping
 * user, session and stream in one process-wide state. The LogEvent overloads all end in Write,
 * which initialises on demand, drops the event if collection is off, moves the session on, builds
 * the line and only then opens the file. A failed open or write loses that event but leaves the
 * service usable, since the next event tries the file again. Setters initialise the service too,
 * while plain getters just read the state.
 */
#include "sdk/analytics/AnalyticsService.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&sdk::analytics::AnalyticsService::ResetStatics), true);
} // namespace

namespace sdk::analytics {
namespace {

struct State {
    bool initialized = false;
    bool collectionEnabled = true;
    std::string userId;
    std::map<std::string, std::string> userProperties;
    int64_t sessionTimeoutMs = AnalyticsService::DefaultSessionTimeoutMilliseconds;
    int64_t sessionId = 0;
    // UNIX seconds, whereas the time-out is in milliseconds, so comparing them needs a factor of
    // 1000.
    double lastActivity = 0.0;
    DependencyStatus simulatedStatus = DependencyStatus::Available;

    // The path the stream is open on, empty after a failed open or write. Comparing it with the
    // wanted path shows when the data folder has changed.
    std::string openPath;
    std::ofstream file;
    bool failureReported = false;
};

State& S() {
    static State state;
    return state;
}

// Bumped by ResetStatics so a readiness report posted before the reset never arrives after it.
uint64_t g_generation = 0;

AnalyticsService::MessageSink& Sink() {
    static AnalyticsService::MessageSink sink;
    return sink;
}

void Report(const std::string& message) {
    if (Sink()) {
        Sink()(message);
        return;
    }
    engine::Debug::LogWarning(message);
}

// Reports the first failure of a streak only, so a read-only folder gives one line, not one per event.
void ReportFailure(const std::string& message) {
    State& s = S();
    if (s.failureReported) return;
    // Set before reporting, so a sink that logs an event itself cannot set off the same report
    // again.
    s.failureReported = true;
    Report(message);
}

void BeginSession(double now) {
    State& s = S();
    // With sessionId at 1000, a session starting at 1000.9 floors to 1000, which is not greater,
    // so it gets 1001. A clock that was set back is handled the same way, so ids keep rising until
    // a reset.
    auto id = static_cast<int64_t>(std::floor(now));
    // Two sessions in one second (a tiny time-out) still get distinct ids.
    s.sessionId = id > s.sessionId ? id : s.sessionId + 1;
    s.lastActivity = now;
}

void EnsureInitialized() {
    if (!S().initialized) AnalyticsService::Initialize();
}

// Opens (or keeps) the append stream for the current data folder; false when it cannot be used.
bool OpenFile() {
    State& s = S();
    const std::string dir = engine::Application::PersistentDataPath();
    if (dir.empty()) {
        ReportFailure("analytics: no data folder is set; events are dropped");
        return false;
    }
    const std::string path = (std::filesystem::path(dir) / AnalyticsService::FileName).string();
    if (s.file.is_open() && s.openPath == path) return true;
    s.file.close();
    // Closing a stream that was not open sets its fail bit, so the flags are cleared before it is
    // used again.
    s.file.clear();
    s.openPath.clear();
    std::error_code ec;
    // The error code keeps this from throwing. Its value is not looked at, because the open check
    // below catches a folder that cannot be used.
    std::filesystem::create_directories(dir, ec);
    s.file.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!s.file.is_open()) {
        s.file.clear();
        ReportFailure("analytics: cannot open " + path + " for appending (folder not writable?); events are dropped");
        return false;
    }
    s.openPath = path;
    return true;
}

void Write(const std::string& name, std::span<const Parameter> parameters) {
    EnsureInitialized();
    State& s = S();
    // Returning before the session code means that events dropped here neither extend a session
    // nor start one.
    if (!s.collectionEnabled) return;

    const double now = engine::Clock::NowUnix();
    // With the default of 1800000 ms, a gap of 1800 s stays in the session and 1801 s starts a new
    // one. A clock that went backwards gives a negative gap, which keeps the session.
    if ((now - s.lastActivity) * 1000.0 > static_cast<double>(s.sessionTimeoutMs)) BeginSession(now);
    s.lastActivity = now;

    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Assigning by key means that when a name occurs twice, the later value wins.
    for (const Parameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    nlohmann::ordered_json props = nlohmann::ordered_json::object();
    for (const auto& [k, v] : s.userProperties) props[k] = v;

    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["name"] = name;
    line["params"] = std::move(params);
    line["user_id"] = s.userId.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(s.userId);
    line["user_properties"] = std::move(props);
    line["session"] = s.sessionId;
    line["time"] = now;
    // Invalid UTF-8 in a name or value is replaced rather than thrown at the game.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

    if (!OpenFile()) return;
    s.file << text << '\n';
    // Flushing here makes a write error show in the stream state checked next, instead of
    // surfacing at some later event.
    s.file.flush();
    if (!s.file) {
        // Copied because openPath is cleared before the message is built.
        const std::string path = s.openPath;
        s.file.close();
        s.file.clear();
        s.openPath.clear();
        ReportFailure("analytics: writing to " + path + " failed; events are dropped");
        return;
    }
    // A successful write ends the streak, so the next failure is reported again.
    s.failureReported = false;
}

} // namespace

void AnalyticsService::Initialize() {
    State& s = S();
    if (s.initialized) return;
    s.initialized = true;
    BeginSession(engine::Clock::NowUnix());
}

bool AnalyticsService::IsInitialized() { return S().initialized; }

void AnalyticsService::CheckAndFixDependenciesAsync(ReadinessCallback onDone) {
    EnsureInitialized();
    // Read now and captured, so a status simulated after this call affects only later checks.
    const DependencyStatus status = S().simulatedStatus;
    const uint64_t generation = g_generation;
    // Posted, not called: a real check finishes later on another thread and is handed back to
    // the main thread, and callers must not come to rely on a synchronous answer.
    engine::MainThread::Post([onDone = std::move(onDone), status, generation] {
        if (generation != g_generation || !onDone) return;
        onDone(status);
    });
}

void AnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    EnsureInitialized();
    S().collectionEnabled = enabled;
}

bool AnalyticsService::AnalyticsCollectionEnabled() { return S().collectionEnabled; }

void AnalyticsService::SetUserId(const std::string& userId) {
    EnsureInitialized();
    S().userId = userId;
}

const std::string& AnalyticsService::UserId() { return S().userId; }

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    EnsureInitialized();
    if (value.empty())
        S().userProperties.erase(name);
    else
        S().userProperties[name] = value;
}

std::string AnalyticsService::GetUserProperty(const std::string& name) {
    auto& props = S().userProperties;
    auto it = props.find(name);
    return it == props.end() ? std::string() : it->second;
}

void AnalyticsService::SetSessionTimeoutDuration(int64_t milliseconds) {
    EnsureInitialized();
    S().sessionTimeoutMs = milliseconds < 0 ? 0 : milliseconds;
}

int64_t AnalyticsService::SessionTimeoutDuration() { return S().sessionTimeoutMs; }

int64_t AnalyticsService::SessionId() { return S().sessionId; }

void AnalyticsService::LogEvent(const std::string& name) { Write(name, {}); }

void AnalyticsService::LogEvent(const std::string& name, const Parameter& parameter) {
    // The span points at the caller's parameter, which is fine because Write finishes with it
    // before returning.
    Write(name, std::span<const Parameter>(&parameter, 1));
}

void AnalyticsService::LogEvent(const std::string& name, std::span<const Parameter> parameters) {
    Write(name, parameters);
}

std::string AnalyticsService::LogFilePath() {
    const std::string dir = engine::Application::PersistentDataPath();
    if (dir.empty()) return {};
    return (std::filesystem::path(dir) / FileName).string();
}

void AnalyticsService::SetMessageSink(MessageSink sink) { Sink() = std::move(sink); }

void AnalyticsService::SimulateDependencyStatus(DependencyStatus status) { S().simulatedStatus = status; }

void AnalyticsService::ResetStatics() {
    State& s = S();
    s.file.close();
    s = State{};
    Sink() = nullptr;
    // The counter lives outside State, so the assignment above does not set it back and callbacks
    // posted earlier no longer match it.
    ++g_generation;
}

} // namespace sdk::analytics
