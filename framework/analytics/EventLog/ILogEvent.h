#pragma once
#include <optional>
#include <string>
#include <vector>
#include "framework/analytics/EventLog/EventLogRepeatState.h"
#include "sdk/analytics/Parameter.h"

namespace TQUL::Scripts::Log::EventLog {

// A game event: a small immutable value made at the send site and handed to EventLogger::SendLog.
// Each game event class also has SendTiming() (a SendDay), which the send site passes along.
class ILogEvent {
public:
    virtual ~ILogEvent() = default;

    virtual EventLogRepeatState SameLogRepeatState() const = 0;
    // Whether the day tag goes in front of the name.
    virtual bool UseDayPrefix() const = 0;
    // The event's own filter (e.g. stage number within range).
    virtual bool CanSend() const = 0;
    // The name without the day tag.
    virtual std::string GenerateEventName() const = 0;
    // The event's parameters, or none.
    virtual std::optional<std::vector<sdk::analytics::Parameter>> GetParameters() const = 0;
};

} // namespace TQUL::Scripts::Log::EventLog
