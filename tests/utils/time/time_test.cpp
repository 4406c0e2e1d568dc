/*
 * Runs the TimeManager clock, the countdown timers with their TimerManager, and the NowUtil server
 * clock against a pinned device clock, and checks the times they report. The fixture fixes the
 * frame length at a quarter second, so Step(4) is one second of game time unless a test sets its
 * own dt. TimeManager and TimerManager advance with the frames, while NowUtil follows the pinned
 * Clock and the last Adjust. A timer counts down once a TimerManager exists and Start has put it
 * on that manager's list.
 */
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "framework/shell/TimeManager.h"
#include "framework/shell/Timer.h"
#include "framework/shell/TimerManager.h"
#include "support/EngineTest.h"
#include "utils/time/DateTime.h"
#include "utils/time/NowUtil.h"
#include "engine/core/Statics.h"

using engine::Clock;
using engine::GameObject;
using TQUL::Manager::TimeManager;
using TQUL::Manager::TimerManager;
using TQUL::Utils::DateTime;
using TQUL::Utils::DateTimeKind;
using TQUL::Utils::Timer;
using Vantor::VTUL::Utils::NowUtil;

namespace {

// Waits for the clock through InitWaitAsync and notes when it got through.
class ClockWaiter : public engine::Behaviour {
public:
    bool done = false;
    void Start() override { StartCoroutine(Wait()); }
    engine::Routine Wait() {
        // The coroutine stays suspended here until a manager exists and has a start time, so done
        // being false means it is still waiting.
        co_await TimeManager::InitWaitAsync();
        done = true;
    }
};

class TimeTest : public cstest::EngineTest {
protected:
    // Static state is cleared before the clock is pinned, so a manager or server difference left
    // by an earlier test cannot leak into this one.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Statics::ResetStatics();
        NowUtil::ResetStatics();
        Clock::SetFixed(1700000000.0);
        Clock::SetUtcOffset(0);
        dt = 0.25f; // exact in binary, so frame sums hit whole seconds exactly
    }
    // Undoes SetUp: the pinned clock goes back to the system clock, and the base fixture is torn
    // down last because it was set up first.
    void TearDown() override {
        NowUtil::ResetStatics();
        Clock::UseSystem();
        engine::Statics::ResetStatics();
        EngineTest::TearDown();
    }

    // The component stays with its game object, so tests use the pointer without deleting it.
    static TimeManager* AddTimeManager() { return GameObject::Create("Common")->AddComponent<TimeManager>(); }
    static TimerManager* AddTimerManager() { return GameObject::Create("Timers")->AddComponent<TimerManager>(); }
};

// ---------------------------------------------------------------- TimeManager

TEST_F(TimeTest, ElapsedTimeCountsScaledFrameTimeSinceTheStartTime) {
    TimeManager* tm = AddTimeManager();
    // Without a start time the manager reports 0 rather than the device's time.
    EXPECT_FALSE(tm->Initialized);
    EXPECT_EQ(tm->GetCurrentTimeUnix(), 0);

    // 0.1 has no exact binary form, so the sum over 107 frames is compared with a tolerance. The
    // total of 10.7 s also tells truncation from rounding: 1000 + 10.7 must read 1010, not 1011.
    dt = 0.1f;
    tm->SetStartTimeUnix(1000);
    EXPECT_TRUE(tm->Initialized);
    Step(107); // 10.7 s
    EXPECT_NEAR(tm->ElaspedTimeSecond(), 10.7f, 1e-3f);
    EXPECT_EQ(tm->GetCurrentTimeUnix(), 1010);
    EXPECT_EQ(tm->CurrentTimeUnix(), 1010);
    // Counts from the given time to the current one: 1010 - 990 = 20.
    EXPECT_EQ(tm->GetElapsedTimeSeconds(990), 20);

    // Paused by time scale 0: the counter stands still.
    engine::Time::SetTimeScale(0.0f);
    // At normal scale these frames would add 2 s and move the clock to 1012.
    Step(20);
    EXPECT_EQ(tm->GetCurrentTimeUnix(), 1010);
    engine::Time::SetTimeScale(1.0f);

    // A resume hand-over restarts the counter.
    tm->SetCurrentTimeUnix(5000);
    EXPECT_EQ(tm->ElaspedTimeSecond(), 0.0f);
    // 25 frames of 0.1 s are 2.5 s, so the clock reads 5002. Had the old 10.7 s been kept, it
    // would read 5013.
    Step(25);
    EXPECT_EQ(tm->GetCurrentTimeUnix(), 5002);
}

