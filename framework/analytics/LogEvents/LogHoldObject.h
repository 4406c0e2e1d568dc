/*
 * Describes a day 0 event for holding an object at one stage. The stage number is part of the
 * name, so Once applies per stage: stage 7 gives "0321_1stObjectHold_7", and stage 8 has an event
 * of its own.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "framework/analytics/EventLog/EventLogger.h"
#include "framework/analytics/EventLog/ILogEvent.h"
#include "framework/analytics/EventLog/SendDay.h"
#include "framework/analytics/LogEvents/LogEventText.h"

namespace Assets::MainGame::LogEvents {

// A touch began on a cheat object.
class LogHoldObject final : public TQUL::Scripts::Log::EventLog::ILogEvent {
public:
    using SendDay = TQUL::Scripts::Log::EventLog::SendDay;
    using EventLogRepeatState = TQUL::Scripts::Log::EventLog::EventLogRepeatState;
    using Parameter = sdk::analytics::Parameter;

    // Without n: the player's current stage.
    explicit LogHoldObject(int n = TQUL::Scripts::Log::EventLog::EventLogger::StageNumber()) : _stageId(n) {}

    SendDay SendTiming() const { return SendDay::Day0; }

    EventLogRepeatState SameLogRepeatState() const override { return EventLogRepeatState::Once; }
    bool UseDayPrefix() const override { return true; }
    // Stages up to 30 only.
    bool CanSend() const override { return _stageId <= MaxLoggedStage; }
    std::string GenerateEventName() const override { return "0321_1stObjectHold_" + std::to_string(_stageId); }
    std::optional<std::vector<Parameter>> GetParameters() const override { return std::nullopt; }

private:
    // Fixed at construction. The default argument is evaluated at each call that leaves n out, so
    // it takes the stage of that moment.
    int _stageId;
};

} // namespace Assets::MainGame::LogEvents
