/*
 * Describes a day 0 event for one answer at one stage. The result chooses the name and the stage
 * number ends it, so a right and a wrong answer at the same stage are two separate Once events.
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

// An answer button was pressed; correct when it was the paper's answer.
class LogCorrect final : public TQUL::Scripts::Log::EventLog::ILogEvent {
public:
    using SendDay = TQUL::Scripts::Log::EventLog::SendDay;
    using EventLogRepeatState = TQUL::Scripts::Log::EventLog::EventLogRepeatState;
    using Parameter = sdk::analytics::Parameter;

    // The stage is fixed here; if the player moves on before the name is built, the event still
    // belongs to the stage passed in.
    LogCorrect(bool correct, int n) : _correct(correct), _stageId(n) {}
    // For the player's current stage.
    explicit LogCorrect(bool correct) : LogCorrect(correct, TQUL::Scripts::Log::EventLog::EventLogger::StageNumber()) {}

    SendDay SendTiming() const { return SendDay::Day0; }

    EventLogRepeatState SameLogRepeatState() const override { return EventLogRepeatState::Once; }
    bool UseDayPrefix() const override { return true; }
    // Stages up to 30 only.
    bool CanSend() const override { return _stageId <= MaxLoggedStage; }
    // Stage 12 gives "0322_AnswerCorrect_12" or "0323_AnswerIncorrect_12". The stage limit is not
    // checked here but in CanSend.
    std::string GenerateEventName() const override {
        return (_correct ? "0322_AnswerCorrect_" : "0323_AnswerIncorrect_") + std::to_string(_stageId);
    }
    std::optional<std::vector<Parameter>> GetParameters() const override { return std::nullopt; }

private:
    bool _correct;
    int _stageId;
};

} // namespace Assets::MainGame::LogEvents
