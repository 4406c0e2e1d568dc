/*
 * Describes a day 0 event whose name carries the overall session count and the level. Both are
 * fixed at construction, so the name stays the same however late it is built.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "framework/analytics/Sessions/SessionCounter.h"
#include "framework/analytics/EventLog/ILogEvent.h"
#include "framework/analytics/EventLog/SendDay.h"
#include "framework/analytics/LogEvents/LogEventText.h"

namespace Assets::MainGame::LogEvents {

// The reward roulette was shown (no flow of the game sends it).
class Log0020DisplayRoulette final : public TQUL::Scripts::Log::EventLog::ILogEvent {
public:
    using SendDay = TQUL::Scripts::Log::EventLog::SendDay;
    using EventLogRepeatState = TQUL::Scripts::Log::EventLog::EventLogRepeatState;
    using Parameter = sdk::analytics::Parameter;

    // The counter is read once and no reference to it is kept, so it need not outlive this object.
    Log0020DisplayRoulette(const TQUL::Util::Sessions::SessionCounter& sessionCounter, int level)
        : _allSessionCount(sessionCounter.AllSessionCount()), _level(level) {}

    SendDay SendTiming() const { return SendDay::Day0; }

    EventLogRepeatState SameLogRepeatState() const override { return EventLogRepeatState::Once; }
    bool UseDayPrefix() const override { return true; }
    bool CanSend() const override { return true; }
    std::string GenerateEventName() const override {
        // Levels 1 to 3 have their own number; any other level gets none. With session count 5,
        // level 2 gives "P05_0050_Lv2_displayRoulette_test" and level 4 gives
        // "P05_Lv4_displayRoulette_test".
        const char* levelTag = _level == 1 ? "0020_" : _level == 2 ? "0050_" : _level == 3 ? "0080_" : "";
        return "P" + TwoDigits(_allSessionCount) + "_" + levelTag + "Lv" + std::to_string(_level) +
               "_displayRoulette_test";
    }
    std::optional<std::vector<Parameter>> GetParameters() const override { return std::nullopt; }

private:
    int _allSessionCount;
    int _level;
};

} // namespace Assets::MainGame::LogEvents
