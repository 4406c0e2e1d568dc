/*
 * Describes the first-play event, whose name depends on the timing passed to the constructor. One
 * instance stands for one timing, so logging both periods takes two instances.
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

// The player starts play from the title; sent under Day0 and again under Day1To7.
class Log0010FirstTapLv final : public TQUL::Scripts::Log::EventLog::ILogEvent {
public:
    using SendDay = TQUL::Scripts::Log::EventLog::SendDay;
    using EventLogRepeatState = TQUL::Scripts::Log::EventLog::EventLogRepeatState;
    using Parameter = sdk::analytics::Parameter;

    explicit Log0010FirstTapLv(SendDay timing) : _timing(timing) {}

    SendDay SendTiming() const { return _timing; }

    EventLogRepeatState SameLogRepeatState() const override { return EventLogRepeatState::Once; }
    bool UseDayPrefix() const override { return true; }
    bool CanSend() const override { return true; }
    // The number in front differs per timing, which keeps the names distinct: sent names are
    // compared as whole text, so a recorded "0040_1stPlay" does not block "0500_1stPlay".
    std::string GenerateEventName() const override {
        switch (_timing) {
            case SendDay::Day0: return "0040_1stPlay";
            case SendDay::Day1To7: return "0500_1stPlay";
            case SendDay::Always: return "0000_1stPlay";
        }
        // Reached only by a value that matches none of the cases above, such as a number cast to
        // SendDay.
        throw std::invalid_argument("timing: no such SendDay (" + std::to_string(static_cast<int>(_timing)) + ")");
    }
    std::optional<std::vector<Parameter>> GetParameters() const override { return std::nullopt; }

private:
    SendDay _timing;
};

} // namespace Assets::MainGame::LogEvents
