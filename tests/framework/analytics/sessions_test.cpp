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

TEST_F(SessionCounterTest, DateIsTheLocalOne) {
    Clock::SetUtcOffset(-8 * 3600);
    Clock::SetFixed(kNoon - 12 * 3600 + 7 * 3600); // 07:00 UTC = 23:00 the evening before, local
    SessionCounter first;
    Clock::Advance(2 * 3600); // 09:00 UTC, the same UTC date, but past local midnight
    SessionCounter second;
    EXPECT_EQ(second.TodaySessionCount(), 1);
    EXPECT_EQ(second.AllSessionCount(), 2);
}

TEST_F(SessionCounterTest, DayCountNeedsAllThreeDateKeys) {
    SessionCounter first;
    Prefs::DeleteKey("SC_lastMonth");
    SessionCounter second;
    EXPECT_EQ(second.TodaySessionCount(), 1);
    EXPECT_EQ(second.AllSessionCount(), 2);
}

TEST_F(SessionCounterTest, CountsSurviveAnAbruptEnd) {
    const std::string store = dir + "/prefs.db";
    ASSERT_TRUE(Prefs::Open(store).Ok());
    SessionCounter();
    SessionCounter();
    Prefs::ResetForTests(); // killed: nothing gets flushed now
    ASSERT_TRUE(Prefs::Open(store).Ok());
    SessionCounter third;
    EXPECT_EQ(third.AllSessionCount(), 3);
    EXPECT_EQ(third.TodaySessionCount(), 3);
}

TEST_F(SessionCounterTest, BehaviourCountsOnceForTheSurvivingInstance) {
    auto* b = engine::GameObject::Create("Sessions")->AddComponent<SessionCounterBehaviour>();
    EXPECT_EQ(b->AllSessionCount(), 1);
    EXPECT_EQ(b->TodaySessionCount(), 1);
    auto* dup = engine::GameObject::Create("Again")->AddComponent<SessionCounterBehaviour>();
    EXPECT_EQ(dup->AllSessionCount(), 0);
    EXPECT_EQ(Prefs::GetInt("SC_Session"), 1);
}

} // namespace
