#pragma once

namespace TQUL::Scripts::Log::EventLog {

enum class EventLogRepeatState : int {
    Once = 0,  // an exact event name goes out at most once per installation
    Every = 1, // sent each time
};

} // namespace TQUL::Scripts::Log::EventLog
