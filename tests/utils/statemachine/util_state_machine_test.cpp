/*
 * Checks a state machine that holds a value as its state and keeps frame count, times, sub-state,
 * one-time flags and a random number for it. Most tests call the machine directly and pass the
 * frame time by hand; one puts it in a behaviour and steps the engine, because real time is not
 * among the values passed to Update. A state change or a restart sets the per-state values back,
 * while changing to the state already held must leave them alone. Debug output is read back from
 * the captured log lines.
 */
#include <ostream>
#include <string>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"
#include "utils/util/Util.h"

namespace smtest {

enum class Phase { Idle, Run, Jump };
// Placed beside Phase so that the machine's template code can find it by argument-dependent
// lookup.
std::ostream& operator<<(std::ostream& os, Phase p) {
    // Indexed by the enumerator's value, so the names must keep the order of Phase, and a new
    // enumerator needs an entry here.
    static const char* names[] = {"Idle", "Run", "Jump"};
    return os << names[static_cast<int>(p)];
}

// Without a text form, a state prints as its number.
enum class Mode { Off = 4, On = 9 };

} // namespace smtest

using smtest::Mode;
using smtest::Phase;
using Machine = Util::StateMachine<Phase>;

namespace {

class UtilStateMachineTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed makes the draws the same in every run, so the checks that two draws differ
        // cannot fail by chance.
        engine::Random::InitState(1234);
    }
    // Logged lines without the "level: " prefix.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        // Cuts at the first ": " only, so a later " : " within the text, as in "Phase : Run", is
        // kept.
        for (const auto& l : logs) out.push_back(l.substr(l.find(": ") + 2));
        return out;
    }
};

TEST_F(UtilStateMachineTest, StartsInTheFirstStateWithFreshPerStateValues) {
    Machine m(Phase::Run);
    EXPECT_EQ(m.CurrentState(), Phase::Run);
    // Before any change the previous state equals the starting one; there is no separate "none"
    // value.
    EXPECT_EQ(m.PrevState(), Phase::Run);
    EXPECT_TRUE(m.IsCurrentState(Phase::Run));
    EXPECT_FALSE(m.IsCurrentState(Phase::Idle));
    EXPECT_TRUE(m.IsPrepare());
    EXPECT_TRUE(m.IsFirst());
    // Asking uses the flag up: the first call in a state gets true, later ones false.
    EXPECT_FALSE(m.IsFirst());
    // Unlike IsFirst this depends on Update, which has not run yet.
    EXPECT_FALSE(m.FirstFrame());
}

TEST_F(UtilStateMachineTest, ChangingToTheCurrentStateCallsNothingAndResetsNothing) {
    Machine m(Phase::Idle);
    int calls = 0;
    m.BeforeChangeStateFunc = [&](Phase, Phase) { ++calls; };
    m.AfterChangeStateFunc = [&](Phase, Phase) { ++calls; };
    m.isDebug = true;
    // The calls up to the log clearing move every value checked below away from its fresh state,
    // so an unwanted reset would show.
    m.Update(0.5f);
    m.Update(0.5f);
    m.EndPrepare();
    m.Update(0.25f);
    ASSERT_TRUE(m.IsOnce(3));
    (void)m.IsFirst();
    const float rand = m.Rand();
    logs.clear();

    m.ChangeState(Phase::Idle);

    EXPECT_EQ(calls, 0);
    // Two updates were counted before EndPrepare set the counter back to 0; the one after it makes
    // 1.
    EXPECT_EQ(m.FrameCounter, 1);
    EXPECT_FLOAT_EQ(m.ElapsedTime, 0.25f);
    EXPECT_EQ(m.SubStateCount(), 1);
    EXPECT_FALSE(m.IsOnce(3));
    EXPECT_FALSE(m.IsFirst());
    EXPECT_EQ(m.Rand(), rand);
    EXPECT_TRUE(logs.empty());
}

