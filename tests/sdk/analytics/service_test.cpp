/*
 * Drives the analytics service through its static calls and checks what lands in analytics.jsonl,
 * read back as one JSON object per line. The fixture points the service at a temporary folder,
 * freezes the clock at kT0 and collects the service's own messages, so times, session numbers and
 * complaints can be compared exactly. Service, clock and main-thread queue are process-wide, so
 * they are put back around each test. Readiness callbacks arrive only when a test runs frames with
 * Step().
 */
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/MainThread.h"
#include "sdk/analytics/AnalyticsService.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

using engine::Clock;
using nlohmann::json;
using sdk::analytics::AnalyticsService;
using sdk::analytics::DependencyStatus;
using sdk::analytics::Parameter;
namespace fs = std::filesystem;

namespace {

constexpr double kT0 = 1700000000.0; // 2023-11-14 22:13:20 UTC

class ServiceTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::MainThread::Clear();
        AnalyticsService::ResetStatics();
        // The sink keeps a pointer to this fixture, so it must not be called once the test object
        // is gone.
        AnalyticsService::SetMessageSink([this](const std::string& m) { messages.push_back(m); });
        Clock::SetFixed(kT0);
        Clock::SetUtcOffset(0);
        dir = cstest::TempDir("analytics_sdk").string();
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
        ASSERT_FALSE(dir.empty());
        engine::Application::SetPersistentDataPath(dir);
    }
    void TearDown() override {
        AnalyticsService::ResetStatics();
        engine::MainThread::Clear();
        Clock::UseSystem();
        // With an error code, a failed removal is reported in ec instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
        EngineTest::TearDown();
    }

    // Every line written so far, parsed (the file is read while the service still holds it open).
    std::vector<json> Lines() const {
        std::vector<json> out;
        // A log that does not exist yet gives an empty vector, because the first getline fails. A
        // malformed line makes json::parse throw, which fails the test.
        std::ifstream in(fs::path(dir) / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }

    std::string dir;
    std::vector<std::string> messages;
};

TEST_F(ServiceTest, EachEventIsOneFlushedJsonLineWithItsContext) {
    AnalyticsService::LogEvent("launch");
    // Read before anything else happens: the line must already be on disk.
    ASSERT_EQ(Lines().size(), 1u);

    AnalyticsService::SetUserId("player-1");
    AnalyticsService::SetUserProperty("sign_up_method", "Google");
    Clock::Advance(2.5);
    // One integer, one fraction and one string, to show that each keeps its JSON type in the file.
    const std::vector<Parameter> params{{"score", 12345}, {"ratio", 0.25}, {"mode", "hard"}};
    AnalyticsService::LogEvent("stage_end", params);

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    const json& first = lines[0];
    EXPECT_EQ(first["name"], "launch");
    EXPECT_EQ(first["params"], json::object());
    // The user id and property were set after this event, so they must show up in the second line
    // only.
    EXPECT_TRUE(first["user_id"].is_null());
    EXPECT_EQ(first["user_properties"], json::object());
    EXPECT_DOUBLE_EQ(first["time"].get<double>(), kT0);

    const json& second = lines[1];
    EXPECT_EQ(second["name"], "stage_end");
    // The type is checked before the value, because get<int64_t>() would also convert 12345.0 and
    // hide a number written as a float.
    ASSERT_TRUE(second["params"]["score"].is_number_integer());
    EXPECT_EQ(second["params"]["score"].get<int64_t>(), 12345);
    ASSERT_TRUE(second["params"]["ratio"].is_number_float());
    EXPECT_DOUBLE_EQ(second["params"]["ratio"].get<double>(), 0.25);
    EXPECT_EQ(second["params"]["mode"], "hard");
    EXPECT_EQ(second["user_id"], "player-1");
    EXPECT_EQ(second["user_properties"], json({{"sign_up_method", "Google"}}));
    // A gap of 2.5 seconds is far below the session time-out, so both events share a session.
    EXPECT_EQ(second["session"], first["session"]);
    EXPECT_DOUBLE_EQ(second["time"].get<double>(), kT0 + 2.5);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ServiceTest, AppendsToWhatAnEarlierRunWrote) {
    {
        // The inner scope closes the stream, so this line is on disk before the service opens the
        // same file.
        std::ofstream earlier(fs::path(dir) / "analytics.jsonl");
        earlier << R"({"name":"from_last_run"})" << '\n';
    }
    AnalyticsService::LogEvent("now", Parameter("n", 1));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "from_last_run");
    EXPECT_EQ(lines[1]["name"], "now");
}

TEST_F(ServiceTest, NothingIsWrittenWhileCollectionIsOff) {
    AnalyticsService::SetAnalyticsCollectionEnabled(false);
    AnalyticsService::LogEvent("dropped");
    AnalyticsService::LogEvent("dropped_too", Parameter("x", 1));
    // Disabled collection must not even create the file.
    EXPECT_FALSE(fs::exists(fs::path(dir) / "analytics.jsonl"));

    AnalyticsService::SetAnalyticsCollectionEnabled(true);
    AnalyticsService::LogEvent("kept");
    const auto lines = Lines();
    // Exactly one line shows that the two earlier events were discarded, not queued until
    // collection came back.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "kept");
}