// SetCurrentTimeUnix gives a readable time but leaves Initialized as it is: it neither sets the
// flag before a start time nor clears it afterwards.
TEST_F(TimeTest, SetCurrentTimeUnixBeforeAnyStartTimeLeavesItUninitialised) {
    TimeManager* tm = AddTimeManager();
    tm->SetCurrentTimeUnix(1234);
    EXPECT_FALSE(tm->Initialized);
    EXPECT_EQ(tm->GetCurrentTimeUnix(), 1234);
    tm->SetStartTimeUnix(2000);
    tm->SetCurrentTimeUnix(3000);
    EXPECT_TRUE(tm->Initialized) << "once initialised it stays so";
}

TEST_F(TimeTest, CurrentTimeUnixWriteReplacesOnlyTheStoredCurrentTime) {
    TimeManager* tm = AddTimeManager();
    tm->SetStartTimeUnix(1000);
    Step(8); // 2 s
    // Start time and current time are stored apart but share one elapsed counter. After 2 s the
    // getter gives 7000 + 2 and the property 1000 + 2. Unlike SetCurrentTimeUnix, this write does
    // not restart the counter.
    tm->CurrentTimeUnix(7000);
    EXPECT_EQ(tm->GetCurrentTimeUnix(), 7002);
    EXPECT_EQ(tm->CurrentTimeUnix(), 1002) << "the read side follows the start time";
    EXPECT_EQ(tm->ElaspedTimeSecond(), 2.0f);
}

TEST_F(TimeTest, StartTimeGivenBeforeTheFirstFrameSurvivesIt) {
    TimeManager* tm = nullptr;
    // The manager is made inside World::Build and given its start time before any frame has run.
    // If its first frame cleared the fields, 4242 would be lost; four frames add one second to it.
    engine::World::Build([&] { tm = AddTimeManager(); });
    tm->SetStartTimeUnix(4242);
    Step(4);
    EXPECT_EQ(tm->CurrentTimeUnix(), 4243);
    EXPECT_EQ(tm->GetCurrentTimeUnix(), 4243);
}

// Takes away one obstacle at a time: first there is no manager, then a manager without a start
// time, then a current time alone. The waiter must stay suspended through all three.
TEST_F(TimeTest, InitWaitAsyncWaitsForAManagerAndItsStartTime) {
    ClockWaiter* waiter = GameObject::Create("Waiter")->AddComponent<ClockWaiter>();
    Step(3);
    EXPECT_FALSE(waiter->done) << "no time manager yet";
    TimeManager* tm = AddTimeManager();
    Step(3);
    EXPECT_FALSE(waiter->done) << "no start time yet";
    tm->SetCurrentTimeUnix(10);
    Step();
    EXPECT_FALSE(waiter->done) << "a resume hand-over does not initialise";
    tm->SetStartTimeUnix(10);
    // One frame after the start time is enough for the waiter to resume.
    Step();
    EXPECT_TRUE(waiter->done);
}