TEST_F(UtilStateMachineTest, ChangingStateReportsBothSidesAndStartsTheStateAnew) {
    Machine m(Phase::Idle);
    std::vector<std::pair<Phase, Phase>> before, after;
    m.BeforeChangeStateFunc = [&](Phase p, Phase c) { before.emplace_back(p, c); };
    m.AfterChangeStateFunc = [&](Phase p, Phase c) { after.emplace_back(p, c); };
    m.Update(0.1f);
    m.Update(0.1f);
    m.NextSubState();
    m.NextSubState();
    ASSERT_TRUE(m.IsOnce(7));
    (void)m.IsFirst();

    m.ChangeState(Phase::Run);
    m.ChangeState(Phase::Jump);

    // Before: the values as they were; after: as they are now.
    EXPECT_EQ(before, (std::vector<std::pair<Phase, Phase>>{{Phase::Idle, Phase::Idle}, {Phase::Idle, Phase::Run}}));
    EXPECT_EQ(after, (std::vector<std::pair<Phase, Phase>>{{Phase::Idle, Phase::Run}, {Phase::Run, Phase::Jump}}));
    EXPECT_EQ(m.PrevState(), Phase::Run);
    EXPECT_EQ(m.CurrentState(), Phase::Jump);
    EXPECT_EQ(m.FrameCounter, 0);
    EXPECT_EQ(m.ElapsedTime, 0.0f);
    EXPECT_EQ(m.SubStateCount(), 0);
    EXPECT_TRUE(m.IsPrepare());
    EXPECT_TRUE(m.IsFirst());
    EXPECT_FALSE(m.IsFirst());
    // The change forgot that 7 was used, so it succeeds once more. Each number has its own flag,
    // so 8 is not affected by 7.
    EXPECT_TRUE(m.IsOnce(7));
    EXPECT_FALSE(m.IsOnce(7));
    EXPECT_TRUE(m.IsOnce(8));
}

TEST_F(UtilStateMachineTest, TheAfterCallbackSeesTheNewStateWhenItAsks) {
    Machine m(Phase::Idle);
    // Starts as Idle, so Jump can only come from the callback reading the machine after the new
    // state was stored.
    Phase seen = Phase::Idle;
    m.AfterChangeStateFunc = [&](Phase, Phase) { seen = m.CurrentState(); };
    m.ChangeState(Phase::Jump);
    EXPECT_EQ(seen, Phase::Jump);
}

TEST_F(UtilStateMachineTest, FirstFrameHoldsOnlyForTheFirstUpdateOfAState) {
    Machine m(Phase::Idle);
    std::vector<bool> first;
    for (int i = 0; i < 3; ++i) {
        m.Update(0.016f);
        first.push_back(m.FirstFrame());
    }
    m.ChangeState(Phase::Run);
    // Right after a change no update has run, so this is false; the answer turns true only with
    // the next Update.
    first.push_back(m.FirstFrame());
    m.Update(0.016f);
    first.push_back(m.FirstFrame());
    // The frame counts at the five checks are 1, 2, 3, 0 and 1, and only a count of 1 gives true.
    EXPECT_EQ(first, (std::vector<bool>{true, false, false, false, true}));
}

TEST_F(UtilStateMachineTest, SubStatesCountUpAndStartOverReturnsToPreparation) {
    Machine m(Phase::Idle);
    m.Update(1.0f);
    m.EndPrepare();
    EXPECT_FALSE(m.IsPrepare());
    // Leaving preparation is itself a sub-state step, from 0 to 1, and clears the frame count and
    // time like a new start.
    EXPECT_EQ(m.SubStateCount(), 1);
    EXPECT_EQ(m.FrameCounter, 0);
    EXPECT_EQ(m.ElapsedTime, 0.0f);
    m.NextSubState();
    EXPECT_EQ(m.SubStateCount(), 2);
    EXPECT_TRUE(m.IsOnce(1));
    m.Update(1.0f);
    m.StartOver();
    EXPECT_TRUE(m.IsPrepare());
    EXPECT_EQ(m.FrameCounter, 0);
    // The number 1 was used before StartOver, so true here shows that a restart clears the flags
    // too, though the state stays Idle.
    EXPECT_TRUE(m.IsOnce(1));
    EXPECT_EQ(m.CurrentState(), Phase::Idle);
}

