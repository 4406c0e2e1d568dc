/*
 * Tests the event logger, which decides whether an event is sent, under what name, and whether it
 * may be sent again. A logger reads the first-launch moment from the preferences, or stores it if
 * absent, and derives the play day from local calendar dates. SendLog first checks the day gate,
 * then builds the tagged name, drops a Once event whose name is in the stored list, and otherwise
 * sends and records it. Tests drive this by setting the clock and zone before building a logger,
 * and read results from the preferences and the service's file.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "AnalyticsFixture.h"
#include "engine/core/GameObject.h"
#include "framework/analytics/EventLog/EventLogger.h"
#include "framework/analytics/EventLog/EventLoggerBehaviour.h"
#include "framework/analytics/EventLog/PlayDayReader.h"
#include "framework/analytics/LogEvents/Log0000HomeDisplay.h"
#include "framework/analytics/LogEvents/Log0010FirstTapLv.h"
#include "framework/analytics/LogEvents/Log0020DisplayRoulette.h"
#include "framework/analytics/LogEvents/Log010Splash.h"
#include "framework/analytics/LogEvents/Log020GameLoading.h"
#include "framework/analytics/LogEvents/LogCorrect.h"
#include "framework/analytics/LogEvents/LogDisplayStage.h"
#include "framework/analytics/LogEvents/LogHoldObject.h"
#include "framework/analytics/LogEvents/LogINTEnd.h"
#include "framework/analytics/LogEvents/LogINTStart.h"
#include "framework/analytics/LogEvents/LogLvSessionTime.h"
#include "framework/analytics/LogEvents/LogRetry.h"
#include "framework/analytics/LogEvents/LogSessionTime.h"
#include "framework/analytics/LogEvents/LogStageClear.h"
#include "framework/analytics/Sessions/SessionCounter.h"

using analyticstest::kDay;
using analyticstest::kNoon;
using engine::Clock;
using engine::Prefs;
using namespace Assets::MainGame::LogEvents;
using TQUL::Scripts::Log::EventLog::EventLogger;
using TQUL::Scripts::Log::EventLog::EventLoggerBehaviour;
using TQUL::Scripts::Log::EventLog::EventLogRepeatState;
using TQUL::Scripts::Log::EventLog::ILogEvent;
using TQUL::Scripts::Log::EventLog::PlayDayReader;
using TQUL::Scripts::Log::EventLog::SendDay;

namespace {

// Preference keys: the first-launch moment as a decimal number in text, and the names already sent
// as a JSON object.
const char* const kAwakeKey = "EL_AwakeTime";
const char* const kSentKey = "EL_SentLogs";

class EventLoggerTest : public analyticstest::AnalyticsFixture {
protected:
    // The game's tag settings: no prefix, suffix "_".
    static EventLogger NewLogger() { return EventLogger(std::nullopt, "_"); }

    // The first logger of an installation at `firstLaunch`, then a logger at `now`.
    static EventLogger LoggerOnDay(double firstLaunch, double now) {
        // The first logger is built only for its side effect of storing the launch moment. A
        // moment already stored is not rewritten, so a caller that wants another first launch must
        // reset the preferences beforehand.
        Clock::SetFixed(firstLaunch);
        NewLogger();
        Clock::SetFixed(now);
        return NewLogger();
    }

    // Sends e under its own timing, as the send sites do.
    template <class E>
    static void Send(EventLogger& logger, const E& e) {
        // The timing comes from the event itself, so a test cannot pair an event with the wrong
        // gate by mistake.
        logger.SendLog(e.SendTiming(), e);
    }
};

TEST_F(EventLoggerTest, FirstLoggerStoresTheFirstLaunchMomentAndLaterOnesNeverRewriteIt) {
    EXPECT_FALSE(Prefs::HasKey(kAwakeKey));
    EventLogger first = NewLogger();
    EXPECT_EQ(first.PlayDayCount(), 0);
    // Local-time binary form of 2024-01-10 12:00:00 UTC: bit 63 set, so the text begins with "-".
    EXPECT_EQ(Prefs::GetString(kAwakeKey), "-8584967188854775808");

    // Three whole days later the count follows the clock while the stored text stays as it was.
    Clock::Advance(3 * kDay);
    EventLogger later = NewLogger();
    EXPECT_EQ(later.PlayDayCount(), 3);
    EXPECT_EQ(Prefs::GetString(kAwakeKey), "-8584967188854775808");
}

TEST_F(EventLoggerTest, StoredMomentIsUtcWhateverTheZone) {
    Clock::SetUtcOffset(9 * 3600);
    NewLogger();
    // In ticks of 100 ns since year 1, this noon is 638404848000000000. With bit 63 set and read
    // as a signed number it becomes 638404848000000000 - 9223372036854775808 =
    // -8584967188854775808, the same text as with offset 0.
    EXPECT_EQ(Prefs::GetString(kAwakeKey), "-8584967188854775808");
}

// One row: the time since the first launch, the play day it must give, and which of the two
// limited gates are then open.
struct GateCase {
    double daysAfterFirstLaunch;
    int playDay;
    bool day0, day1To7;
};

TEST_F(EventLoggerTest, DayGatesFollowThePlayDay) {
    // Day 0.4 is 21:36 on the first date, so it is still day 0. Day 7 is the last with an open
    // Day1To7 gate. Negative days stand for a clock set back before the first launch; they close
    // both limited gates.
    const std::vector<GateCase> cases = {
        {0, 0, true, false},  {0.4, 0, true, false}, {1, 1, false, true},   {2, 2, false, true},
        {7, 7, false, true},  {8, 8, false, false},  {40, 40, false, false}, {-1, -1, false, false},
        {-3, -3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.daysAfterFirstLaunch);
        // The sent list has to go as well as the launch moment: the 0.4 case is also day 0, and
        // its splash event would otherwise be dropped as already sent.
        Prefs::ResetStatics();
        EventLogger logger = LoggerOnDay(kNoon, kNoon + c.daysAfterFirstLaunch * kDay);
        EXPECT_EQ(logger.PlayDayCount(), c.playDay);
        EXPECT_EQ(logger.CanSendLogTiming(SendDay::Day0), c.day0);
        EXPECT_EQ(logger.CanSendLogTiming(SendDay::Day1To7), c.day1To7);
        EXPECT_TRUE(logger.CanSendLogTiming(SendDay::Always));
        // Both limited timings use the actual day in the tag, so Day1To7 on day 4 gives "Day4_",
        // not a range. This holds even when the gate itself is closed.
        const std::string tag = "Day" + std::to_string(c.playDay) + "_";
        EXPECT_EQ(logger.GetDayString(SendDay::Day0), tag);
        EXPECT_EQ(logger.GetDayString(SendDay::Day1To7), tag);
        EXPECT_EQ(logger.GetDayString(SendDay::Always), "ALL_");

        // The interstitial start goes out on every day, every time.
        const size_t before = Lines().size();
        Send(logger, LogINTStart());
        Send(logger, LogINTStart());
        Send(logger, Log010Splash());
        const auto names = SentNames();
        // Two interstitial events pass on any day; the splash event joins them only on day 0. The
        // file is shared by the cases, hence the offset.
        ASSERT_EQ(names.size(), before + (c.day0 ? 3 : 2));
        EXPECT_EQ(names[before], "ALL_0300_INTStart");
        EXPECT_EQ(names[before + 1], "ALL_0300_INTStart");
        if (c.day0) {
            EXPECT_EQ(names[before + 2], "Day0_0010_Splash");
        }
    }
}

TEST_F(EventLoggerTest, PlayDayCountsLocalCalendarDates) {
    // Moments are UTC seconds, each with the zone offset in force at the time: first for the
    // launch, then for the logger under test.
    struct ZoneCase {
        const char* what;
        int firstOffset;
        double firstUtc;
        int nowOffset;
        double nowUtc;
        int playDay;
    };
    // Midnight makes the hours in the table easy to read. In the UTC+9 row, hour 20 is 05:00 on
    // the 11th and hour 38 is 23:00 on the 11th, so no day passes; read in UTC the same moments
    // fall on the 10th and the 11th.
    const double jan10 = kNoon - 12 * 3600; // 2024-01-10 00:00 UTC
    const std::vector<ZoneCase> cases = {
        {"one hour across local midnight", 0, jan10 + 23.5 * 3600, 0, jan10 + 24.5 * 3600, 1},
        {"23 hours within one local date", 0, jan10 + 0.5 * 3600, 0, jan10 + 23.5 * 3600, 0},
        // UTC+9: 20:00 UTC is already the next local morning, 14:00 UTC the next day is that evening.
        {"same local date in UTC+9", 9 * 3600, jan10 + 20 * 3600, 9 * 3600, jan10 + 38 * 3600, 0},
        {"the same moments in UTC", 0, jan10 + 20 * 3600, 0, jan10 + 38 * 3600, 1},
        // The stored moment is UTC and is read with today's zone, so a zone change alone adds no day.
        {"moving one zone east at 23:30", 0, jan10 + 23.5 * 3600, 3600, jan10 + 23.7 * 3600, 0},
        {"UTC-5 evening to next evening", -5 * 3600, jan10 + 23 * 3600, -5 * 3600, jan10 + 47 * 3600, 1},
    };
    // Zone and clock must both be in place before each logger is built. The reset lets each case
    // store its own first launch.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::ResetStatics();
        Clock::SetUtcOffset(c.firstOffset);
        Clock::SetFixed(c.firstUtc);
        NewLogger();
        Clock::SetUtcOffset(c.nowOffset);
        Clock::SetFixed(c.nowUtc);
        EXPECT_EQ(NewLogger().PlayDayCount(), c.playDay);
    }
}

TEST_F(EventLoggerTest, BinaryDateRoundTripsIncludingTheWrappedEarlyRange) {
    Clock::SetUtcOffset(3600);
    // 23:00 UTC on the day before year 1: its UTC tick count is negative and is stored wrapped.
    const double early = -62135596800.0 - 3600.0;
    for (double t : {kNoon, kNoon + 0.5, 0.0, early}) {
        SCOPED_TRACE(t);
        const auto wall = PlayDayReader::FromBinary(PlayDayReader::ToBinary(t));
        // FromBinary gives local wall time, which is why the expected value is t plus the 3600 s
        // offset. The optional is checked before it is read.
        ASSERT_TRUE(wall.has_value());
        EXPECT_NEAR(*wall, t + 3600.0, 1e-6);
    }
    // Setting bit 63 makes an ordinary date negative as a signed 64-bit number.
    EXPECT_LT(PlayDayReader::ToBinary(kNoon), 0);
    EXPECT_FALSE(PlayDayReader::FromBinary(INT64_MAX).has_value()); // past year 9999
}

TEST_F(EventLoggerTest, OnceEventGoesOutOnceEvenAfterARestartOfTheSameDay) {
    // Opening a database file gives the preferences something that outlives ResetStatics, so the
    // restart below can read the list back.
    ASSERT_TRUE(Prefs::Open(dir + "/prefs.db").Ok());
    {
        EventLogger logger = NewLogger();
        Send(logger, Log020GameLoading(0));
        Send(logger, Log010Splash());
        Send(logger, Log010Splash());
        // The second splash leaves no trace, and the list keeps the order of sending.
        EXPECT_EQ(Prefs::GetString(kSentKey), R"({"_sentLogs":["Day0_0020_GameLoading_0","Day0_0010_Splash"]})");
    }
    // The process dies without an orderly close; whatever was sent must have been flushed.
    Prefs::ResetStatics();
    ASSERT_TRUE(Prefs::Open(dir + "/prefs.db").Ok());
    // 13:00 is still the same date, so the tag stays Day0 and the stored names still match.
    Clock::Advance(3600);
    EventLogger again = NewLogger();
    EXPECT_EQ(again.PlayDayCount(), 0);
    Send(again, Log010Splash());
    // The percentage is part of the name, so 25 counts as a new event although 0 was already sent.
    Send(again, Log020GameLoading(25));
    EXPECT_EQ(SentNames(),
              (std::vector<std::string>{"Day0_0020_GameLoading_0", "Day0_0010_Splash", "Day0_0020_GameLoading_25"}));
}

TEST_F(EventLoggerTest, Day1To7OnceEventGoesOutOncePerDayUnderThatDaysTag) {
    // Eight sends produce two events. Each day has one open timing, and its second send is dropped
    // as a repeat. The next day's tag makes a new name, so the event can go out again. Both rounds
    // use the same first launch, so keeping the stored moment does no harm.
    for (int day : {2, 3}) {
        EventLogger logger = LoggerOnDay(kNoon, kNoon + day * kDay);
        for (int i = 0; i < 2; ++i) {
            // The start of play sends both timings; only the one for today passes.
            Send(logger, Log0010FirstTapLv(SendDay::Day0));
            Send(logger, Log0010FirstTapLv(SendDay::Day1To7));
        }
    }
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"Day2_0500_1stPlay", "Day3_0500_1stPlay"}));
}

TEST_F(EventLoggerTest, EveryEventsAreSentEachTimeAndListedOnce) {
    EventLogger logger = NewLogger();
    for (int i = 0; i < 3; ++i) {
        Send(logger, LogINTStart());
        Send(logger, LogINTEnd());
    }
    // Three rounds of two events are all sent, but the list holds each name once.
    EXPECT_EQ(SentNames().size(), 6u);
    EXPECT_EQ(Prefs::GetString(kSentKey), R"({"_sentLogs":["ALL_0300_INTStart","ALL_0310_INTComp"]})");
    // A new logger reads the list back; Every still ignores it.
    EventLogger next = NewLogger();
    EXPECT_EQ(next.GetSentLogData().SentLogs().size(), 2u);
    Send(next, LogINTStart());
    EXPECT_EQ(SentNames().size(), 7u);
}

// The std::function hides the concrete event type, so different events fit in one table.
struct CatalogueCase {
    std::function<void(EventLogger&)> send;
    const char* name; // what reaches the service, or nullptr for nothing
};

// The event is captured by value, because the temporary passed in is gone by the time the table is
// run.
template <class E>
CatalogueCase Sends(E e, const char* name) {
    return {[e](EventLogger& logger) { logger.SendLog(e.SendTiming(), e); }, name};
}

TEST_F(EventLoggerTest, CatalogueNamesOnTheFirstDay) {
    TQUL::Util::Sessions::SessionCounter counter; // the first session: P01
    // One logger runs all rows in order, so a Once event must not share its full name with an
    // earlier row or it would be dropped. Names such as "Lv2_SessionTime_test" show that some
    // events go out without a day tag.
    const std::vector<CatalogueCase> cases = {
        Sends(Log020GameLoading(0), "Day0_0020_GameLoading_0"),
        Sends(Log020GameLoading(100), "Day0_0020_GameLoading_100"),
        Sends(Log010Splash(), "Day0_0010_Splash"),
        Sends(Log0000HomeDisplay(), "Day0_0030_HomeDisplay"),
        Sends(Log0010FirstTapLv(SendDay::Day0), "Day0_0040_1stPlay"),
        Sends(Log0010FirstTapLv(SendDay::Day1To7), nullptr),
        Sends(LogDisplayStage(3, SendDay::Day0), "Day0_0320_StageDisplay_3"),
        Sends(LogDisplayStage(3, SendDay::Day1To7), nullptr),
        Sends(LogHoldObject(3), "Day0_0321_1stObjectHold_3"),
        Sends(LogCorrect(true, 3), "Day0_0322_AnswerCorrect_3"),
        Sends(LogCorrect(false, 3), "Day0_0323_AnswerIncorrect_3"),
        Sends(LogRetry(3), "Day0_0324_StageRetry_3"),
        Sends(LogStageClear(3, SendDay::Day0), "Day0_0325_StageClear_3"),
        Sends(LogDisplayStage(30, SendDay::Day0), "Day0_0320_StageDisplay_30"),
        Sends(LogStageClear(30, SendDay::Day0), "Day0_0325_StageClear_30"),
        // Past stage 30 the stage events stay quiet.
        Sends(LogDisplayStage(31, SendDay::Day0), nullptr),
        Sends(LogHoldObject(31), nullptr),
        Sends(LogCorrect(true, 31), nullptr),
        Sends(LogCorrect(false, 31), nullptr),
        Sends(LogRetry(31), nullptr),
        Sends(LogStageClear(31, SendDay::Day0), nullptr),
        // Stage 0 is logged, except its clear.
        Sends(LogDisplayStage(0, SendDay::Day0), "Day0_0320_StageDisplay_0"),
        Sends(LogHoldObject(0), "Day0_0321_1stObjectHold_0"),
        Sends(LogCorrect(true, 0), "Day0_0322_AnswerCorrect_0"),
        Sends(LogRetry(0), "Day0_0324_StageRetry_0"),
        Sends(LogStageClear(0, SendDay::Day0), nullptr),
        Sends(LogINTStart(), "ALL_0300_INTStart"),
        Sends(LogINTEnd(), "ALL_0310_INTComp"),
        Sends(Log0020DisplayRoulette(counter, 2), "Day0_P01_0050_Lv2_displayRoulette_test"),
        Sends(LogLvSessionTime(2, 12.5f), "Lv2_SessionTime_test"),
        Sends(LogSessionTime(90.0f), "ProtoTest_PlayTime_90"),
        Sends(LogSessionTime(12.5f), "ProtoTest_PlayTime_12.5"),
    };
    EventLogger logger = NewLogger();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(nothing)");
        const size_t before = Lines().size();
        c.send(logger);
        const auto names = SentNames();
        // For an expected silence only the count can be checked; names.back() would still show an
        // earlier event.
        if (!c.name) {
            EXPECT_EQ(names.size(), before);
            continue;
        }
        // Must hold before back() is read, since the last name is only the new one if exactly one
        // line was added.
        ASSERT_EQ(names.size(), before + 1);
        EXPECT_EQ(names.back(), c.name);
    }
}

TEST_F(EventLoggerTest, CatalogueNamesOnADayOneToSeven) {
    // On day 4 the Day0 events fall silent, and the Day1To7 variants go out under their own
    // numbers: 0510 in place of 0320 for the stage display.
    EventLogger logger = LoggerOnDay(kNoon, kNoon + 4 * kDay);
    const std::vector<CatalogueCase> cases = {
        Sends(Log0010FirstTapLv(SendDay::Day0), nullptr),
        Sends(Log0010FirstTapLv(SendDay::Day1To7), "Day4_0500_1stPlay"),
        Sends(LogDisplayStage(3, SendDay::Day0), nullptr),
        Sends(LogDisplayStage(3, SendDay::Day1To7), "Day4_0510_StageDisplay_3"),
        Sends(LogStageClear(3, SendDay::Day1To7), "Day4_0511_StageClear_3"),
        Sends(LogStageClear(0, SendDay::Day1To7), nullptr),
        Sends(LogHoldObject(3), nullptr),
        Sends(Log020GameLoading(0), nullptr),
        Sends(LogINTStart(), "ALL_0300_INTStart"),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(nothing)");
        const size_t before = Lines().size();
        c.send(logger);
        const auto names = SentNames();
        // The count is asserted first, so a silent event is not judged by the name left over from
        // the row before.
        ASSERT_EQ(names.size(), before + (c.name ? 1 : 0));
        if (c.name) {
            EXPECT_EQ(names.back(), c.name);
        }
    }
}

TEST_F(EventLoggerTest, TimedParametersReachTheService) {
    EventLogger logger = NewLogger();
    Send(logger, LogLvSessionTime(3, 2.5f));
    // Here the name, parameters and repeat rule are given directly, without an event object. The
    // fourth argument asks for the day tag: true gives "ALL_custom", while false leaves "bare"
    // unchanged.
    logger.SendLog(SendDay::Always, "custom", std::vector<sdk::analytics::Parameter>{{"a", 1}, {"b", "two"}}, true,
                   EventLogRepeatState::Every);
    logger.SendLog(SendDay::Always, "bare", std::vector<sdk::analytics::Parameter>{}, false,
                   EventLogRepeatState::Every);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // 2.5 is exact in both float and double, so the JSON values can be compared for equality.
    EXPECT_EQ(lines[0]["params"], nlohmann::json({{"Seconds", 2.5}}));
    EXPECT_EQ(lines[1]["name"], "ALL_custom");
    EXPECT_EQ(lines[1]["params"], nlohmann::json({{"a", 1}, {"b", "two"}}));
    EXPECT_EQ(lines[2]["name"], "bare");
    EXPECT_EQ(lines[2]["params"], nlohmann::json::object());
}

TEST_F(EventLoggerTest, RouletteNameCarriesSessionCountAndLevel) {
    Prefs::SetInt("SC_Session", 122); // the counter below is session 123
    TQUL::Util::Sessions::SessionCounter counter;
    struct Case {
        int level;
        const char* name;
    };
    // Levels 1 and 3 carry a number of their own, 0020 and 0080; levels 0 and 4 have none and the
    // name simply leaves it out. GenerateEventName builds the bare name, with no day tag and
    // nothing sent.
    for (const Case& c : {Case{1, "P123_0020_Lv1_displayRoulette_test"}, Case{3, "P123_0080_Lv3_displayRoulette_test"},
                          Case{4, "P123_Lv4_displayRoulette_test"}, Case{0, "P123_Lv0_displayRoulette_test"}})
        EXPECT_EQ(Log0020DisplayRoulette(counter, c.level).GenerateEventName(), c.name);
    // A new counter adds one to the stored value, giving session 5. It is padded to two digits as
    // P05, while 123 above stays as it is.
    Prefs::SetInt("SC_Session", 4);
    EXPECT_EQ(Log0020DisplayRoulette(TQUL::Util::Sessions::SessionCounter(), 2).GenerateEventName(),
              "P05_0050_Lv2_displayRoulette_test");
}

TEST_F(EventLoggerTest, StageNumberComesFromTheRecordsUntilAProviderIsInstalled) {
    EXPECT_EQ(LogHoldObject().GenerateEventName(), "0321_1stObjectHold_1"); // no record yet
    // The default constructors look the stage up anew, so the changed record shows in the next
    // event built.
    Prefs::SetInt("User+Data_StageID", 7);
    EXPECT_EQ(LogHoldObject().GenerateEventName(), "0321_1stObjectHold_7");
    EXPECT_EQ(LogDisplayStage(SendDay::Day0).GenerateEventName(), "0320_StageDisplay_7");
    EXPECT_EQ(LogCorrect(false).GenerateEventName(), "0323_AnswerIncorrect_7");
    // An installed provider takes precedence over the record of 7. Its 31 is past the last logged
    // stage, 30, so the events refuse to be sent.
    EventLogger::SetStageProvider([] { return 31; });
    EXPECT_FALSE(LogRetry().CanSend());
    EXPECT_FALSE(LogStageClear(SendDay::Day0).CanSend());
    // The provider is static; clearing it brings the stored record back into use.
    EventLogger::SetStageProvider({});
    EXPECT_EQ(LogRetry().GenerateEventName(), "0324_StageRetry_7");
}

TEST_F(EventLoggerTest, RefusedNamesAreStillRecordedAsSent) {
    EventLogger logger = NewLogger();
    // One character more than the service layer accepts. Recording happens regardless of the
    // refusal, so a Once event with such a name is tried a single time.
    const std::string tooLong(41, 'x');
    logger.SendLog(SendDay::Always, tooLong, std::nullopt, false, EventLogRepeatState::Once);
    logger.SendLog(SendDay::Always, tooLong, std::nullopt, false, EventLogRepeatState::Once);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(CountLogs("eventName length error"), 1); // the second was dropped as already sent
    EXPECT_TRUE(logger.GetSentLogData().IsEventAlreadySent(tooLong));
    // The comparison with stored names is case-sensitive.
    EXPECT_FALSE(logger.GetSentLogData().IsEventAlreadySent(std::string(41, 'X')));
}

TEST_F(EventLoggerTest, ArgumentErrors) {
    EventLogger logger = NewLogger();
    // A value outside the handled timings. The gate check and the tag builder throw different
    // types, and SendLog gives out_of_range, which shows that the gate is consulted before the tag
    // is built.
    const auto bad = static_cast<SendDay>(3);
    EXPECT_THROW(logger.CanSendLogTiming(bad), std::out_of_range);
    EXPECT_THROW(logger.GetDayString(bad), std::invalid_argument);
    EXPECT_THROW(logger.SendLog(bad, Log010Splash()), std::out_of_range);
    // The accepted percentages run from 0 to 100 inclusive; these two lie just outside.
    EXPECT_THROW(Send(logger, Log020GameLoading(101)), std::invalid_argument);
    EXPECT_THROW(Send(logger, Log020GameLoading(-1)), std::invalid_argument);
    EXPECT_TRUE(Lines().empty());

    // The percent is only checked once the gate has let the event through.
    EventLogger day8 = LoggerOnDay(kNoon, kNoon + 8 * kDay);
    // On day 8 the Day0 gate is closed, so the event is dropped before its name is built and the
    // bad percentage goes unnoticed.
    EXPECT_NO_THROW(Send(day8, Log020GameLoading(101)));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(EventLoggerTest, DamagedSentListStartsOverWithOneWarning) {
    // Each text fails at a different point: not JSON, no object, a list that is a string, entries
    // that are numbers, a missing key, and a text cut off before its end.
    const std::vector<std::string> damaged = {
        "not json", "[]", R"({"_sentLogs":"Day0_0010_Splash"})", R"({"_sentLogs":[1,2]})",
        R"({"other":[]})", R"({"_sentLogs":["Day0_0010_Splash")",
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        Prefs::ResetStatics();
        logs.clear();
        Prefs::SetString(kSentKey, text);
        EventLogger logger = NewLogger();
        // One warning, and it names the key. The logger then works with an empty list, so an event
        // listed in the damaged text may be sent again.
        EXPECT_EQ(CountLogs("warning: "), 1);
        EXPECT_EQ(CountLogs(kSentKey), 1);
        EXPECT_TRUE(logger.GetSentLogData().SentLogs().empty());
        NewLogger(); // the damage was repaired, so no second warning
        EXPECT_EQ(CountLogs("warning: "), 1);
    }
    Prefs::ResetStatics();
    logs.clear();
    // Stored under the right key but with the wrong type. This is handled like damaged text, and
    // the logger must still send afterwards.
    Prefs::SetInt(kSentKey, 5);
    EventLogger logger = NewLogger();
    EXPECT_EQ(CountLogs("warning: "), 1);
    const size_t before = Lines().size();
    Send(logger, Log010Splash());
    EXPECT_EQ(Lines().size(), before + 1);
}

TEST_F(EventLoggerTest, StoredListKeepsOrderAndDropsRepeats) {
    Prefs::SetString(kSentKey, R"({"_sentLogs":["b","a","b"]})");
    EventLogger logger = NewLogger();
    // The second "b" is dropped on reading and the first keeps its place. This is not treated as
    // damage, so no warning is logged.
    EXPECT_EQ(logger.GetSentLogData().SentLogs(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(CountLogs("warning: "), 0);
    // "a" is known from the stored list and is dropped; "c" is new, goes out and is added at the
    // end.
    logger.SendLog(SendDay::Always, "a", std::nullopt, false, EventLogRepeatState::Once);
    logger.SendLog(SendDay::Always, "c", std::nullopt, false, EventLogRepeatState::Once);
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"c"}));
    EXPECT_EQ(Prefs::GetString(kSentKey), R"({"_sentLogs":["b","a","c"]})");
}

TEST_F(EventLoggerTest, DamagedFirstLaunchMomentCountsAsTheFirstLaunchWithOneWarning) {
    // Covers text without digits, trailing and leading extra characters, a lone sign, a number
    // that parses but lies past year 9999, and one too large for 64 bits.
    const std::vector<std::string> damaged = {"abc", "12x", " -8584967188854775808", "-", "9223372036854775807",
                                              "99999999999999999999999"};
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        Prefs::ResetStatics();
        logs.clear();
        Clock::SetFixed(kNoon);
        Prefs::SetString(kAwakeKey, text);
        EXPECT_EQ(NewLogger().PlayDayCount(), 0);
        EXPECT_EQ(CountLogs("warning: "), 1);
        EXPECT_EQ(CountLogs(kAwakeKey), 1);
        // The damaged text is replaced by the current moment, the same value a true first launch
        // at noon would store.
        EXPECT_EQ(Prefs::GetString(kAwakeKey), "-8584967188854775808");
        // A day later the count is 1 and no further warning appears, so the replacement was read
        // back as a valid moment.
        Clock::Advance(kDay);
        EXPECT_EQ(NewLogger().PlayDayCount(), 1);
        EXPECT_EQ(CountLogs("warning: "), 1);
    }
    Prefs::ResetStatics();
    logs.clear();
    Clock::SetFixed(kNoon);
    // A value of another type counts as damaged too, whatever number it holds.
    Prefs::SetFloat(kAwakeKey, 1.0f);
    EXPECT_EQ(NewLogger().PlayDayCount(), 0);
    EXPECT_EQ(CountLogs("warning: "), 1);
    // An empty text is simply absent: a first launch without complaint.
    Prefs::ResetStatics();
    logs.clear();
    Prefs::SetString(kAwakeKey, "");
    EXPECT_EQ(NewLogger().PlayDayCount(), 0);
    EXPECT_EQ(CountLogs("warning: "), 0);
}

TEST_F(EventLoggerTest, BehaviourBuildsItsLoggerFromItsTags) {
    auto* go = engine::GameObject::Create("Logger");
    auto* b = go->AddComponent<EventLoggerBehaviour>("pre_", "_suf");
    ASSERT_NE(b->EventLogger(), nullptr);
    // The tag is prefix, day and suffix joined as given: "pre_" + "Day0" + "_suf".
    EXPECT_EQ(b->EventLogger()->GetDayString(SendDay::Day0), "pre_Day0_suf");
    auto* dup = engine::GameObject::Create("Another")->AddComponent<EventLoggerBehaviour>();
    EXPECT_EQ(EventLoggerBehaviour::Inst, b);
    // A duplicate behaviour builds no logger, so code holding one must expect a null pointer; the
    // working logger is reached through Inst.
    EXPECT_EQ(dup->EventLogger(), nullptr);
}

} // namespace