TEST_F(TimeTest, GetDateTimeIsUtc) {
    TimeManager* tm = AddTimeManager();
    Clock::SetUtcOffset(9 * 3600); // the device's zone plays no part
    tm->SetStartTimeUnix(1700000000);
    // 1700000000 is 2023-11-14 22:13:20 in UTC. Had the nine-hour offset been added, the result
    // would be 07:13 on the 15th, so both the day and the hour would show it.
    const DateTime d = tm->GetDateTime();
    EXPECT_EQ(d.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(d.Year(), 2023);
    EXPECT_EQ(d.Month(), 11);
    EXPECT_EQ(d.Day(), 14);
    EXPECT_EQ(d.Hour(), 22);
}

TEST_F(TimeTest, GetPassDaysCountsCalendarDays) {
    // Each row gives the clock's time, the time to compare with, and the signed number of dates
    // between them.
    struct Case {
        const char* name;
        int nowY, nowM, nowD, nowH, nowMin, nowS;
        int thenY, thenM, thenD, thenH, thenMin, thenS;
        int64_t days;
    };
    // Dividing elapsed seconds by 86400 would fail here: two seconds across midnight count as 1,
    // and 47:59:58 spread over two dates also counts as 1. The February rows pin the leap rule,
    // under which 2100 has no 29 February because it divides by 100 but not by 400.
    const Case cases[] = {
        {"same day", 2024, 5, 10, 23, 59, 59, 2024, 5, 10, 0, 0, 0, 0},
        {"across midnight, two seconds apart", 2024, 5, 11, 0, 0, 1, 2024, 5, 10, 23, 59, 59, 1},
        {"almost two days but one date apart", 2024, 5, 11, 23, 59, 59, 2024, 5, 10, 0, 0, 0, 1},
        {"month boundary", 2024, 5, 1, 1, 0, 0, 2024, 4, 30, 23, 0, 0, 1},
        {"over a leap day", 2024, 3, 1, 12, 0, 0, 2024, 2, 28, 12, 0, 0, 2},
        {"onto a leap day", 2024, 2, 29, 0, 0, 0, 2024, 2, 28, 23, 0, 0, 1},
        {"no leap day in 2023", 2023, 3, 1, 12, 0, 0, 2023, 2, 28, 12, 0, 0, 1},
        {"no leap day in 2100", 2100, 3, 1, 0, 0, 0, 2100, 2, 28, 0, 0, 0, 1},
        {"year boundary", 2025, 1, 1, 0, 0, 0, 2024, 12, 31, 23, 59, 59, 1},
        {"a whole leap year", 2025, 1, 1, 0, 0, 0, 2024, 1, 1, 0, 0, 0, 366},
        {"later date gives a negative count", 2024, 5, 10, 12, 0, 0, 2024, 5, 13, 1, 0, 0, -3},
    };
    TimeManager* tm = AddTimeManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DateTime now = DateTime::FromCivil(c.nowY, c.nowM, c.nowD, c.nowH, c.nowMin, c.nowS);
        const DateTime then = DateTime::FromCivil(c.thenY, c.thenM, c.thenD, c.thenH, c.thenMin, c.thenS);
        // Setting the start time again moves the same manager to the next row's time; no frames
        // run in between.
        tm->SetStartTimeUnix(static_cast<int64_t>(now.Seconds()));
        EXPECT_EQ(tm->GetPassDays(then), c.days);
        // The overload taking Unix seconds must agree with the DateTime one.
        EXPECT_EQ(tm->GetPassDays(static_cast<int64_t>(then.Seconds())), c.days);
    }
}

TEST_F(TimeTest, GetPassDaysTakesALocalDateTimeByItsOwnCalendarDate) {
    TimeManager* tm = AddTimeManager();
    tm->SetStartTimeUnix(static_cast<int64_t>(DateTime::FromCivil(2024, 5, 11, 2, 0, 0).Seconds()));
    // 2024-05-10 23:00 on a UTC-5 wall clock is already the 11th in UTC; its own date is the 10th.
    Clock::SetUtcOffset(-5 * 3600);
    const DateTime localEvening = DateTime::FromCivil(2024, 5, 10, 23, 0, 0, DateTimeKind::Local);
    // The clock's date is the 11th and the argument's own date is the 10th, which gives 1.
    // Converted to UTC the same instant is 04:00 on the 11th, which gives 0, so the kind must not
    // be converted silently.
    EXPECT_EQ(tm->GetPassDays(localEvening), 1);
    EXPECT_EQ(tm->GetPassDays(localEvening.ToUniversalTime()), 0);
}

