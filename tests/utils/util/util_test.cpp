/*
 * Checks the Util helpers by running their routines on an engine stepped frame by frame and
 * comparing what the callbacks recorded with worked-out times and values. The easing and text
 * cases are plain function checks in parameter tables, while the timed ones use a fixture that
 * gives coroutines a host object. A timed test usually notes the start time, starts a routine with
 * a lambda that appends to a local vector, steps the engine, then inspects the vector. Timeouts
 * differ: they sit in a static list on Util, which moves on through a Util behaviour in the world
 * or a direct call to timeoutUpdate.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <numbers>
#include <regex>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"
#include "utils/util/Util.h"
#include "utils/util/UtilAnimators.h"
#include "utils/util/UtilEasing.h"

namespace {

// Adds nothing to Behaviour. It exists so that coroutines have an owner to be started on and, in
// one test, to be destroyed with.
struct Host : engine::Behaviour {};

class UtilTest : public cstest::EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        // The base set-up has to come first, because the next line already creates a GameObject.
        EngineTest::SetUp();
        host = engine::GameObject::Create("host")->AddComponent<Host>();
        // One frame first, so the frame time that routines read is a real step.
        Step();
    }
    // Real time keeps its pace when the time scale changes, so a 0.3 s game interval at scale 0.5
    // shows up here as 0.6 s.
    double Now() const { return engine::Time::RealtimeSinceStartup(); }
};

// ---- easing

struct EaseCase {
    const char* name;
    // The curve works in float and the reference in double. Captureless lambdas convert to these
    // plain function pointers, so a closed form with captures would not compile.
    float (*curve)(float);
    double (*closedForm)(double);
};

// googletest finds this overload by argument type, and PrintToStringParamName turns its output
// into the test's name suffix. Case names must therefore be unique within a table and made of
// letters, digits and underscores.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

constexpr double kPi = std::numbers::pi;

class EasingTest : public testing::TestWithParam<EaseCase> {};

TEST_P(EasingTest, MatchesItsClosedFormAcrossTheRange) {
    const auto& c = GetParam();
    // Both ends are included, and so is 0.5, where the InOut formulas switch branch. The tolerance
    // leaves room for float rounding against the double reference.
    for (double x : {0.0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 1.0})
        EXPECT_NEAR(c.curve(static_cast<float>(x)), c.closedForm(x), 1e-6) << c.name << " at " << x;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EasingTest,
    testing::Values(
        EaseCase{"SineOut", &Util::Easing::SineOut, [](double x) { return std::sin(x * kPi / 2); }},
        EaseCase{"SineInOut", &Util::Easing::SineInOut, [](double x) { return -(std::cos(kPi * x) - 1) / 2; }},
        EaseCase{"cubicIn", &Util::Easing::cubicIn, [](double x) { return x * x * x; }},
        EaseCase{"cubicOut", &Util::Easing::cubicOut, [](double x) { return 1 - std::pow(1 - x, 3); }},
        EaseCase{"cubicInOut", &Util::Easing::cubicInOut,
                 [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
        EaseCase{"quintInOut", &Util::Easing::quintInOut,
                 [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
        EaseCase{"quartOut", &Util::Easing::quartOut, [](double x) { return 1 - std::pow(1 - x, 4); }},
        EaseCase{"quadOut", &Util::Easing::quadOut, [](double x) { return 1 - (1 - x) * (1 - x); }},
        EaseCase{"circOut", &Util::Easing::circOut, [](double x) { return std::sqrt(1 - std::pow(x - 1, 2)); }},
        EaseCase{"parabola", &Util::Easing::parabola, [](double t) { return 4 * t * (1 - t); }}),
    testing::PrintToStringParamName());

TEST(EasingPoints, KnownValues) {
    EXPECT_FLOAT_EQ(Util::Easing::parabola(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(Util::Easing::parabola(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Util::Easing::parabola(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Util::Easing::cubicInOut(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Util::Easing::quintInOut(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Util::Easing::cubicOut(0.5f), 0.875f);
    // The bare formula would take the square root of 1 - (-1.5)^2 = -1.25 and give NaN, so circOut
    // has to handle inputs below 0 itself. The value it returns there is left open.
    EXPECT_FALSE(std::isnan(Util::Easing::circOut(-0.5f))) << "an overshooting input";
}

// ---- progress routines

TEST_F(UtilTest, PlayFuncAnimationStartsAtZeroAndEndsAtOneOncePerFrame) {
    std::vector<float> calls;
    // Frame numbers are stored beside the ratios so that two calls within one frame can be told
    // apart from two calls in successive frames.
    std::vector<int64_t> frames;
    host->StartCoroutine(Util::PlayFuncAnimationRoutine(
        [&](float r) {
            calls.push_back(r);
            frames.push_back(engine::Time::FrameCount());
        },
        0.1f));
    Step(20);
    ASSERT_GE(calls.size(), 3u);
    // Exact comparison is intended: the first call gets 0 and the last gets 1 itself, not a ratio
    // that merely comes close.
    EXPECT_EQ(calls.front(), 0.0f);
    EXPECT_EQ(calls.back(), 1.0f);
    for (size_t i = 1; i < calls.size(); ++i) {
        EXPECT_GT(calls[i], calls[i - 1]);
        EXPECT_GT(frames[i], frames[i - 1]) << "one call per frame";
    }
    // 0.1 s at 1/60 s a frame: 0, then about 6 frames' worth (float sums may need a seventh).
    EXPECT_GE(calls.size(), 7u);
    EXPECT_LE(calls.size(), 8u);
}

TEST_F(UtilTest, PlayFuncAnimationWithNoTimeCallsOnceWithOne) {
    for (float t : {0.0f, -1.0f}) {
        // The routine holds a reference to this vector, which dies at the end of the loop pass, so
        // the routine must have finished within the three steps.
        std::vector<float> calls;
        host->StartCoroutine(Util::PlayFuncAnimationRoutine([&](float r) { calls.push_back(r); }, t));
        Step(3);
        // A zero or negative duration skips the 0 call and goes straight to the end value, so
        // callers still receive their final state.
        EXPECT_EQ(calls, std::vector<float>{1.0f}) << t;
    }
}

TEST_F(UtilTest, PlayFuncAnimationFollowsTheTimeScale) {
    engine::Time::SetTimeScale(0.5f);
    Step(); // the routine's first step reads the last frame's (now scaled) time
    std::vector<float> calls;
    host->StartCoroutine(Util::PlayFuncAnimationRoutine([&](float r) { calls.push_back(r); }, 0.1f));
    Step(20);
    // At half speed a frame adds 1/120 s, so 0.1 s takes 12 frames. With the call at 0 that makes
    // 13, or 14 if float sums fall just short.
    EXPECT_GE(calls.size(), 13u) << "twice the frames at half speed";
    EXPECT_LE(calls.size(), 14u);
    EXPECT_EQ(calls.back(), 1.0f);
}

TEST_F(UtilTest, ElapsedTimeStartsWithOneFramesWorth) {
    std::vector<float> ratios;
    auto c = host->StartCoroutine(Util::ElapsedTimeRoutine(0.1f, [&](float r) { ratios.push_back(r); }));
    Step(20);
    ASSERT_FALSE(ratios.empty());
    // Unlike PlayFuncAnimationRoutine, the first ratio is not 0 but one frame's share: (1/60) /
    // 0.1, about 0.167.
    EXPECT_NEAR(ratios.front(), dt / 0.1f, 1e-5);
    EXPECT_EQ(ratios.back(), 1.0f);
    EXPECT_TRUE(c.IsDone());
}

// ---- ticks and intervals

struct TickCase {
    const char* name;
    // Time and interval are in game seconds, so the expected real times are these divided by
    // timeScale.
    float time, interval, timeScale;
    double runFor; // real seconds stepped
    std::vector<double> expectedAt; // real time of each call, relative to the start
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class TickTest : public UtilTest, public testing::WithParamInterface<TickCase> {};

TEST_P(TickTest, CallsAtEachIntervalForTheTotalTime) {
    const auto& c = GetParam();
    engine::Time::SetTimeScale(c.timeScale);
    Step();
    const double t0 = Now();
    std::vector<double> at;
    auto routine = host->StartCoroutine(Util::TickRoutine(c.time, c.interval, [&] { at.push_back(Now() - t0); }));
    // The run outlasts the routine's total time in each case, so a surplus late call would show up
    // in the count below.
    StepSeconds(c.runFor);
    ASSERT_EQ(at.size(), c.expectedAt.size());
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], c.expectedAt[i], 1.5 * dt) << "call " << i;
    EXPECT_TRUE(routine.IsDone());
}

// The end of the total time is exclusive: 1.0 s by 0.25 s gives calls at 0, 0.25, 0.5 and 0.75,
// but none at 1.0. A total of 0 gives no call, not even the one at the start.
INSTANTIATE_TEST_SUITE_P(
    Ticks, TickTest,
    testing::Values(TickCase{"one_second_by_0_3", 1.0f, 0.3f, 1.0f, 2.0, {0.0, 0.3, 0.6, 0.9}},
                    TickCase{"exact_multiple", 1.0f, 0.25f, 1.0f, 2.0, {0.0, 0.25, 0.5, 0.75}},
                    TickCase{"half_speed_doubles_the_gaps", 1.0f, 0.3f, 0.5f, 3.0, {0.0, 0.6, 1.2, 1.8}},
                    TickCase{"no_time_no_call", 0.0f, 0.3f, 1.0f, 1.0, {}}),
    testing::PrintToStringParamName());

TEST_F(UtilTest, TickWithoutAPositiveIntervalStillEndsAfterItsTime) {
    int calls = 0;
    auto routine = host->StartCoroutine(Util::TickRoutine(0.5f, 0.0f, [&] { ++calls; }));
    StepSeconds(1.0);
    EXPECT_TRUE(routine.IsDone());
    // With an interval of 0 the routine calls once a frame instead of looping forever inside one
    // frame: 0.5 s at 60 frames a second is 30 calls, give or take one.
    EXPECT_GE(calls, 29);
    EXPECT_LE(calls, 31);
}

TEST_F(UtilTest, IntervalRepeatsUntilStoppedAndFollowsTheTimeScale) {
    engine::Time::SetTimeScale(0.5f);
    Step();
    const double t0 = Now();
    std::vector<double> at;
    auto routine = host->StartCoroutine(Util::SetIntervalRoutine(0.2f, [&] { at.push_back(Now() - t0); }));
    StepSeconds(1.0);
    // The first call comes at once, not after one interval. The fourth would be due at 1.2 s,
    // beyond the second that was stepped.
    ASSERT_EQ(at.size(), 3u); // 0, 0.4 and 0.8 s of real time
    EXPECT_NEAR(at[2], 0.8, 1.5 * dt);
    routine.Stop();
    StepSeconds(1.0);
    EXPECT_EQ(at.size(), 3u);
}

TEST_F(UtilTest, SetTimeoutRoutineCallsOnceAfterItsTime) {
    Step();
    const double t0 = Now();
    std::vector<double> at;
    host->StartCoroutine(Util::SetTimeoutRoutine([&] { at.push_back(Now() - t0); }, 0.5f));
    StepSeconds(2.0);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 0.5, 1.5 * dt);
}

TEST_F(UtilTest, RoutinesStopWithTheirHost) {
    int calls = 0;
    host->StartCoroutine(Util::SetIntervalRoutine(0.1f, [&] { ++calls; }));
    engine::Object::Destroy(host->GetGameObject());
    Step();
    // The count is taken one step after Destroy, so a call made while the object is still going
    // away does not fail the test. What matters is that none follow.
    const int atDestroy = calls;
    StepSeconds(1.0);
    EXPECT_EQ(calls, atDestroy);
}

// ---- timeouts

struct TimeoutCase {
    const char* name;
    float timeScale;
    // True makes the timeout count real seconds and false makes it follow the time scale. The
    // table shows it: 2 s at scale 0.5 fires after 2 real seconds with true and after 4 with
    // false.
    bool isTimeScale;
    double firesAfter; // real seconds
};

void PrintTo(const TimeoutCase& c, std::ostream* os) { *os << c.name; }

class TimeoutTest : public UtilTest, public testing::WithParamInterface<TimeoutCase> {};

TEST_P(TimeoutTest, FiresOnceItsTimeHasPassed) {
    const auto& c = GetParam();
    // This behaviour is what advances the static timeout list while the engine steps. Without it
    // the timeout would stay pending.
    engine::GameObject::Create("util")->AddComponent<Util>();
    engine::Time::SetTimeScale(c.timeScale);
    Step();
    const double t0 = Now();
    std::vector<double> at;
    Util::setTimeout([&] { at.push_back(Now() - t0); }, 2.0f, c.isTimeScale);
    // One extra second after the due time would reveal a timeout that fires twice.
    StepSeconds(c.firesAfter + 1.0);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], c.firesAfter, 1.5 * dt);
    EXPECT_TRUE(Util::TimeoutList.empty());
}

INSTANTIATE_TEST_SUITE_P(Timeouts, TimeoutTest,
                         testing::Values(TimeoutCase{"game_time", 1.0f, false, 2.0},
                                         TimeoutCase{"game_time_at_half_speed", 0.5f, false, 4.0},
                                         TimeoutCase{"real_time_at_half_speed", 0.5f, true, 2.0},
                                         TimeoutCase{"real_time_while_frozen", 0.0f, true, 2.0}),
                         testing::PrintToStringParamName());

TEST_F(UtilTest, TimeoutsAdvanceOnlyWhileAUtilBehaviourRuns) {
    int fired = 0;
    Util::setTimeout([&] { ++fired; }, 0.1f, false);
    // Half a second is five times the delay, yet nothing fires, because the list does not move
    // without a Util behaviour.
    StepSeconds(0.5);
    EXPECT_EQ(fired, 0);
    engine::GameObject::Create("util")->AddComponent<Util>();
    StepSeconds(0.5);
    EXPECT_EQ(fired, 1);
}

TEST_F(UtilTest, TwoUtilBehavioursDoNotDoubleTheSpeed) {
    engine::GameObject::Create("util a")->AddComponent<Util>();
    engine::GameObject::Create("util b")->AddComponent<Util>();
    Step();
    int fired = 0;
    Util::setTimeout([&] { ++fired; }, 1.0f, false);
    StepSeconds(0.9);
    // If both behaviours advanced the list, the 1 s timeout would be through after about 0.5 s and
    // this check would fail.
    EXPECT_EQ(fired, 0);
    StepSeconds(0.2);
    EXPECT_EQ(fired, 1);
}

// Calls timeoutUpdate directly with no Util behaviour in the world, so the two steps of 0.5 and
// 0.6 are the whole passage of time.
TEST_F(UtilTest, TimeoutPassVisitsAdditionsFiresStrictlyAndKeepsOrder) {
    std::vector<std::string> order;
    Util::setTimeout([&] { order.push_back("a"); }, 0.5f, false);
    Util::setTimeout(
        [&] {
            order.push_back("b");
            // Added during the pass: visited in the same pass, with the same step.
            Util::setTimeout([&] { order.push_back("c"); }, 0.2f, false);
        },
        0.1f, false);
    Util::setTimeout([&] { order.push_back("d"); }, 1.0f, false);
    Util::timeoutUpdate(0.5f); // "a" needs more than 0.5
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c"}));
    ASSERT_EQ(Util::TimeoutList.size(), 2u);
    // IDs follow the order of adding: a is 0, b is 1, d is 2, and c, added during the pass, is 3.
    // The survivors a and d keep their places, and the counter ends at 4. This relies on the
    // counter being 0 when the test begins.
    EXPECT_EQ(Util::TimeoutList[0].timeoutManagerID, 0.0f);
    EXPECT_EQ(Util::TimeoutList[1].timeoutManagerID, 2.0f);
    // Elapsed time adds up over passes: a and d both reach 1.1, past 0.5 and 1.0, and fire in list
    // order.
    Util::timeoutUpdate(0.6f);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a", "d"}));
    EXPECT_TRUE(Util::TimeoutList.empty());
    EXPECT_EQ(Util::TimeoutIDCounter, 4.0f);
}

TEST_F(UtilTest, AThrowingTimeoutIsReportedAndRemoved) {
    int after = 0;
    Util::setTimeout([] { throw std::runtime_error("boom"); }, 0.0f, false);
    Util::setTimeout([&] { ++after; }, 0.0f, false);
    Util::timeoutUpdate(0.1f);
    // The exception must not leave the pass, or the second timeout would be skipped and the first
    // would stay in the list.
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(Util::TimeoutList.empty());
    EXPECT_TRUE(HasLog("boom"));
}

// ---- animators

TEST_F(UtilTest, QueuedAnimationsPlayInTurnWithDelays) {
    struct Mark {
        char which;
        float r;
        double at;
    };
    std::vector<Mark> marks;
    Step();
    const double t0 = Now();
    Util::FuncAnimatorManager anim(host);
    anim.Queue(0.3f, [&](float r) { marks.push_back({'a', r, Now() - t0}); })
        .Delay(0.5f)
        .Queue(0.2f, [&](float r) { marks.push_back({'b', r, Now() - t0}); })
        .Start();
    // The chain lasts 0.3 + 0.5 + 0.2 = 1.0 s, so two seconds let it finish with time to spare.
    StepSeconds(2.0);
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.front().which, 'a');
    EXPECT_EQ(marks.front().r, 0.0f);
    // Searching from the back finds the final call of the first animation; its distance to the
    // first call of the second one measures the delay.
    auto lastA = std::find_if(marks.rbegin(), marks.rend(), [](const Mark& m) { return m.which == 'a'; });
    auto firstB = std::find_if(marks.begin(), marks.end(), [](const Mark& m) { return m.which == 'b'; });
    ASSERT_NE(firstB, marks.end());
    EXPECT_EQ(lastA->r, 1.0f);
    EXPECT_EQ(firstB->r, 0.0f);
    EXPECT_NEAR(lastA->at, 0.3, 2.5 * dt);
    EXPECT_NEAR(firstB->at - lastA->at, 0.5, 2.5 * dt);
    EXPECT_EQ(marks.back().which, 'b');
    EXPECT_EQ(marks.back().r, 1.0f);
    EXPECT_EQ(anim.QueuedCount(), 0u);
}

TEST_F(UtilTest, StartingAnAnimationStopsTheCurrentOneButKeepsTheQueue) {
    std::vector<std::string> seen;
    Util::FuncAnimatorManager anim(host);
    anim.Queue(0.1f, [&](float r) {
        if (r >= 1.0f) seen.push_back("queued");
    });
    anim.Start([&](float r) { if (r >= 1.0f) seen.push_back("first"); }, 1.0f);
    // Five frames are about 0.08 s of a 1 s animation, so "first" is cut off long before it could
    // reach 1 and be recorded.
    Step(5);
    anim.Start([&](float r) { if (r >= 1.0f) seen.push_back("second"); }, 0.1f);
    StepSeconds(2.0);
    // The queued animation was added first but plays last: a direct Start goes ahead of the queue,
    // which continues once "second" has ended.
    EXPECT_EQ(seen, (std::vector<std::string>{"second", "queued"}));
}

TEST_F(UtilTest, StartWithAnEmptyQueueDoesNothing) {
    Util::FuncAnimatorManager anim(host);
    anim.Start();
    EXPECT_FALSE(anim.IsRunning());
}

TEST_F(UtilTest, ObjectInfoCopiesThePlacement) {
    auto* go = engine::GameObject::Create("thing");
    go->GetTransform()->SetLocalPosition({1, 2, 3});
    go->GetTransform()->SetLocalScale({2, 2, 2});
    Util::FuncAnimatorManager anim(host, go);
    EXPECT_EQ(anim.Info.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(anim.Info.localScale, glm::vec3(2, 2, 2));
    // With no object given, the scale is zero rather than the usual one.
    EXPECT_EQ(Util::FuncAnimatorManager(host).Info.localScale, glm::vec3(0.0f));
}

TEST_F(UtilTest, ValueAnimatorTakesSmallChangesWithoutAnimating) {
    Util::ValueAnimator value(host, 10.0f);
    int calls = 0;
    value.MoveValue(10.03f, 0.5f, [&](float) { ++calls; });
    StepSeconds(1.0);
    EXPECT_EQ(calls, 0);
    // A change of 0.03 is accepted as the new target without a callback, so EndValue moves to
    // 10.03 while AnimValue stays at 10, the last value animated.
    EXPECT_FLOAT_EQ(value.EndValue(), 10.03f);
    EXPECT_FLOAT_EQ(value.AnimValue(), 10.0f);
    value.MoveValue(10.03f, 0.5f, [&](float) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(UtilTest, ValueAnimatorEasesFromTheLastValueProduced) {
    Util::ValueAnimator value(host, 0.0f);
    std::vector<float> produced;
    value.MoveValue(100.0f, 0.5f, [&](float v) { produced.push_back(v); }, &Util::Easing::cubicOut);
    EXPECT_TRUE(HasLog("movevalue : 0 => 100"));
    StepSeconds(0.25);
    value.Stop();
    const float stoppedAt = value.AnimValue();
    // Half way in time cubicOut gives 1 - 0.5^3 = 0.875, so the value should be near 87.5 of 100.
    EXPECT_GT(stoppedAt, 50.0f) << "cubicOut is past half way at half the time";
    EXPECT_LT(stoppedAt, 100.0f);
    StepSeconds(0.5);
    EXPECT_EQ(value.AnimValue(), stoppedAt) << "stopped where it was";

    produced.clear();
    value.MoveValue(0.0f, 0.2f, [&](float v) { produced.push_back(v); });
    StepSeconds(0.5);
    ASSERT_FALSE(produced.empty());
    // The next move starts from the value where the animation was stopped, not from the earlier
    // target of 100, so nothing jumps on screen.
    EXPECT_FLOAT_EQ(produced.front(), stoppedAt);
    EXPECT_FLOAT_EQ(produced.back(), 0.0f);
}

TEST_F(UtilTest, MoveAnimatorMovesTheObjectAndIgnoresItsCurrentTarget) {
    auto* go = engine::GameObject::Create("mover");
    go->GetTransform()->SetPosition({5, 0, 0});
    Util::MoveAnimator mover(go, host);
    mover.MovePos({0, 0, 0}, 0.2f); // a new animator's target is the origin
    StepSeconds(0.5);
    // The object is at x = 5, but the request is compared with the animator's stored target, not
    // with the object's position. Asking for the origin therefore changes nothing.
    EXPECT_EQ(go->GetTransform()->Position(), glm::vec3(5, 0, 0));

    // The doubled curve passes 1 at half time and ends at 2, which without the clamp would carry y
    // to 20 instead of 10.
    mover.MovePos({5, 10, 0}, 0.2f, [](float x) { return x * 2.0f; }); // overshoot is clamped
    Step(3);
    const glm::vec3 mid = go->GetTransform()->Position();
    EXPECT_GT(mid.y, 0.0f);
    EXPECT_LE(mid.y, 10.0f);
    StepSeconds(0.5);
    EXPECT_EQ(go->GetTransform()->Position(), glm::vec3(5, 10, 0));
}

// ---- text

struct TextCase {
    const char* name;
    // Both strings are filled in while the parameter table is built, before a test body runs, so
    // the formatters used there must work without the engine fixture.
    std::string got, expected;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextTest, Formats) { EXPECT_EQ(GetParam().got, GetParam().expected); }

// Zero filling keeps the last digits when text is too long, so 6005 s, which is 100 minutes and 5
// seconds, prints as 00:05. The width counts characters, including the decimal point: 2.5 at width
// 4 becomes 02.5.
INSTANTIATE_TEST_SUITE_P(
    Formatting, TextTest,
    testing::Values(TextCase{"hms", Util::GetFormattedTimeHMS(3725.0f), "01:02:05"},
                    TextCase{"hms_fraction_dropped", Util::GetFormattedTimeHMS(59.9f), "00:00:59"},
                    TextCase{"hms_zero", Util::GetFormattedTimeHMS(0.0f), "00:00:00"},
                    TextCase{"ms", Util::GetFormattedTimeMS(65.0f), "01:05"},
                    TextCase{"ms_hundred_minutes_lose_digits", Util::GetFormattedTimeMS(6005.0f), "00:05"},
                    TextCase{"zerofill_pads", Util::zerofillText("7", 2), "07"},
                    TextCase{"zerofill_cuts_to_the_last_digits", Util::zerofillText("123", 2), "23"},
                    TextCase{"zerofill_below_two_digits_counts_one", Util::zerofillText("45", 0), "5"},
                    TextCase{"zerofill_float", Util::zerofillText(7.0f, 3), "007"},
                    TextCase{"zerofill_float_fraction", Util::zerofillText(2.5f, 4), "02.5"},
                    TextCase{"general_format", Util::FormatGeneral(0.3f), "0.3"}),
    testing::PrintToStringParamName());

TEST_F(UtilTest, ColouredLog) {
    Util::Log("loaded", "#00FF00");
    EXPECT_TRUE(HasLog("info: <color=#00FF00>loaded</color>"));
}

TEST_F(UtilTest, PerformanceTimerLogsWholeMillisecondsOnceAndForgetsTheKey) {
    Util::performanceTime("load");
    Util::performanceTimeEnd("load");
    // Ending a key a second time, or one that was never started, must neither log nor leave an
    // entry behind.
    Util::performanceTimeEnd("load");
    Util::performanceTimeEnd("never started");
    std::vector<std::string> lines;
    // The spaces around the colon pick out timer lines, since the "info: " prefix alone does not
    // match.
    for (const auto& l : logs)
        if (l.find(" : ") != std::string::npos) lines.push_back(l);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("info: load : [0-9]+ms"))) << lines[0];
    EXPECT_TRUE(Util::stopwatches.empty());
}

} // namespace