TEST_F(UtilStateMachineTest, RandStaysTheSameWithinAStateAndIsRedrawnAtEachReset) {
    Machine m(Phase::Idle);
    const float first = m.Rand();
    EXPECT_GE(first, 0.0f);
    EXPECT_LT(first, 1.0f);
    EXPECT_EQ(m.Rand(), first);
    m.Update(0.1f);
    EXPECT_EQ(m.Rand(), first);

    // With a seeded generator the redraws are fixed: each reset takes the next number.
    std::vector<float> drawn;
    m.ChangeState(Phase::Run);
    drawn.push_back(m.Rand());
    // A sub-state step counts as a reset as well, so it draws again without a change of state.
    m.NextSubState();
    drawn.push_back(m.Rand());
    m.StartOver();
    drawn.push_back(m.Rand());
    for (float r : drawn) {
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 1.0f);
    }
    EXPECT_NE(drawn[0], first);
    EXPECT_NE(drawn[1], drawn[0]);
    EXPECT_NE(drawn[2], drawn[1]);
}

// Drives a machine from Update, as an owner would.
class Owner : public engine::Behaviour {
public:
    Machine machine{Phase::Idle};
    // Passes scaled time only, so the machine has to get the real time for UnscaledElapsedTime by
    // itself.
    void Update() override { machine.Update(engine::Time::DeltaTime()); }
};

TEST_F(UtilStateMachineTest, UpdateAddsScaledTimeToTheStateAndRealTimeForEver) {
    auto* owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
    engine::Time::SetTimeScale(0.5f);
    Step(60);
    EXPECT_EQ(owner->machine.FrameCounter, 60);
    // At half speed, 60 frames that last one real second add 0.5 to the state's time and 1.0 to
    // the real time.
    EXPECT_NEAR(owner->machine.ElapsedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(owner->machine.UnscaledElapsedTime, 1.0f, 1e-4f);

    owner->machine.ChangeState(Phase::Run);
    owner->machine.StartOver();
    EXPECT_EQ(owner->machine.ElapsedTime, 0.0f);
    // Neither the change nor the restart clears the real time. The next 30 frames add 0.5 to it,
    // giving 1.5, while the state's time goes from 0 to 0.25.
    EXPECT_NEAR(owner->machine.UnscaledElapsedTime, 1.0f, 1e-4f);
    Step(30);
    EXPECT_NEAR(owner->machine.ElapsedTime, 0.25f, 1e-4f);
    EXPECT_NEAR(owner->machine.UnscaledElapsedTime, 1.5f, 1e-4f);
}

TEST_F(UtilStateMachineTest, DebugLinesNameTheObjectTheStateAndTheSubState) {
    Machine m(Phase::Idle);
    m.isDebug = true;
    m.DebugObjectName = "Hero";
    m.ChangeState(Phase::Run);
    // The line of a sub-state step is written before the count moves on.
    m.NextSubState();
    m.NextSubState();
    // StartOver also writes before it resets, so its line shows 2, the count reached by the two
    // steps.
    m.StartOver();
    // With an empty name the whole first part, "Hero " and the line break, is left out.
    m.DebugObjectName.clear();
    m.StateDebugLog();
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "Hero \nPhase : Run - resetcount : 0",
                           "Hero \nPhase : Run - resetcount : 0",
                           "Hero \nPhase : Run - resetcount : 1",
                           "Hero \nPhase : Run - resetcount : 2",
                           "Phase : Run - resetcount : 0",
                       }));
}

TEST_F(UtilStateMachineTest, WithoutDebugNothingIsWritten) {
    Machine m(Phase::Idle);
    // The name is set, so the debug switch alone accounts for the empty log.
    m.DebugObjectName = "Hero";
    m.ChangeState(Phase::Run);
    m.NextSubState();
    m.StartOver();
    EXPECT_TRUE(logs.empty());
}

TEST_F(UtilStateMachineTest, AStateWithoutATextFormPrintsItsNumber) {
    UtilStateMachine<Mode> m(Mode::Off);
    m.isDebug = true;
    m.ChangeState(Mode::On);
    // Prints 9, the enumerator's value, and not its position in the list.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Mode : 9 - resetcount : 0"}));
}

TEST_F(UtilStateMachineTest, WorksWithValuesOtherThanEnums) {
    UtilStateMachine<std::string> m("menu");
    m.isDebug = true;
    m.ChangeState("game");
    // Compared by content, so the second "game" is no change: one line is logged and the previous
    // state stays "menu".
    m.ChangeState("game");
    EXPECT_EQ(m.PrevState(), "menu");
    ASSERT_EQ(logs.size(), 1u);
    // Only the part after the type name is checked, since the spelling of std::string's type name
    // differs between standard libraries.
    EXPECT_NE(logs[0].find(" : game - resetcount : 0"), std::string::npos);
}

} // namespace