// ---------------------------------------------------------------- Timer and TimerManager

TEST_F(TimeTest, TimerEndsOnceAfterItsTimeAndLeavesTheList) {
    TimerManager* manager = AddTimerManager();
    Timer timer;
    int ends = 0;
    timer.AddTimerEndEvent([&] { ++ends; });
    timer.SetTime(3.0f, 100);
    timer.Start();
    EXPECT_TRUE(manager->ContainsTimer(&timer));

    // Eleven frames of 0.25 s leave 0.25 s of the 3 s; the twelfth brings the timer to zero and
    // raises the event.
    Step(11); // 2.75 s
    EXPECT_TRUE(timer.IsActive());
    EXPECT_EQ(ends, 0);
    EXPECT_FLOAT_EQ(timer.Params.Time, 0.25f);
    Step(); // 3 s
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer.IsActive());
    EXPECT_FALSE(manager->ContainsTimer(&timer));
    Step(8);
    EXPECT_EQ(ends, 1);

    // SetTime and Start run it again.
    timer.SetTime(0.5f, 200);
    timer.Start();
    // Two frames use up the 0.5 s. The listener from the first run is still attached, so the count
    // goes on from 1 to 2.
    Step(2);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(timer.Params.TimeStamp, 200);
}

TEST_F(TimeTest, SubTimeBeyondWhatIsLeftEndsAtOnceAtZero) {
    TimerManager* manager = AddTimerManager();
    Timer timer;
    int ends = 0;
    timer.AddTimerEndEvent([&] { ++ends; });
    timer.SetTime(3.0f, 0);
    timer.Start();
    // Taking 5 s from 3 s stops at zero for both the time left and the origin. The end event is
    // raised inside this call, before any frame runs.
    timer.SubTime(5.0f, 77);
    EXPECT_EQ(timer.Params.Time, 0.0f);
    EXPECT_EQ(timer.Params.OriginTime, 0.0f);
    EXPECT_EQ(timer.Params.TimeStamp, 77);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(manager->ContainsTimer(&timer));
    Step(4);
    EXPECT_EQ(ends, 1) << "an ended timer does not end again by itself";
}

TEST_F(TimeTest, AddAndSubTimeMoveTheOriginWithTheTimeLeft) {
    Timer timer;
    int ends = 0;
    timer.AddTimerEndEvent([&] { ++ends; });
    timer.SetTime(3.0f, 1);
    // OriginTime takes the same change as Time: 3 + 2 = 5, then 5 - 1.5 = 3.5. No manager exists
    // here, so the events come from the calls alone.
    timer.AddTime(2.0f, 2);
    EXPECT_EQ(timer.Params.Time, 5.0f);
    EXPECT_EQ(timer.Params.OriginTime, 5.0f);
    timer.SubTime(1.5f, 3);
    EXPECT_EQ(timer.Params.Time, 3.5f);
    EXPECT_EQ(timer.Params.OriginTime, 3.5f);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(timer.CheckEndEvent());
    timer.SubTime(3.5f, 4);
    EXPECT_EQ(ends, 1);
    // CheckEndEvent does more than ask: with no time left it raises the end event again and
    // returns true, while with 3.5 s left it returned false and raised nothing.
    EXPECT_TRUE(timer.CheckEndEvent());
    EXPECT_EQ(ends, 2);
}

