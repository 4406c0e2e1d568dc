/*
 * Keeps the stored session counts beside the date of the last counted start, which SessionCounter
 * compares with today to continue or restart the day's count.
 */
#pragma once

namespace TQUL::Util::Sessions {

// Preference-store keys of the session counter.
struct PrefsKeys {
    static constexpr const char* AllSessionCount = "SC_Session";
    static constexpr const char* TodaySessionCount = "SC_DaySession";
    static constexpr const char* LastBootYear = "SC_lastYear";
    static constexpr const char* LastBootMonth = "SC_lastMonth";
    static constexpr const char* LastBootDay = "SC_lastDay";
};

} // namespace TQUL::Util::Sessions