TEST_F(ServiceTest, UnwritableFolderGivesOneMessageAndDropsEvents) {
    // A data "folder" that is a plain file cannot hold the log.
    const std::string blocker = (fs::path(dir) / "not_a_folder").string();
    // The temporary stream closes at the end of this statement, leaving a regular file where a
    // folder is expected.
    std::ofstream(blocker) << "x";
    engine::Application::SetPersistentDataPath(blocker);

    AnalyticsService::LogEvent("a");
    AnalyticsService::LogEvent("b");
    AnalyticsService::LogEvent("c", Parameter("v", 1.5));
    // Three events fail for the same reason, yet only the first failure is reported.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("analytics.jsonl"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("dropped"), std::string::npos) << messages[0];

    // Once a usable folder is back, events are written again.
    engine::Application::SetPersistentDataPath(dir);
    AnalyticsService::LogEvent("d");
    const auto lines = Lines();
    // Only "d" is there: the service picked up the new path without a reset, and a, b and c were
    // not replayed.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "d");
}

TEST_F(ServiceTest, NoDataFolderGivesOneMessage) {
    engine::Application::SetPersistentDataPath("");
    AnalyticsService::LogEvent("a");
    AnalyticsService::LogEvent("b");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("no data folder"), std::string::npos) << messages[0];
}

TEST_F(ServiceTest, ReadinessIsReportedOnTheMainThreadInALaterFrame) {
    std::vector<DependencyStatus> reports;
    AnalyticsService::CheckAndFixDependenciesAsync([&](DependencyStatus s) { reports.push_back(s); });
    EXPECT_TRUE(reports.empty()) << "reported inside the call";
    Step();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], DependencyStatus::Available);
    // Further frames must not deliver the same report again.
    Step(3);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ServiceTest, SimulatedStatusIsWhatTheCheckReports) {
    AnalyticsService::SimulateDependencyStatus(DependencyStatus::UnavailableUpdating);
    // The optional tells "never called" apart from any status, and is checked before it is
    // dereferenced.
    std::optional<DependencyStatus> got;
    AnalyticsService::CheckAndFixDependenciesAsync([&](DependencyStatus s) { got = s; });
    Step();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, DependencyStatus::UnavailableUpdating);
    EXPECT_STREQ(sdk::analytics::ToString(*got), "UnavailableUpdating");
}

TEST_F(ServiceTest, ReportInFlightAtResetIsDropped) {
    bool called = false;
    AnalyticsService::CheckAndFixDependenciesAsync([&](DependencyStatus) { called = true; });
    // The reset comes before any frame has run, so the callback is still pending and must be
    // discarded with the rest of the service's state.
    AnalyticsService::ResetStatics();
    Step(2);
    EXPECT_FALSE(called);
}

TEST_F(ServiceTest, IdleLongerThanTheTimeOutStartsANewSession) {
    AnalyticsService::LogEvent("a");
    // The time-out counts from the previous event, not from the session's start. Events fall at 0,
    // 29, 58 and 89 minutes, so a, b and c share a session although c is 58 minutes after a, and
    // the 31-minute gap before d opens a new one.
    Clock::Advance(29 * 60);
    AnalyticsService::LogEvent("b"); // within 30 minutes of "a"
    Clock::Advance(29 * 60);
    AnalyticsService::LogEvent("c"); // within 30 minutes of "b", an hour after "a"
    Clock::Advance(31 * 60);
    AnalyticsService::LogEvent("d");
    // The duration is in milliseconds: 60 * 1000 is one minute, so the 61 idle seconds that follow
    // are just over it.
    AnalyticsService::SetSessionTimeoutDuration(60 * 1000);
    Clock::Advance(61);
    AnalyticsService::LogEvent("e");

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["session"], lines[1]["session"]);
    EXPECT_EQ(lines[1]["session"], lines[2]["session"]);
    EXPECT_NE(lines[2]["session"], lines[3]["session"]);
    EXPECT_NE(lines[3]["session"], lines[4]["session"]);
    // A session's number is the time of its first event in whole seconds. For d that is 29 + 29 +
    // 31 = 89 minutes, or 5340 seconds, after kT0: 1700005340.
    EXPECT_EQ(lines[3]["session"].get<int64_t>(), static_cast<int64_t>(kT0) + 89 * 60);
}

TEST_F(ServiceTest, EmptyValuesClearUserIdAndProperties) {
    AnalyticsService::SetUserId("id");
    AnalyticsService::SetUserProperty("p", "v");
    AnalyticsService::SetUserId("");
    AnalyticsService::SetUserProperty("p", "");
    AnalyticsService::LogEvent("a");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]["user_id"].is_null());
    EXPECT_EQ(lines[0]["user_properties"], json::object());
}

TEST_F(ServiceTest, InvalidUtf8IsWrittenNotThrown) {
    // 0xff can't occur in UTF-8, and 0xc3 needs a byte after it. By default nlohmann's dump()
    // throws on such text, so the name and the parameter value both test that the service handles
    // it.
    EXPECT_NO_THROW(AnalyticsService::LogEvent("bad\xff", Parameter("s", std::string("\xc3"))));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Only the valid prefix is compared, leaving open what stands in for the bad byte.
    EXPECT_EQ(lines[0]["name"].get<std::string>().substr(0, 3), "bad");
}

} // namespace