TEST_F(TimeTest, ATimerEndingMidPassDoesNotCostTheOthersTheirStep) {
    TimerManager* manager = AddTimerManager();
    Timer first, second, third;
    first.SetTime(0.25f, 0); // ends in the first frame and leaves the list
    second.SetTime(2.0f, 0);
    third.SetTime(2.0f, 0);
    first.Start();
    second.Start();
    third.Start();
    // The first timer takes itself off the list while the manager is walking it. A plain index
    // walk would then skip the second, which would still show 2.0 instead of 1.75.
    Step();
    EXPECT_FALSE(manager->ContainsTimer(&first));
    EXPECT_FLOAT_EQ(second.Params.Time, 1.75f);
    EXPECT_FLOAT_EQ(third.Params.Time, 1.75f);
    EXPECT_EQ(manager->Timers().size(), 2u);
}

TEST_F(TimeTest, TimerOperationsWithoutAManagerDoNothing) {
    Timer timer;
    timer.SetTime(1.0f, 0);
    timer.Start();
    timer.Stop();
    timer.UpdateTimeStamp(50); // no time manager: nothing, not even the time stamp
    EXPECT_EQ(timer.Params.TimeStamp, 0);
    EXPECT_EQ(timer.Params.Time, 1.0f);
    Step(8);
    EXPECT_EQ(timer.Params.Time, 1.0f) << "nothing drives an unstarted timer";

    TimerManager* manager = AddTimerManager();
    timer.Start();
    // A second Start must not add a second entry, or the timer would lose two steps in each frame.
    timer.Start();
    EXPECT_EQ(manager->Timers().size(), 1u) << "started twice, held once";
}

TEST_F(TimeTest, DestroyedTimerLeavesTheList) {
    TimerManager* manager = AddTimerManager();
    auto timer = std::make_unique<Timer>();
    timer->SetTime(5.0f, 0);
    timer->Start();
    ASSERT_EQ(manager->Timers().size(), 1u);
    // The list refers to timers it does not own, so destruction has to take the entry out before
    // the next pass reaches it.
    timer.reset();
    EXPECT_TRUE(manager->Timers().empty());
    Step(2); // and the pass does not touch it
}

TEST_F(TimeTest, RemovingTheStopActionKeepsAnEndedTimerListed) {
    TimerManager* manager = AddTimerManager();
    Timer timer;
    // Leaving the list is itself an end action under a fixed id. The first removal finds it and
    // the second returns false because it is gone.
    EXPECT_TRUE(timer.RemoveTimerEndEvent(Timer::StopActionId));
    EXPECT_FALSE(timer.RemoveTimerEndEvent(Timer::StopActionId));
    timer.SetTime(0.25f, 0);
    timer.Start();
    Step();
    EXPECT_FALSE(timer.IsActive());
    // Being active and being listed are separate: the time has run out, yet nothing took the timer
    // off the list.
    EXPECT_TRUE(manager->ContainsTimer(&timer));
}

TEST_F(TimeTest, UpdateTimeStampCatchesUpWithTheTimeManagersClock) {
    TimeManager* tm = AddTimeManager();
    tm->SetStartTimeUnix(1000);
    Timer timer;
    int ends = 0;
    timer.AddTimerEndEvent([&] { ++ends; });
    timer.SetTime(60.0f, 1000);

    tm->SetCurrentTimeUnix(1025); // back from the background 25 s later
    // Time away is measured from the stored stamp: 1025 - 1000 = 25 s come off 60, leaving 35, and
    // the stamp moves to 1025 so those seconds are not taken twice.
    timer.UpdateTimeStamp(1025);
    EXPECT_EQ(timer.Params.Time, 35.0f);
    EXPECT_EQ(timer.Params.OriginTime, 35.0f);
    EXPECT_EQ(timer.Params.TimeStamp, 1025);
    EXPECT_EQ(ends, 0);

    tm->SetCurrentTimeUnix(1100);
    // Another 75 s have passed with 35 left, so the time stops at zero and the event fires.
    timer.UpdateTimeStamp(1100);
    EXPECT_EQ(timer.Params.Time, 0.0f);
    EXPECT_EQ(ends, 1);
}

