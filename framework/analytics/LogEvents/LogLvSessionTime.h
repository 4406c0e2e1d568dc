/*
 * Describes a repeatable event that reports a level's play time without a day prefix. The level
 * goes into the name and the time into a parameter, so all times for level 3 share the name
 * "Lv3_SessionTime_test".
 */
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "framework/analytics/EventLog/ILogEvent.h"
#include "framework/analytics/EventLog/SendDay.h"
#include "framework/analytics/LogEvents/LogEventText.h"

namespace Assets::MainGame::LogEvents {

// Play time at a level (no flow of the game sends it).
class LogLvSessionTime final : public TQUL::Scripts::Log::EventLog::ILogEvent {
public:
    using SendDay = TQUL::Scripts::Log::EventLog::SendDay;
    using EventLogRepeatState = TQUL::Scripts::Log::EventLog::EventLogRepeatState;
    using Parameter = sdk::analytics::Parameter;

    LogLvSessionTime(int level, float seconds) : _level(level), _seconds(seconds) {}

    SendDay SendTiming() const { return SendDay::Always; }

    EventLogRepeatState SameLogRepeatState() const override { return EventLogRepeatState::Every; }
    bool UseDayPrefix() const override { return false; }
    bool CanSend() const override { return true; }
    std::string GenerateEventName() const override { return "Lv" + std::to_string(_level) + "_SessionTime_test"; }
    std::optional<std::vector<Parameter>> GetParameters() const override {
        // The fraction is kept, unlike the TIME event of LogTemplate, which rounds down to whole
        // seconds.
        return std::vector<Parameter>{Parameter("Seconds", static_cast<double>(_seconds))};
    }

private:
    int _level;
    float _seconds;
};

} // namespace Assets::MainGame::LogEvents
