/*
 * Funnels every log line through Write; the other logging calls only pick a level and build the
 * text. Write filters, then hands the line to the installed sink, or prints it to stderr while the
 * sink is empty. SetSink takes the same mutex, so a sink is not swapped in the middle of a line.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
bool g_enabled = true;
std::mutex g_mutex;
// Built on first use, so a log call made during static initialisation still finds a constructed
// sink.
Debug::Sink& SinkRef() {
    static Debug::Sink sink;
    return sink;
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
} // namespace

void Debug::Write(LogLevel level, const std::string& msg) {
    // Off mutes the chatter only: a warning or an error must reach someone in every run.
    if (!g_enabled && level == LogLevel::Info) return;
    // Held while the sink runs and not recursive, so a sink must not call Write or SetSink.
    std::lock_guard lock(g_mutex);
    if (SinkRef()) {
        SinkRef()(level, msg);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), msg.c_str());
}

void Debug::Log(const std::string& msg) { Write(LogLevel::Info, msg); }
void Debug::LogWarning(const std::string& msg) { Write(LogLevel::Warning, msg); }
void Debug::LogError(const std::string& msg) { Write(LogLevel::Error, msg); }

std::string Debug::Describe(const std::exception_ptr& e) {
    // Rethrowing a null pointer is undefined, so it is answered first.
    if (!e) return "(no exception)";
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

void Debug::LogException(const std::exception_ptr& e, const std::string& context) {
    Write(LogLevel::Error, (context.empty() ? "" : context + ": ") + Describe(e));
}

void Debug::SetEnabled(bool enabled) { g_enabled = enabled; }
bool Debug::Enabled() { return g_enabled; }

Debug::Sink Debug::SetSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    auto prev = std::move(SinkRef());
    SinkRef() = std::move(sink);
    return prev;
}

} // namespace engine
