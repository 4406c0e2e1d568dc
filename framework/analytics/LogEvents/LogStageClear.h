/*
 * Describes the clearing of one stage in one send period. Stage and timing are both fixed at
 * construction and together choose the name, so each stage can be recorded once per period.
 * CanSend limits the stages, while GenerateEventName builds a name without checking that range.
 */
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include "framework/analytics/EventLog/EventLogger.h"
#include "framework/analytics/EventLog/ILogEvent.h"
#include "framework/analytics/EventLog/SendDay.h"
#include "framework/analytics/LogEvents/LogEventText.h"

namespace Assets::MainGame::LogEvents {

// The stage is won; sent under Day0 and again under Day1To7.
class LogStageClear final : public TQUL::Scripts::Log::EventLog::ILogEvent {
public:
    using SendDay = TQUL::Scripts::Log::EventLog::SendDay;
    using EventLogRepeatState = TQUL::Scripts::Log::EventLog::EventLogRepeatState;
    using Parameter = sdk::analytics::Parameter;

    // Takes the stage explicitly; the other constructor passes the current stage through here,
    // read at the moment of construction.
    LogStageClear(int n, SendDay timing) : _stageId(n), _timing(timing) {}
    // For the player's current stage.
    explicit LogStageClear(SendDay timing) : LogStageClear(TQUL::Scripts::Log::EventLog::EventLogger::StageNumber(), timing) {}

    SendDay SendTiming() const { return _timing; }

    EventLogRepeatState SameLogRepeatState() const override { return EventLogRepeatState::Once; }
    bool UseDayPrefix() const override { return true; }
    // Stages 1 to 30 only.
    bool CanSend() const override { return _stageId >= 1 && _stageId <= MaxLoggedStage; }
    // Stage 7 gives "0325_StageClear_7" for Day0 and "0511_StageClear_7" for Day1To7. The
    // differing numbers keep the second send from matching the first in the exact comparison of
    // sent names.
    std::string GenerateEventName() const override {
        switch (_timing) {
            case SendDay::Day0: return "0325_StageClear_" + std::to_string(_stageId);
            case SendDay::Day1To7: return "0511_StageClear_" + std::to_string(_stageId);
            case SendDay::Always: return "";
        }
        throw std::invalid_argument("timing: no such SendDay (" + std::to_string(static_cast<int>(_timing)) + ")");
    }
    std::optional<std::vector<Parameter>> GetParameters() const override { return std::nullopt; }

private:
    int _stageId;
    SendDay _timing;
};

} // namespace Assets::MainGame::LogEvents
