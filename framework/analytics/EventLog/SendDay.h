#pragma once

namespace TQUL::Scripts::Log::EventLog {

// The play days an event is wanted on (play day 0 is the calendar day of the first launch).
enum class SendDay : int {
    Day0 = 0,    // play day 0 only
    Day1To7 = 1, // play days 1 to 7
    Always = 2,  // any play day
};

} // namespace TQUL::Scripts::Log::EventLog
