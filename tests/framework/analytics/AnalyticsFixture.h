/*
 * Gives the analytics tests a clean start and lets them see what was really sent. SetUp resets the
 * static state of the engine, preferences, service and log template, pins the clock to a UTC noon
 * and points the data path at a new folder. The service appends its events to analytics.jsonl
 * there, and the helpers read that file back. TearDown undoes the static setup before the base
 * class finishes.
 */
#pragma once
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/MainThread.h"
#include "engine/prefs/Prefs.h"
#include "framework/analytics/EventLog/EventLogger.h"
#include "framework/analytics/LogTemplate.h"
#include "sdk/analytics/AnalyticsService.h"
#include "support/EngineTest.h"
#include "engine/core/Statics.h"
#include "support/TempDir.h"

namespace analyticstest {

// 2024-01-10 12:00:00 UTC: midday, so whole-day steps never cross a date by accident.
constexpr double kNoon = 1704888000.0;
constexpr double kDay = 86400.0;

// A fresh store, service, clock and data folder for each test; what the service writes is read
// back from analytics.jsonl.
class AnalyticsFixture : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Statics::ResetStatics();
        engine::MainThread::Clear();
        engine::Prefs::ResetStatics();
        sdk::analytics::AnalyticsService::ResetStatics();
        // The sink captures this, so it must not be called after the fixture is gone; TearDown
        // resets the service while the fixture still exists.
        sdk::analytics::AnalyticsService::SetMessageSink([this](const std::string& m) { serviceMessages.push_back(m); });
        TQUL::Log::LogTemplate::ResetStatics();
        // An empty provider makes stage events take their stage number from the stored records.
        TQUL::Scripts::Log::EventLog::EventLogger::SetStageProvider({});
        engine::Clock::SetFixed(kNoon);
        engine::Clock::SetUtcOffset(0);
        dir = cstest::TempDir("analytics").string();
        ASSERT_FALSE(dir.empty());
        engine::Application::SetPersistentDataPath(dir);
    }
    void TearDown() override {
        TQUL::Scripts::Log::EventLog::EventLogger::SetStageProvider({});
        TQUL::Log::LogTemplate::ResetStatics();
        sdk::analytics::AnalyticsService::ResetStatics();
        engine::Prefs::ResetStatics();
        engine::MainThread::Clear();
        engine::Clock::UseSystem();
        engine::Statics::ResetStatics();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        EngineTest::TearDown();
    }

    // Reads the whole file on each call, one JSON value per line, so results add up over a test
    // and callers compare with a count taken before. A missing file gives an empty list; a broken
    // line throws.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(std::filesystem::path(dir) / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // The names that reached the service, in order.
    std::vector<std::string> SentNames() const {
        std::vector<std::string> out;
        for (const auto& l : Lines()) out.push_back(l["name"].get<std::string>());
        return out;
    }
    // Counts lines that contain the fragment, not occurrences within a line.
    int CountLogs(const std::string& fragment) const {
        int n = 0;
        for (const auto& l : logs)
            if (l.find(fragment) != std::string::npos) ++n;
        return n;
    }

    std::string dir;
    std::vector<std::string> serviceMessages;
};

} // namespace analyticstest
