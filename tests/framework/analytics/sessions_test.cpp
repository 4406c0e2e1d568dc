/*
 * Each SessionCounter counts one session in its constructor: it reads the counts and the last date
 * from Prefs, raises the total, and either raises the day count or starts it again at 1 when the
 * local date differs. The new values go straight back under the SC_ keys, so building another
 * counter stands in for another launch. SessionCounterBehaviour does this as a component and keeps
 * a second instance from counting.
 */
#include <functional>
#include <limits>
#include <string>
#include <gtest/gtest.h>
#include "AnalyticsFixture.h"
#include "engine/core/GameObject.h"
#include "framework/analytics/Sessions/SessionCounter.h"
#include "framework/analytics/Sessions/SessionCounterBehaviour.h"

using analyticstest::kDay;
using analyticstest::kNoon;
using engine::Clock;
using engine::Prefs;
using TQUL::Util::Sessions::SessionCounter;
using TQUL::Util::Sessions::SessionCounterBehaviour;

namespace {

class SessionCounterTest : public analyticstest::AnalyticsFixture {};

TEST_F(SessionCounterTest, CountsPerDayAndInTotal) {
    struct Step {
        double advance;
        int all, today;
    };
    const Step steps[] = {
        {0, 1, 1},
        {3600, 2, 2},      // same date
        {10 * 3600.0, 3, 3}, // 23:00, still the same date
        {3600, 4, 1},      // midnight passed
        {kDay, 5, 1},
        {0, 6, 2},
        {-kDay, 7, 1}, // clock set back: another date, so a new day count
    };
    // Only the last date is stored, so the test is for a different date, not a later one. The
    // final step returns to a date counted before, yet its day count starts at 1 because the
    // earlier one is gone.
    for (const auto& s : steps) {
        Clock::Advance(s.advance);
        SessionCounter c;
        EXPECT_EQ(c.AllSessionCount(), s.all);
        EXPECT_EQ(c.TodaySessionCount(), s.today);
    }
    const auto today = TQUL::Utils::DateTime::Now();
    EXPECT_EQ(Prefs::GetInt("SC_Session"), 7);
    EXPECT_EQ(Prefs::GetInt("SC_DaySession"), 1);
    EXPECT_EQ(Prefs::GetInt("SC_lastYear"), today.Year());
    EXPECT_EQ(Prefs::GetInt("SC_lastMonth"), today.Month());
    EXPECT_EQ(Prefs::GetInt("SC_lastDay"), today.Day());
}

// Stored counts the counter cannot count on: a negative or mistyped one starts again from 0 with
// one warning naming the key; the top of int is held there instead of wrapping negative.
struct StoredCountCase {
    const char* name;
    std::function<void()> store;
    int all, today;
    int warnings;
};

class StoredCountTest : public SessionCounterTest, public ::testing::WithParamInterface<StoredCountCase> {};

TEST_P(StoredCountTest, IsCountedOnSafely) {
    SessionCounter first; // today's date is stored, so the day count carries on
    GetParam().store();
    // Marks where the second counter's output begins, so messages from the first are left out.
    const size_t before = logs.size();
    SessionCounter c;
    EXPECT_EQ(c.AllSessionCount(), GetParam().all);
    EXPECT_EQ(c.TodaySessionCount(), GetParam().today);
    EXPECT_EQ(Prefs::GetInt("SC_Session"), GetParam().all);
    int warnings = 0;
    for (size_t i = before; i < logs.size(); ++i)
        if (logs[i].rfind("warning: ", 0) == 0 && logs[i].find("SC_") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, GetParam().warnings);
}

constexpr int kTop = std::numeric_limits<int>::max();

// The first counter leaves both counts at 1, so a count left alone ends at 2, and a rejected one
// restarts from 0 and ends at 1. The last argument names each case; GoogleTest needs those names
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Hostile, StoredCountTest,
    ::testing::Values(
        StoredCountCase{"TotalAtTheTop", [] { Prefs::SetInt("SC_Session", kTop); }, kTop, 2, 0},
        StoredCountCase{"TodayAtTheTop", [] { Prefs::SetInt("SC_DaySession", kTop); }, 2, kTop, 0},
        StoredCountCase{"TotalNegative", [] { Prefs::SetInt("SC_Session", -4); }, 1, 2, 1},
        StoredCountCase{"TodayNegative", [] { Prefs::SetInt("SC_DaySession", -1); }, 2, 1, 1},
        StoredCountCase{"TotalText", [] { Prefs::SetString("SC_Session", "many"); }, 1, 2, 1},
        StoredCountCase{"TotalFloat", [] { Prefs::SetFloat("SC_Session", 3e9f); }, 1, 2, 1}),
    [](const ::testing::TestParamInfo<StoredCountCase>& info) { return std::string(info.param.name); });

TEST_F(SessionCounterTest, DateIsTheLocalOne) {
    Clock::SetUtcOffset(-8 * 3600);
    Clock::SetFixed(kNoon - 12 * 3600 + 7 * 3600); // 07:00 UTC = 23:00 the evening before, local
    SessionCounter first;
    Clock::Advance(2 * 3600); // 09:00 UTC, the same UTC date, but past local midnight
    // Local time is now 01:00 on the next date (09:00 minus 8 hours), so the day count restarts.
    SessionCounter second;
    EXPECT_EQ(second.TodaySessionCount(), 1);
    EXPECT_EQ(second.AllSessionCount(), 2);
}

TEST_F(SessionCounterTest, DayCountNeedsAllThreeDateKeys) {
    SessionCounter first;
    // One missing part makes the stored date unusable, so the day count restarts at 1 while the
    // total still goes from 1 to 2.
    Prefs::DeleteKey("SC_lastMonth");
    SessionCounter second;
    EXPECT_EQ(second.TodaySessionCount(), 1);
    EXPECT_EQ(second.AllSessionCount(), 2);
}

TEST_F(SessionCounterTest, CountsSurviveAnAbruptEnd) {
    const std::string store = dir + "/prefs.db";
    ASSERT_TRUE(Prefs::Open(store).Ok());
    // Temporaries are enough, as the counting is done on construction and does not depend on how
    // long the object lives.
    SessionCounter();
    SessionCounter();
    Prefs::ResetStatics(); // killed: nothing gets flushed now
    ASSERT_TRUE(Prefs::Open(store).Ok());
    SessionCounter third;
    EXPECT_EQ(third.AllSessionCount(), 3);
    EXPECT_EQ(third.TodaySessionCount(), 3);
}

TEST_F(SessionCounterTest, BehaviourCountsOnceForTheSurvivingInstance) {
    auto* b = engine::GameObject::Create("Sessions")->AddComponent<SessionCounterBehaviour>();
    EXPECT_EQ(b->AllSessionCount(), 1);
    EXPECT_EQ(b->TodaySessionCount(), 1);
    // The duplicate reports 0 rather than the survivor's count, and the stored total stays at 1.
    auto* dup = engine::GameObject::Create("Again")->AddComponent<SessionCounterBehaviour>();
    EXPECT_EQ(dup->AllSessionCount(), 0);
    EXPECT_EQ(Prefs::GetInt("SC_Session"), 1);
}

} // namespace
