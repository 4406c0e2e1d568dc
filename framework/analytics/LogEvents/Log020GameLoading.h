/*
 * Describes a day 0 loading event with the percentage as part of its name. Because each percentage
 * makes a different name, Once applies to each step separately and not to the loading as a whole.
 */
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include "framework/analytics/EventLog/ILogEvent.h"
#include "framework/analytics/EventLog/SendDay.h"
#include "framework/analytics/LogEvents/LogEventText.h"

namespace Assets::MainGame::LogEvents {

// Progress of the main scene's start-up: 0, 25, 50, 75 and 100 percent.
class Log020GameLoading final : public TQUL::Scripts::Log::EventLog::ILogEvent {
public:
    using SendDay = TQUL::Scripts::Log::EventLog::SendDay;
    using EventLogRepeatState = TQUL::Scripts::Log::EventLog::EventLogRepeatState;
    using Parameter = sdk::analytics::Parameter;

    // A percent outside 0-100 is refused when the name is built (std::invalid_argument).
    explicit Log020GameLoading(int percent) : _percent(percent) {}

    SendDay SendTiming() const { return SendDay::Day0; }

    EventLogRepeatState SameLogRepeatState() const override { return EventLogRepeatState::Once; }
    bool UseDayPrefix() const override { return true; }
    bool CanSend() const override { return true; }
    // Any whole number from 0 to 100 is accepted, not just the five steps: 25 gives
    // "0020_GameLoading_25". CanSend does not look at the percentage, so 101 passes there and
    // throws here.
    std::string GenerateEventName() const override {
        if (_percent < 0 || _percent > 100)
            throw std::invalid_argument("percent must be 0-100, was " + std::to_string(_percent));
        return "0020_GameLoading_" + std::to_string(_percent);
    }
    std::optional<std::vector<Parameter>> GetParameters() const override { return std::nullopt; }

private:
    int _percent;
};

} // namespace Assets::MainGame::LogEvents
