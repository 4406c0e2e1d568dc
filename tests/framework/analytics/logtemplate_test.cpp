/*
 * Drives the event log through a settable clock, a preference store and the lines the analytics
 * service writes out. Events raised before the manager is ready wait in a queue; the LogTemplate
 * behaviour's updates send them later, or the next event takes them along. Init() loads the launch
 * record held in static Data, counts the launch and saves the record, and event names, parameters
 * and day gates are derived from it and the clock. Because that state is static, a relaunch is
 * imitated by ResetStatics() while the store keeps its keys.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "AnalyticsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/analytics/LogBase.h"
#include "framework/analytics/LogTemplate.h"

using analyticstest::kDay;
using analyticstest::kNoon;
using engine::Clock;
using engine::Prefs;
using sdk::analytics::Parameter;
using TQUL::Log::LogBase;
using TQUL::Log::LogTemplate;
using TQUL::Manager::AnalyticsManager;
using Data = TQUL::Log::LogTemplate::Data;
using Ev0 = TQUL::Log::LogTemplate::EvRetention0;
using EvAll = TQUL::Log::LogTemplate::EvAll;

namespace {

class LogTemplateTest : public analyticstest::AnalyticsFixture {
protected:
    // Steps frames until the manager is initialized, so events logged afterwards are sent at once
    // instead of queued. The check is an EXPECT, so on failure the test body still runs on.
    AnalyticsManager* ReadyManager() {
        auto* m = engine::GameObject::Create("Common")->AddComponent<AnalyticsManager>();
        EXPECT_TRUE(StepUntil([&] { return m->Initialized(); }, 5));
        return m;
    }
    // A later launch on the same device: the static state is gone, the store is kept.
    static void Relaunch(double advanceSeconds) {
        // Without this reset the next Init() would do nothing, since it counts once per run.
        LogTemplate::ResetStatics();
        Clock::Advance(advanceSeconds);
    }
};

TEST_F(LogTemplateTest, QueuedEventsAreFlushedInOrderOnceTheManagerIsReady) {
    auto* go = engine::GameObject::Create("Log");
    go->AddComponent<LogTemplate>();
    auto* m = engine::GameObject::Create("Common")->AddComponent<AnalyticsManager>();
    LogBase::LogEvent("q1", {});
    LogBase::LogEvent("q2", {Parameter("a", 1)}, {Parameter("b", 2.5)});
    EXPECT_EQ(LogBase::QueuedEventNames(), (std::vector<std::string>{"q1", "q2"}));
    EXPECT_TRUE(Lines().empty());

    ASSERT_TRUE(StepUntil([&] { return Lines().size() == 2; }, 10));
    EXPECT_TRUE(m->Initialized());
    const auto lines = Lines();
    EXPECT_EQ(lines[0]["name"], "q1");
    EXPECT_EQ(lines[0]["params"], nlohmann::json::object());
    EXPECT_EQ(lines[1]["name"], "q2");
    EXPECT_EQ(lines[1]["params"], nlohmann::json({{"a", 1}, {"b", 2.5}}));
    EXPECT_TRUE(LogBase::QueuedEventNames().empty());
    Step(3);
    EXPECT_EQ(Lines().size(), 2u);
}

// No LogTemplate component exists to drain the queue, so a ready manager alone sends nothing. The
// next event goes out first and then takes the waiting ones along, which is why now precedes the
// older q1 and q2.
TEST_F(LogTemplateTest, WithoutTheBehaviourTheQueueGoesOutRightAfterTheNextEvent) {
    LogBase::LogEvent("q1", {});
    LogBase::LogEvent("q2", {});
    ReadyManager();
    EXPECT_TRUE(Lines().empty());
    LogBase::LogEvent("now", {Parameter("only", "one")});
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"now", "q1", "q2"}));
    EXPECT_EQ(Lines()[0]["params"], nlohmann::json({{"only", "one"}}));
}

TEST_F(LogTemplateTest, QueueGrowsWhileTheServiceIsUnavailable) {
    sdk::analytics::AnalyticsService::SimulateDependencyStatus(sdk::analytics::DependencyStatus::UnavailableOther);
    engine::GameObject::Create("Log")->AddComponent<LogTemplate>();
    engine::GameObject::Create("Common")->AddComponent<AnalyticsManager>();
    Step(5);
    for (int i = 0; i < 3; ++i) LogBase::LogEvent("e" + std::to_string(i), {});
    Step(5);
    EXPECT_EQ(LogBase::QueuedEventNames().size(), 3u);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(LogTemplateTest, FirstLaunchRecord) {
    LogTemplate::Init();
    EXPECT_EQ(Data::StartDay, LogBase::DateText(TQUL::Utils::DateTime::Now()));
    EXPECT_EQ(Data::LastPlayDay, Data::StartDay);
    EXPECT_EQ(LogBase::ElapsedDay(), 0.0f);
    EXPECT_TRUE(LogBase::isDay00());
    EXPECT_EQ(Data::SessionCount, 1.0f);
    EXPECT_EQ(Data::TodaySessionCount, 1.0f);
    EXPECT_EQ(Prefs::GetString("LOG_SAVE_DATA_StartDay"), Data::StartDay);
    EXPECT_EQ(Prefs::GetFloat("LOG_SAVE_DATA_SessionCount"), 1.0f);
    EXPECT_EQ(Prefs::GetFloat("LOG_SAVE_DATA_PlayCount"), 1.0f);
    // Once per run.
    LogTemplate::Init();
    EXPECT_EQ(Data::SessionCount, 1.0f);
}

TEST_F(LogTemplateTest, SessionCountsAcrossLaunchesAndDays) {
    struct Launch {
        double advance;
        float sessions, today, elapsed;
    };
    // Advances add up: the last launch comes 3600 + kDay + 600 + 3 * kDay after the first, which
    // is day 4. The total rises on each launch, while today's count goes back to 1 when the date
    // changes.
    const Launch launches[] = {
        {0, 1, 1, 0}, {3600, 2, 2, 0}, {kDay, 3, 1, 1}, {600, 4, 2, 1}, {3 * kDay, 5, 1, 4},
    };
    std::string previousDay;
    for (const auto& l : launches) {
        SCOPED_TRACE(l.sessions);
        Relaunch(l.advance);
        LogTemplate::Init();
        EXPECT_EQ(Data::SessionCount, l.sessions);
        EXPECT_EQ(Data::TodaySessionCount, l.today);
        EXPECT_EQ(LogBase::ElapsedDay(), l.elapsed);
        // The test event reports the previous play day, read before this launch replaced it.
        const auto params = LogTemplate::GetParameters(EvAll::Test);
        ASSERT_EQ(params.size(), 4u);
        EXPECT_EQ(params[0], Parameter("SessionCount", static_cast<double>(l.sessions)));
        EXPECT_EQ(params[1], Parameter("TodaySessionCount", static_cast<double>(l.today)));
        EXPECT_EQ(params[2].name, "StartDay");
        EXPECT_EQ(params[3].name, "LastPlayDay");
        if (!previousDay.empty()) {
            EXPECT_EQ(std::get<std::string>(params[3].value), previousDay);
        }
        previousDay = Data::LastPlayDay;
    }
}

TEST_F(LogTemplateTest, RecordSurvivesAnAbruptEnd) {
    const std::string store = dir + "/prefs.db";
    ASSERT_TRUE(Prefs::Open(store).Ok());
    LogTemplate::Init();
    // Drops the in-memory preferences without a flush, as a killed process would. Only what Init()
    // had already written to the file can come back, so the second launch reaches 2 sessions only
    // if the first one was saved at once.
    Prefs::ResetStatics();
    ASSERT_TRUE(Prefs::Open(store).Ok());
    Relaunch(kDay);
    LogTemplate::Init();
    EXPECT_EQ(Data::SessionCount, 2.0f);
    EXPECT_EQ(Data::TodaySessionCount, 1.0f);
    EXPECT_EQ(LogBase::ElapsedDay(), 1.0f);
}

TEST_F(LogTemplateTest, SessionCountParameterText) {
    struct Case {
        float today;
        const char* text;
    };
    // Counts below 10 are sent as digits and from 10 on as one shared text: 9 gives 9, while 10
    // and 11 both give Over10. NUM sends this text, whereas the Test event sends the number
    // itself.
    for (const Case& c : {Case{1, "1"}, Case{9, "9"}, Case{10, "Over10"}, Case{11, "Over10"}}) {
        Data::TodaySessionCount = c.today;
        EXPECT_EQ(LogTemplate::ParamSessionCount(), c.text);
        const auto params = LogTemplate::GetParameters(EvAll::NUM);
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(params[0], Parameter("SessionCount", c.text));
    }
}

TEST_F(LogTemplateTest, EventNames) {
    LogTemplate::Init();
    EXPECT_EQ(LogTemplate::GetEventName(Ev0::SPLASH), "Day0_P00_010_Sprash");
    EXPECT_EQ(LogTemplate::GetEventName(Ev0::LOADING_0), "Day0_P00_020_Loading0");
    EXPECT_EQ(LogTemplate::GetEventName(Ev0::LOADING_50), "Day0_P00_030_Loading50");
    EXPECT_EQ(LogTemplate::GetEventName(Ev0::LOADING_100), "Day0_P00_040_Loading100");
    EXPECT_EQ(LogTemplate::GetEventName(Ev0::TITLE), "Day0_P01_010_Top");
    // The P number of the title event is the last two digits of the play count: 1 gives P01 and
    // 123 gives P23. The splash event keeps P00 with either count.
    Data::PlayCount = 123;
    EXPECT_EQ(LogTemplate::GetEventName(Ev0::TITLE), "Day0_P23_010_Top");
    EXPECT_EQ(LogTemplate::GetEventName(Ev0::SPLASH), "Day0_P00_010_Sprash");
    EXPECT_EQ(LogTemplate::GetEventName(EvAll::TIME), "Day0_SessionTime");
    EXPECT_EQ(LogTemplate::GetEventName(EvAll::Test), "Day0_TextLog");
    Clock::Advance(3 * kDay);
    EXPECT_EQ(LogTemplate::GetEventName(EvAll::NUM), "Day3_SessionNum");
    // The days 1-7 table is empty, and no enumeration accepts a value outside its table.
    EXPECT_THROW(LogTemplate::GetEventName(static_cast<LogTemplate::EvRetention>(0)), std::out_of_range);
    EXPECT_THROW(LogTemplate::GetEventName(static_cast<Ev0>(9)), std::out_of_range);
    EXPECT_THROW(LogTemplate::GetEventName(static_cast<EvAll>(3)), std::out_of_range);
}

TEST_F(LogTemplateTest, RetentionGatesByPlayDay) {
    ReadyManager();
    LogTemplate::Retention0(Ev0::SPLASH);
    LogTemplate::Retention0(Ev0::TITLE, {Parameter("extra", 1)});
    LogTemplate::All(EvAll::Test);
    // Day 0 is outside days 1-7, so the (empty) retention table is never even consulted.
    EXPECT_NO_THROW(LogTemplate::Retention(static_cast<LogTemplate::EvRetention>(0)));
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"Day0_P00_010_Sprash", "Day0_P01_010_Top", "Day0_TextLog"}));
    EXPECT_EQ(Lines()[1]["params"], nlohmann::json({{"extra", 1}}));
    // Read with the order kept: the parameters go out in a fixed order.
    std::ifstream in(std::filesystem::path(dir) / "analytics.jsonl");
    std::string line;
    for (int i = 0; i < 3; ++i) std::getline(in, line);
    // A plain nlohmann::json sorts object keys by name, which would hide the written order;
    // ordered_json keeps it.
    const auto ordered = nlohmann::ordered_json::parse(line);
    std::vector<std::string> keys;
    for (const auto& [k, v] : ordered["params"].items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"SessionCount", "TodaySessionCount", "StartDay", "LastPlayDay"}));

    // No Init() follows the relaunch, so the send methods have to load the record themselves to
    // know the day. On day 2 the first-day event is dropped, Retention() passes its gate and
    // throws on the empty table, and only All() adds a line, taking the total from 3 to 4.
    Relaunch(2 * kDay);
    LogTemplate::Retention0(Ev0::SPLASH);
    EXPECT_THROW(LogTemplate::Retention(static_cast<LogTemplate::EvRetention>(0)), std::out_of_range);
    LogTemplate::All(EvAll::NUM);
    EXPECT_EQ(SentNames().size(), 4u);
    EXPECT_EQ(SentNames().back(), "Day2_SessionNum");
}

TEST_F(LogTemplateTest, DaysOneToSevenWindow) {
    LogTemplate::Init();
    struct Case {
        double days;
        bool within;
    };
    // SetFixed() places the clock from kNoon each time, so the cases don't add up. Both ends, 0
    // and 7, are inside, and a clock set back before the start day is outside. Day 0 passes here
    // although Retention() stays silent on it, so this check alone is not the whole retention
    // gate.
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{7, true}, Case{8, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.days);
        Clock::SetFixed(kNoon + c.days * kDay);
        EXPECT_EQ(LogTemplate::CanSendLogBetWeenDay7(), c.within);
    }
}

TEST_F(LogTemplateTest, PauseSendsSessionTimeAndCountAndResumeRestartsTheTime) {
    ReadyManager();
    LogTemplate::Init();
    engine::GameObject::Create("Log")->AddComponent<LogTemplate>();
    // Ten frames of 0.25 come to 2.5 seconds; the bound of 2.0 leaves room for frames that do not
    // count towards the time.
    dt = 0.25f;
    Step(10);
    const float sessionTime = LogTemplate::SessionTime;
    EXPECT_GE(sessionTime, 2.0f);
    EXPECT_EQ(Data::TotalSessionTime, sessionTime);

    // Pausing sends the time first and the count second. Seconds is rounded down, so 2.5 is sent
    // as 2, and the session count goes out as text.
    engine::World::SetPaused(true);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "Day0_SessionTime");
    EXPECT_EQ(lines[0]["params"]["Seconds"].get<double>(), std::floor(sessionTime));
    EXPECT_EQ(lines[1]["name"], "Day0_SessionNum");
    EXPECT_EQ(lines[1]["params"]["SessionCount"], "1");

    engine::World::SetPaused(false);
    EXPECT_EQ(LogTemplate::SessionTime, 0.0f);
    EXPECT_GT(Data::TotalSessionTime, 0.0f);
    // The total reaches the store only with the next save.
    EXPECT_EQ(Prefs::GetFloat("LOG_SAVE_DATA_TotalSessionTime"), 0.0f);
    // Raises the play count from 1 to 2 and saves the whole record, which is what carries the
    // total into the store. The title event's name follows at once with P02.
    LogTemplate::AddPlayCount();
    EXPECT_EQ(Prefs::GetFloat("LOG_SAVE_DATA_TotalSessionTime"), Data::TotalSessionTime);
    EXPECT_EQ(Prefs::GetFloat("LOG_SAVE_DATA_PlayCount"), 2.0f);
    EXPECT_EQ(LogTemplate::GetEventName(Ev0::TITLE), "Day0_P02_010_Top");
}

// Asking also marks: the first call for a type answers false and stores a key, so the next one
// answers true. A caller must therefore ask once per send and keep the answer. The title event is
// exempt, answering false both times and leaving no key.
TEST_F(LogTemplateTest, IsSentMarksFirstDayTypesOnce) {
    EXPECT_FALSE(LogTemplate::isSent(Ev0::SPLASH));
    EXPECT_TRUE(LogTemplate::isSent(Ev0::SPLASH));
    EXPECT_EQ(Prefs::GetInt("LOG_EvRetentionSPLASH"), 1);
    EXPECT_FALSE(LogTemplate::isSent(Ev0::LOADING_100));
    EXPECT_TRUE(Prefs::HasKey("LOG_EvRetentionLOADING_100"));
    EXPECT_FALSE(LogTemplate::isSent(Ev0::TITLE));
    EXPECT_FALSE(LogTemplate::isSent(Ev0::TITLE));
    EXPECT_FALSE(Prefs::HasKey("LOG_EvRetentionTITLE"));
}

// A record of each field type the persistence knows, plus one it skips.
struct SampleRecord {
    static inline bool Flag = false;
    static inline int32_t Count = 0;
    static inline float Ratio = 0.0f;
    static inline std::string Label;
    static inline int64_t Big = 0;
    // One walk serves both directions: Save reads the fields through it and Load writes into them.
    // The name given to Field() ends the store key, so Count lives under LOG_SAVE_DATA_Count, and
    // renaming it would lose the stored value.
    static void Serialize(TQUL::Utils::FieldVisitor& v) {
        v.Field("Flag", Flag);
        v.Field("Count", Count);
        v.Field("Ratio", Ratio);
        v.Field("Label", Label);
        v.Field("Big", Big);
    }
};

TEST_F(LogTemplateTest, LoadAndSaveWalkTheRecordFields) {
    SampleRecord::Flag = true;
    SampleRecord::Count = 5;
    SampleRecord::Ratio = 0.5f;
    SampleRecord::Label = "abc";
    SampleRecord::Big = 7;
    LogBase::Save<SampleRecord>();
    EXPECT_EQ(Prefs::GetInt("LOG_SAVE_DATA_Flag"), 1);
    EXPECT_EQ(Prefs::GetInt("LOG_SAVE_DATA_Count"), 5);
    EXPECT_EQ(Prefs::GetFloat("LOG_SAVE_DATA_Ratio"), 0.5f);
    EXPECT_EQ(Prefs::GetString("LOG_SAVE_DATA_Label"), "abc");
    EXPECT_FALSE(Prefs::HasKey("LOG_SAVE_DATA_Big"));
    EXPECT_FALSE(Prefs::HasPendingChanges());

    // Each field gets a value other than the saved one, so a match after Load can only come from
    // the store. Big is set to 9 and must stay 9, since its type is skipped both ways.
    SampleRecord::Flag = false;
    SampleRecord::Count = 0;
    SampleRecord::Ratio = 0.0f;
    SampleRecord::Label.clear();
    SampleRecord::Big = 9;
    EXPECT_FALSE(LogBase::isDataLoaded);
    LogBase::Load<SampleRecord>();
    EXPECT_TRUE(LogBase::isDataLoaded);
    EXPECT_TRUE(SampleRecord::Flag);
    EXPECT_EQ(SampleRecord::Count, 5);
    EXPECT_EQ(SampleRecord::Ratio, 0.5f);
    EXPECT_EQ(SampleRecord::Label, "abc");
    EXPECT_EQ(SampleRecord::Big, 9);
    EXPECT_TRUE(HasLog("info: <color=yellow>load Log SaveDataCount : 5</color>"));
    EXPECT_TRUE(HasLog("info: <color=yellow>load Log SaveDataRatio : 0.5</color>"));
    EXPECT_EQ(CountLogs("load Log SaveData"), 4);

    // Absent keys leave the fields alone.
    Prefs::DeleteKey("LOG_SAVE_DATA_Count");
    SampleRecord::Count = 42;
    LogBase::Load<SampleRecord>();
    EXPECT_EQ(SampleRecord::Count, 42);
}

// Before loading there is no start day to compare with, so the check answers false and logs an
// error. False here does not mean a later day.
TEST_F(LogTemplateTest, FirstDayCheckBeforeTheRecordIsLoaded) {
    EXPECT_FALSE(LogBase::isDay00());
    EXPECT_TRUE(HasLog("error: ログの初期化が終わってない！！"));
}

// Month 13 and 30 February don't parse, so each costs one warning and falls back to the current
// time. Elapsed days are then 0, and the start day in memory is valid text again.
TEST_F(LogTemplateTest, DamagedStoredDayCountsAsToday) {
    Prefs::SetString("LOG_SAVE_DATA_StartDay", "2024-13-45 junk");
    Prefs::SetString("LOG_SAVE_DATA_LastPlayDay", "2024/02/30 10:00:00");
    LogTemplate::Init();
    EXPECT_EQ(CountLogs("warning: "), 2);
    EXPECT_EQ(LogBase::ElapsedDay(), 0.0f);
    EXPECT_TRUE(LogBase::ParseDateText(Data::StartDay).has_value());
    EXPECT_EQ(Data::TodaySessionCount, 1.0f);
}

TEST_F(LogTemplateTest, DateTextRoundTrips) {
    const auto t = TQUL::Utils::DateTime::FromCivil(2024, 2, 29, 23, 5, 9, TQUL::Utils::DateTimeKind::Local);
    EXPECT_EQ(LogBase::DateText(t), "2024/02/29 23:05:09");
    const auto back = LogBase::ParseDateText("2024/02/29 23:05:09");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, t);
    EXPECT_FALSE(LogBase::ParseDateText("2023/02/29 23:05:09").has_value());
    EXPECT_FALSE(LogBase::ParseDateText("2024/02/29 23:05:09x").has_value());
    EXPECT_FALSE(LogBase::ParseDateText("YYYYMMDD").has_value());
}

} // namespace
