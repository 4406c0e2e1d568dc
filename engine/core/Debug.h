#pragma once
#include <exception>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The debug logger. SetEnabled(false) drops info lines (the game switches it off after
// start-up unless asked to keep it); warnings and errors are always written.
class Debug {
public:
    static void Log(const std::string& msg);
    static void LogWarning(const std::string& msg);
    static void LogError(const std::string& msg);
    static void LogException(const std::exception_ptr& e, const std::string& context = {});
    static void Write(LogLevel level, const std::string& msg);
    static void SetEnabled(bool enabled);
    static bool Enabled();
    // Where lines go (default: stderr). Returns the previous sink.
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static Sink SetSink(Sink sink);
    static std::string Describe(const std::exception_ptr& e);
};

} // namespace engine
