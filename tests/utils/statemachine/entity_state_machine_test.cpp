/*
 * Drives a state machine with states that write each hook call into their entity's trace, then
 * compares that trace with the expected call order. A fixture gives each test a new miner, a
 * machine bound to it and three states that differ in class, in name and in whether they accept
 * messages. States are put in either through ChangeState, which runs the Exit and Enter hooks, or
 * through the setters, which run none. The last tests cover the message object alone: its unset
 * values, its payload and its list of command subscribers.
 */
#include <any>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "utils/statemachine/IState.h"
#include "utils/statemachine/StateMachine.h"
#include "utils/statemachine/Telegram.h"

using Vantor::VTUL::Utils::IState;
using Vantor::VTUL::Utils::StateMachine;
using Vantor::VTUL::Utils::Telegram;

namespace {

struct Miner {
    // Shared by all states of a test, so the order of entries shows the order of calls across
    // states.
    std::vector<std::string> trace;
};

// Writes every call into the entity's trace as "<name>.<hook>".
class Recording : public IState<Miner> {
public:
    explicit Recording(std::string name, bool handles = false) : _name(std::move(name)), _handles(handles) {}
    void Enter(Miner* m) override { m->trace.push_back(_name + ".Enter"); }
    void Execute(Miner* m) override { m->trace.push_back(_name + ".Execute"); }
    void Exit(Miner* m) override { m->trace.push_back(_name + ".Exit"); }
    bool OnMessage(Miner* m, const Telegram& t) override {
        // The number is part of the entry, so a test also sees that the telegram arrived with its
        // own message value.
        m->trace.push_back(_name + ".OnMessage " + std::to_string(t.Message()));
        return _handles;
    }

private:
    std::string _name;
    bool _handles;
};

// Digging and Resting add no behaviour. They exist to be distinct classes, because IsInState tells
// states apart by class.
class Digging : public Recording {
public:
    using Recording::Recording;
};
class Resting : public Recording {
public:
    using Recording::Recording;
};

class EntityStateMachineTest : public ::testing::Test {
protected:
    // Declared before the machine, which is given its address, so the miner is constructed first
    // and destroyed last.
    Miner miner;
    StateMachine<Miner> machine{&miner};
    Digging dig{"dig", true};
    // The only fixture state that turns messages down; dig and global accept them.
    Resting rest{"rest", false};
    Resting global{"global", true};
    using Trace = std::vector<std::string>;
};

TEST_F(EntityStateMachineTest, StartsWithNoStatesAndDoesNothing) {
    EXPECT_EQ(machine.gameEntity, &miner);
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_EQ(machine.PreviousState(), nullptr);
    EXPECT_EQ(machine.GlobalState(), nullptr);
    machine.Update();
    Telegram t;
    EXPECT_FALSE(machine.HandleMessage(t));
    EXPECT_FALSE(machine.IsInState(dig));
    EXPECT_TRUE(miner.trace.empty());
}

TEST_F(EntityStateMachineTest, ChangeStateExitsTheOldStateThenEntersTheNewOne) {
    machine.ChangeState(&dig);
    // There was no state to leave on the first change, so the previous state stays null and the
    // trace has no Exit before "dig.Enter".
    EXPECT_EQ(machine.PreviousState(), nullptr);
    machine.ChangeState(&rest);
    EXPECT_EQ(machine.CurrentState(), &rest);
    EXPECT_EQ(machine.PreviousState(), &dig);
    EXPECT_EQ(miner.trace, (Trace{"dig.Enter", "dig.Exit", "rest.Enter"}));
}

TEST_F(EntityStateMachineTest, ChangingToNoStateOnlyExits) {
    machine.ChangeState(&dig);
    machine.ChangeState(nullptr);
    // With no current or global state the update has nothing to run, so the trace below still ends
    // at "dig.Exit".
    machine.Update();
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_EQ(machine.PreviousState(), &dig);
    EXPECT_EQ(miner.trace, (Trace{"dig.Enter", "dig.Exit"}));
}

TEST_F(EntityStateMachineTest, RevertGoesBackAndRemembersWhereItCameFrom) {
    machine.ChangeState(&dig);
    machine.ChangeState(&rest);
    machine.RevertToPreviousState();
    EXPECT_EQ(machine.CurrentState(), &dig);
    EXPECT_EQ(machine.PreviousState(), &rest);
    // A revert swaps the two states: (current rest, previous dig) becomes (dig, rest), and a
    // second one gives (rest, dig) again. It does not walk back through a longer history.
    machine.RevertToPreviousState();
    EXPECT_EQ(machine.CurrentState(), &rest);
}

TEST_F(EntityStateMachineTest, UpdateRunsTheGlobalStateBeforeTheCurrentOne) {
    machine.SetGlobalState(&global);
    // Set directly, not through ChangeState, so that no Enter entry gets into the compared trace.
    machine.SetCurrentState(&dig);
    machine.Update();
    EXPECT_EQ(miner.trace, (Trace{"global.Execute", "dig.Execute"}));
}

TEST_F(EntityStateMachineTest, SettingStatesDirectlyCallsNoHooks) {
    machine.SetCurrentState(&dig);
    machine.SetPreviousState(&rest);
    EXPECT_TRUE(miner.trace.empty());
    // The revert itself is an ordinary change: it exits dig, the state set as current, and enters
    // rest, although neither was entered through a hook before.
    machine.RevertToPreviousState();
    EXPECT_EQ(miner.trace, (Trace{"dig.Exit", "rest.Enter"}));
}

TEST_F(EntityStateMachineTest, OnlyTheCurrentStateIsAskedEvenWhenItDeclines) {
    machine.SetGlobalState(&global);
    machine.ChangeState(&rest); // declines
    // Drops "rest.Enter", so only the message calls are compared.
    miner.trace.clear();
    Telegram t;
    t.SetMessage(5);
    // global would return true here, so the false result shows that a refusal by the current state
    // is final and is not passed on.
    EXPECT_FALSE(machine.HandleMessage(t));
    EXPECT_EQ(miner.trace, (Trace{"rest.OnMessage 5"}));
}

TEST_F(EntityStateMachineTest, TheGlobalStateAnswersWhenThereIsNoCurrentState) {
    machine.SetGlobalState(&global);
    Telegram t;
    t.SetMessage(2);
    EXPECT_TRUE(machine.HandleMessage(t));
    EXPECT_EQ(miner.trace, (Trace{"global.OnMessage 2"}));
}

TEST_F(EntityStateMachineTest, IsInStateComparesConcreteClassesNotInstances) {
    machine.ChangeState(&rest);
    // A separate object with another name; only its class matches the current state's.
    Resting anotherRest{"other"};
    EXPECT_TRUE(machine.IsInState(rest));
    EXPECT_TRUE(machine.IsInState(anotherRest));
    EXPECT_FALSE(machine.IsInState(dig));
    // A base-class instance is another class.
    Recording plain{"plain"};
    EXPECT_FALSE(machine.IsInState(plain));
}

TEST(TelegramTest, StartsAddressedToNobody) {
    Telegram t;
    EXPECT_EQ(t.Sender(), -1);
    EXPECT_EQ(t.Receiver(), -1);
    EXPECT_EQ(t.Message(), -1);
    EXPECT_FALSE(t.ExtraInfo().has_value());
    t.DoCommand(); // no subscribers: nothing happens
    t.SetSender(1);
    t.SetReceiver(2);
    t.SetMessage(3);
    // Wrapped in std::string on purpose: a bare literal would be held as const char*, and the
    // any_cast to std::string below would throw.
    t.SetExtraInfo(std::string("gold"));
    EXPECT_EQ(t.Sender(), 1);
    EXPECT_EQ(t.Receiver(), 2);
    EXPECT_EQ(t.Message(), 3);
    EXPECT_EQ(std::any_cast<std::string>(t.ExtraInfo()), "gold");
}

TEST(TelegramTest, DoCommandCallsSubscribersInOrderAndSkipsTheUnsubscribed) {
    Telegram t;
    std::vector<int> calls;
    const auto a = t.SubscribeCommand([&] { calls.push_back(1); });
    t.SubscribeCommand([&] { calls.push_back(2); });
    t.SubscribeCommand([&] { calls.push_back(3); });
    // A null callback is refused with -1 and takes no place in the list, so the final count is 3 -
    // 1 = 2.
    EXPECT_EQ(t.SubscribeCommand(nullptr), -1);
    t.DoCommand();
    EXPECT_TRUE(t.UnsubscribeCommand(a));
    // A handle works once; removing it again reports false and leaves the others in place.
    EXPECT_FALSE(t.UnsubscribeCommand(a));
    t.DoCommand();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 2, 3}));
    EXPECT_EQ(t.CommandSubscriberCount(), 2);
}

TEST(TelegramTest, ASubscriberMayUnsubscribeItselfDuringTheCall) {
    Telegram t;
    std::vector<int> calls;
    // Declared ahead of the lambda, which captures it by reference and reads it only when called.
    // By then the assignment has stored the real handle.
    Telegram::CommandHandle self = -1;
    self = t.SubscribeCommand([&] {
        calls.push_back(1);
        t.UnsubscribeCommand(self);
    });
    t.SubscribeCommand([&] { calls.push_back(2); });
    t.DoCommand();
    t.DoCommand();
    // The first call gives 1, 2: the removal in mid-call does not make the next subscriber miss
    // its turn. The second call gives only 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

} // namespace