// ---------------------------------------------------------------- NowUtil

TEST_F(TimeTest, NowUtilFollowsTheServerAfterAdjust) {
    Clock::SetFixed(1000.7);
    EXPECT_EQ(NowUtil::DeviceNow(), 1000);
    EXPECT_DOUBLE_EQ(NowUtil::NowF(), 1000.7);
    NowUtil::Adjust(900);
    // The difference is taken with the fraction and then cut towards zero: 1000.7 - 900 = 100.7
    // becomes 100. NowF then subtracts the whole 100 and keeps the .7.
    EXPECT_EQ(NowUtil::DeltaUnixTime(), 100);
    EXPECT_NEAR(NowUtil::NowF(), 900.7, 1e-9);
    EXPECT_EQ(NowUtil::Now(), 900);
    EXPECT_NEAR(NowUtil::DeltaF(int64_t{1000}), 99.3, 1e-9);
    EXPECT_EQ(NowUtil::Delta(int64_t{1000}), 99);
    // 800 - 900.7 = -100.7 is cut towards zero, where rounding down would give -101.
    EXPECT_EQ(NowUtil::Delta(int64_t{800}), -100) << "past end times are negative";
    // A device behind the server.
    NowUtil::Adjust(1500);
    // 1000.7 - 1500 = -499.3 becomes -499; dropping the device's fraction first would give -500.
    EXPECT_EQ(NowUtil::DeltaUnixTime(), -499);
}

TEST_F(TimeTest, NowUtilDeltaIsCappedAndSaturated) {
    // The end time lies ten seconds beyond the largest int, so the remaining time stops at
    // 2147483647.
    EXPECT_EQ(NowUtil::DeltaF(int64_t{1700000000} + 2147483647LL + 10), 2147483647.0);
    EXPECT_EQ(NowUtil::DeltaF(INT64_MAX), 2147483647.0);
    EXPECT_EQ(NowUtil::Delta(INT64_MAX), INT_MAX);
    // The integer form saturates downwards as well, instead of wrapping when the span does not fit
    // an int.
    EXPECT_EQ(NowUtil::Delta(INT64_MIN), INT_MIN);
    EXPECT_EQ(NowUtil::DeltaF(DateTime(DateTime::MaxSeconds, DateTimeKind::Utc)), 2147483647.0);
    NowUtil::Adjust(INT64_MIN); // an absurd server time cannot overflow the difference
    EXPECT_EQ(NowUtil::DeltaUnixTime(), INT_MAX);
}

TEST_F(TimeTest, NowUtilDateTimeConversionsUseUniversalTime) {
    Clock::SetUtcOffset(-5 * 3600);
    const DateTime local = NowUtil::ConvertToDateTime(1700000000);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // 22:13 UTC is 17:13 at UTC-5, and converting back must restore the same Unix time.
    EXPECT_EQ(local.Hour(), 17);
    EXPECT_EQ(NowUtil::ConvertToUnixTime(local), 1700000000);
    // A date built without a kind is not shifted by the offset, which would give 104400.
    EXPECT_EQ(NowUtil::ConvertToUnixTime(DateTime::FromCivil(1970, 1, 2)), 86400);
    // A Local value of 100.5 s on a UTC-5 clock lies five hours later in UTC, and the half second
    // is kept.
    EXPECT_DOUBLE_EQ(NowUtil::ConvertToUnixTimeF(DateTime(100.5, DateTimeKind::Local)), 100.5 + 5 * 3600);
    Clock::SetFixed(1700000000.0);
    EXPECT_EQ(NowUtil::Delta(NowUtil::ConvertToDateTime(1700000060)), 60);
    EXPECT_EQ(NowUtil::UNIX_EPOCH.Year(), 1970);
    EXPECT_EQ(NowUtil::UNIX_EPOCH.Kind(), DateTimeKind::Utc);
}

} // namespace
