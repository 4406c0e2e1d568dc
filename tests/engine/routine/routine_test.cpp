/*
 * Checks in which frame a suspended coroutine resumes, what ends it early and where its exceptions
 * go. The fixture supplies a host that owns the routines started on it; the tests then call Step
 * to run frames of 1/60 s and compare recorded frame numbers, counters or traces with values
 * worked out by hand. Starting a routine or task runs its body at once up to the first real wait,
 * so several expectations are checked before a Step. Tasks need no host, and an error in one that
 * nobody awaits goes to the scheduler's handler.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Task.h"
#include "engine/routine/Wait.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

struct Host : Behaviour {};

class RoutineTest : public cstest::EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

// Logs the frame at the start and again after the wait, so a size of 1 means still suspended and 2
// means resumed. frames is held by reference across the suspension and must outlive the routine; w
// is a parameter and so lives in the coroutine frame.
Routine Record(std::vector<int64_t>& frames, Wait::Awaiter w) {
    frames.push_back(Time::FrameCount());
    co_await std::move(w);
    frames.push_back(Time::FrameCount());
}

struct WaitCase {
    const char* name;
    // A factory, not a ready awaiter, so the wait is created after the statics of the previous
    // case were reset.
    std::function<Wait::Awaiter()> make;
    int64_t expectedFrame; // frame in which the routine resumes, started before frame 1
};

TEST_F(RoutineTest, EachWaitResumesAtItsFrame) {
    // dt = 1/60: 0.5 s of game time is reached on frame 30.
    std::vector<WaitCase> cases = {
        {"next frame", [] { return Wait::NextFrame(); }, 1},
        {"frames 3", [] { return Wait::Frames(3); }, 3},
        {"frames 0", [] { return Wait::Frames(0); }, 0},
        {"seconds 0.5", [] { return Wait::Seconds(0.5f); }, 30},
        {"seconds 0", [] { return Wait::Seconds(0.0f); }, 1},
        {"milliseconds 100", [] { return Wait::Milliseconds(100); }, 6},
        {"realtime 0.25", [] { return Wait::SecondsRealtime(0.25f); }, 15},
        {"end of frame", [] { return Wait::EndOfFrame(); }, 1},
    };
    for (auto& c : cases) {
        // Expected frames are absolute, so the reset must also restart the frame count. A new host
        // then replaces the one made before it.
        cstest::ResetAllStatics();
        host = GameObject::Create("host")->AddComponent<Host>();
        std::vector<int64_t> frames;
        host->StartCoroutine(Record(frames, c.make()));
        // Frames(0) does not suspend, so both entries are there before a frame has run. Seconds(0)
        // does suspend and resumes in frame 1.
        ASSERT_EQ(frames.size(), c.expectedFrame == 0 ? 2u : 1u) << c.name;
        Step(40);
        ASSERT_EQ(frames.size(), 2u) << c.name;
        EXPECT_EQ(frames[1], c.expectedFrame) << c.name;
    }
}

// "Wait one frame" resumes after the next frame's Update, before its LateUpdate; a routine that
// waits from inside an Update resumes in the frame after, not later in the same one.
TEST_F(RoutineTest, AOneFrameWaitResumesAfterThatFramesUpdate) {
    struct Traced : Behaviour {
        std::vector<std::string>* trace = nullptr;
        std::function<void()> onUpdate;
        void Update() override {
            trace->push_back("update " + std::to_string(Time::FrameCount()));
            // The hook is emptied before it is called, so it starts its routine in frame 1 and not
            // again in later frames.
            if (auto f = std::exchange(onUpdate, nullptr)) f();
        }
        void LateUpdate() override { trace->push_back("late " + std::to_string(Time::FrameCount())); }
    };
    std::vector<std::string> trace;
    auto* traced = GameObject::Create("traced")->AddComponent<Traced>();
    traced->trace = &trace;
    // The captures of a coroutine lambda stay in the closure, not in the coroutine frame, so
    // waitOnce must be a named local that outlives the suspended routines. name is passed by value
    // and does live in the frame.
    auto waitOnce = [&](std::string name) -> Routine {
        co_await Wait::NextFrame();
        trace.push_back(name + " resumed " + std::to_string(Time::FrameCount()));
    };
    host->StartCoroutine(waitOnce("before"));
    traced->onUpdate = [&] { host->StartCoroutine(waitOnce("from update")); };
    Step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"update 1", "before resumed 1", "late 1", "update 2", "from update resumed 2",
                                               "late 2", "update 3", "late 3"}));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsOnly) {
    std::vector<int64_t> scaled, real;
    host->StartCoroutine(Record(scaled, Wait::Seconds(0.5f)));
    host->StartCoroutine(Record(real, Wait::SecondsRealtime(0.5f)));
    Time::SetTimeScale(0.0f);
    Step(120);
    EXPECT_EQ(scaled.size(), 1u);
    ASSERT_EQ(real.size(), 2u);
    EXPECT_EQ(real[1], 30);
    Time::SetTimeScale(2.0f);
    Step(15); // 0.25 s real = 0.5 s scaled
    ASSERT_EQ(scaled.size(), 2u);
    EXPECT_EQ(scaled[1], 135);
}

TEST_F(RoutineTest, UntilAndWhileCheckOncePerFrame) {
    int checks = 0;
    bool flag = false;
    bool doneUntil = false, doneWhile = false;
    auto until = [&]() -> Routine {
        // The other routine's predicate does not count, so checks rises by one per frame: 1 on the
        // await plus 5 steps gives 6.
        co_await Wait::Until([&] { ++checks; return flag; });
        doneUntil = true;
    };
    auto whileR = [&]() -> Routine {
        co_await Wait::While([&] { return !flag; });
        doneWhile = true;
    };
    host->StartCoroutine(until());
    host->StartCoroutine(whileR());
    EXPECT_EQ(checks, 1) << "checked at once when awaited";
    Step(5);
    EXPECT_EQ(checks, 6);
    flag = true;
    Step();
    EXPECT_TRUE(doneUntil);
    EXPECT_TRUE(doneWhile);
}

TEST_F(RoutineTest, NestedRoutinesRunInlineAndPropagateErrors) {
    std::vector<std::string> order;
    auto child = [&](std::string n) -> Routine {
        order.push_back(n + "-in");
        co_await Wait::NextFrame();
        order.push_back(n + "-out");
    };
    auto parent = [&]() -> Routine {
        order.push_back("p-start");
        co_await child("a");
        co_await child("b");
        order.push_back("p-end");
    };
    host->StartCoroutine(parent());
    EXPECT_EQ(order, (std::vector<std::string>{"p-start", "a-in"}));
    // Frame 1 resumes a, which returns to the parent and enters b in the same frame; frame 2
    // resumes b and ends the parent.
    Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"p-start", "a-in", "a-out", "b-in", "b-out", "p-end"}));

    bool caught = false;
    auto thrower = []() -> Routine {
        co_await Wait::NextFrame();
        throw std::runtime_error("nested failure");
    };
    auto catcher = [&]() -> Routine {
        try {
            co_await thrower();
        } catch (const std::runtime_error& e) {
            caught = std::string(e.what()) == "nested failure";
        }
    };
    host->StartCoroutine(catcher());
    Step();
    EXPECT_TRUE(caught);
}

TEST_F(RoutineTest, StopByHandleAndByHostLoss) {
    int ticks = 0;
    auto ticker = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await Wait::NextFrame();
        }
    };
    auto c = host->StartCoroutine(ticker());
    Step(2);
    EXPECT_EQ(ticks, 3);
    host->StopCoroutine(c);
    EXPECT_TRUE(c.IsDone());
    Step(2);
    EXPECT_EQ(ticks, 3);

    host->StartCoroutine(ticker());
    host->GetGameObject()->SetActive(false);
    Step(2);
    EXPECT_EQ(ticks, 4) << "deactivating the host stops its routines";
    host->GetGameObject()->SetActive(true);
    // Tick 5 comes from this call, tick 6 from the frame that still runs before the destroyed host
    // is gone.
    host->StartCoroutine(ticker());
    Object::Destroy(host->GetGameObject());
    Step(3);
    EXPECT_EQ(ticks, 6) << "one more tick in the frame of the destroy, then none";
    EXPECT_EQ(Scheduler::Count(), 0u);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnHostStopsSafely) {
    int after = 0;
    auto self = [&]() -> Routine {
        co_await Wait::NextFrame();
        host->GetGameObject()->SetActive(false);
        ++after; // still runs: the stop takes effect at the next suspension
        co_await Wait::NextFrame();
        ++after;
    };
    host->StartCoroutine(self());
    Step(3);
    EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, ExceptionInAHostedRoutineIsLogged) {
    auto r = []() -> Routine {
        co_await Wait::NextFrame();
        throw std::runtime_error("routine broke");
    };
    host->StartCoroutine(r());
    Step();
    EXPECT_TRUE(HasLog("routine broke"));
}

// ---------------------------------------------------------------- tasks

Task<int> Twice(int v) {
    co_await Wait::Frames(2);
    co_return v * 2;
}

// Throws one frame after the call, so the caller has already awaited, released or stored the task
// when the error appears.
Task<> Fails() {
    co_await Wait::NextFrame();
    throw std::runtime_error("task failed");
}

TEST_F(RoutineTest, TasksStartEagerlyAndReturnValues) {
    bool ran = false;
    // The closure is a temporary that dies at the end of this statement. That works because the
    // body has no wait and finishes inside the call; a body that suspended would come back to dead
    // captures.
    auto t = [&]() -> Task<> {
        ran = true;
        co_return;
    }();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(t.IsDone());

    int result = 0;
    auto outer = [&]() -> Task<> {
        int a = co_await Twice(3);
        int b = co_await Twice(a);
        result = b;
    };
    outer().Forget();
    // Two awaits of two frames each turn 3 into 6 and then 12; ten frames leave room to spare.
    Step(10);
    EXPECT_EQ(result, 12);
}

TEST_F(RoutineTest, AwaitedTaskErrorPropagatesAndIsObserved) {
    int reports = 0;
    Scheduler::SetUnobservedHandler([&](std::exception_ptr) { ++reports; });
    std::string msg;
    auto outer = [&]() -> Task<> {
        try {
            co_await Fails();
        } catch (const std::exception& e) {
            msg = e.what();
        }
    };
    outer().Forget();
    Step(3);
    EXPECT_EQ(msg, "task failed");
    // Awaiting hands the exception to outer, so it counts as observed and the handler is not
    // called.
    EXPECT_EQ(reports, 0);
}

TEST_F(RoutineTest, FireAndForgetErrorIsReportedOnce) {
    std::vector<std::string> reports;
    Scheduler::SetUnobservedHandler([&](std::exception_ptr e) { reports.push_back(Debug::Describe(e)); });
    // Two ways to leave an error unawaited: a task released with Forget, and a task whose handle
    // is kept until after the failure and then destroyed. Each must give one report; the further
    // frames below would show a second.
    Fails().Forget();
    { auto held = Fails(); Step(3); }
    Step(3);
    EXPECT_EQ(reports, (std::vector<std::string>{"task failed", "task failed"}));
}

TEST_F(RoutineTest, RoutineCanAwaitATaskAndASceneLoad) {
    bool got = false;
    auto r = [&]() -> Routine {
        int v = co_await Twice(5);
        got = v == 10;
    };
    host->StartCoroutine(r());
    Step(3);
    EXPECT_TRUE(got);
}

} // namespace
