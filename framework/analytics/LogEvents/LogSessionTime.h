/*
 * Describes a repeatable event that reports a play time without a day prefix. The time appears
 * twice, as text in the name and as a number in the "Seconds" parameter.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "framework/analytics/EventLog/ILogEvent.h"
#include "framework/analytics/EventLog/SendDay.h"
#include "framework/analytics/LogEvents/LogEventText.h"

namespace Assets::MainGame::LogEvents {

// Play time of a prototype session (no flow of the game sends it).
class LogSessionTime final : public TQUL::Scripts::Log::EventLog::ILogEvent {
public:
    using SendDay = TQUL::Scripts::Log::EventLog::SendDay;
    using EventLogRepeatState = TQUL::Scripts::Log::EventLog::EventLogRepeatState;
    using Parameter = sdk::analytics::Parameter;

    explicit LogSessionTime(float seconds) : _seconds(seconds) {}

    SendDay SendTiming() const { return SendDay::Always; }

    EventLogRepeatState SameLogRepeatState() const override { return EventLogRepeatState::Every; }
    bool UseDayPrefix() const override { return false; }
    bool CanSend() const override { return true; }
    // Different times give different names: 12.5 becomes "ProtoTest_PlayTime_12.5" and 3 becomes
    // "ProtoTest_PlayTime_3".
    std::string GenerateEventName() const override { return "ProtoTest_PlayTime_" + RealText(_seconds); }
    std::optional<std::vector<Parameter>> GetParameters() const override {
        return std::vector<Parameter>{Parameter("Seconds", static_cast<double>(_seconds))};
    }

private:
    float _seconds;
};

} // namespace Assets::MainGame::LogEvents
