/*
 * Describes one fixed event, "0030_HomeDisplay", for day 0, marked Once and with the day prefix.
 * The class holds no state, so every instance gives the same answers, and CanSend sets no
 * condition of its own.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "framework/analytics/EventLog/ILogEvent.h"
#include "framework/analytics/EventLog/SendDay.h"

namespace Assets::MainGame::LogEvents {

// The title is showing at the end of the scene controller's initialisation.
class Log0000HomeDisplay final : public TQUL::Scripts::Log::EventLog::ILogEvent {
public:
    TQUL::Scripts::Log::EventLog::SendDay SendTiming() const { return TQUL::Scripts::Log::EventLog::SendDay::Day0; }

    TQUL::Scripts::Log::EventLog::EventLogRepeatState SameLogRepeatState() const override {
        return TQUL::Scripts::Log::EventLog::EventLogRepeatState::Once;
    }
    bool UseDayPrefix() const override { return true; }
    bool CanSend() const override { return true; }
    std::string GenerateEventName() const override { return "0030_HomeDisplay"; }
    // nullopt means that the event has no parameters; its name is the whole message.
    std::optional<std::vector<sdk::analytics::Parameter>> GetParameters() const override { return std::nullopt; }
};

} // namespace Assets::MainGame::LogEvents
