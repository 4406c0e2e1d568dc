#pragma once

namespace TQUL::Scripts::Log::EventLog {

// Preference-store keys of the event logger.
struct EventLogPrefsKey {
    // The moment of the first logger construction, as the decimal text of its binary date form.
    static constexpr const char* FirstAwakeTime = "EL_AwakeTime";
    // The names already sent, as JSON text.
    static constexpr const char* SentLogData = "EL_SentLogs";
};

} // namespace TQUL::Scripts::Log::EventLog
