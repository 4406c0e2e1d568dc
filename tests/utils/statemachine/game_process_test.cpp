/*
 * Runs game processes inside a small engine scene and checks how the manager registers, starts,
 * switches, updates and ends them. A starter object brings the manager into being, processes
 * register with it when they are created, and stepping the engine then starts the chosen one and
 * drives it frame by frame. The test processes log starts and ends in a list outside themselves
 * and offer hooks, so a test can act from inside an update or an end. The step count, that list
 * and the manager's callbacks are static, so they must be reset between tests. The last part
 * checks at which physics steps a process with a given interval runs.
 */
#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"
#include "utils/errors/Exceptions.h"
#include "utils/statemachine/GameProcessManager.h"
#include "utils/statemachine/GameProcessStarter.h"
#include "utils/statemachine/GameProcessStarterWithCommon.h"
#include "engine/core/Statics.h"
#include "utils/debug/TypeName.h"

using engine::GameObject;
using Vantor::VTUL::Utils::GameProcessManager;
using Vantor::VTUL::Utils::GameProcessStarter;
using Vantor::VTUL::Utils::GameProcessStarterWithCommon;
using Vantor::VTUL::Utils::TypeName;
using Vantor::VTUL::Utils::UnsupportedOperationException;
using Base = GameProcessManager::BaseGameProcessBehaviour;

namespace gptest {

// Physics steps seen by the starter, counted from its first one.
class CountingStarter : public GameProcessStarterWithCommon {
public:
    // Static so that a process can read the current step without a pointer to the starter.
    static inline int steps = 0;
    void FixedUpdate() override {
        // Counted before the base class runs, so a process step driven from there records the
        // number of the step in progress, 1 for the first.
        ++steps;
        GameProcessStarterWithCommon::FixedUpdate();
    }
};

// Every start and end of every process, as "A.start" / "A.end" (kept outside the processes so a
// destroyed one can still be checked).
inline std::vector<std::string> events;

// Each letter makes a class of its own, and so a separate type key in the manager. A second
// process of the same letter would compete for the same key.
template <char Tag>
class Proc : public Base {
public:
    int interval = InvalidInterval;
    std::function<void()> onEnd;
    std::function<void()> onUpdate;
    int updates = 0;
    std::vector<int> fixedAt;
    GameProcessManager::Args startArgs;

    int FixedStepInterval() const override { return interval; }
    void OnProcStart(const GameProcessManager::Args& args) override {
        // Kept as a copy, so a test can look at the arguments after the call that passed them has
        // returned.
        startArgs = args;
        events.push_back(std::string(1, Tag) + ".start");
    }
    void OnProcFixedStep() override { fixedAt.push_back(CountingStarter::steps); }
    void OnProcUpdate() override {
        // Counted before the hook, so an update that switches to another process is still counted.
        ++updates;
        if (onUpdate) onUpdate();
    }
    void OnProcEnd() override {
        // Recorded before the hook, so the end is on the list even when the hook throws.
        events.push_back(std::string(1, Tag) + ".end");
        if (onEnd) onEnd();
    }
};
using ProcA = Proc<'A'>;
using ProcB = Proc<'B'>;
using ProcC = Proc<'C'>;

} // namespace gptest

using namespace gptest;

namespace {

using Events = std::vector<std::string>;

class GameProcessTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Statics::ResetStatics();
        // Both this count and the event list outlive a test; leftovers from an earlier one would
        // shift the step numbers and event traces.
        CountingStarter::steps = 0;
        events.clear();
    }

    // The starter first, so the manager exists when the processes register. A shows panelA and
    // {objA, objB}; B and C share one panel, B with {objB, objC}, C with no objects.
    void BuildScene(bool withStartProcess = true) {
        engine::World::Build([&] {
            starterObj = GameObject::Create("starter");
            starter = starterObj->AddComponent<CountingStarter>();
            panelA = GameObject::Create("panelA");
            panelShared = GameObject::Create("panelShared");
            objA = GameObject::Create("objA");
            objB = GameObject::Create("objB");
            objC = GameObject::Create("objC");
            a = GameObject::Create("procA")->AddComponent<ProcA>();
            a->MainPanel = panelA;
            a->AutoActiveObjects = {objA, objB};
            b = GameObject::Create("procB")->AddComponent<ProcB>();
            b->MainPanel = panelShared;
            b->AutoActiveObjects = {objB, objC};
            c = GameObject::Create("procC")->AddComponent<ProcC>();
            c->MainPanel = panelShared;
            // Set while the scene is being built, before any frame has run. Without it the starter
            // has nothing to start, which one test needs.
            if (withStartProcess) starter->StartProcess = a;
        });
    }

    // Looks the instance up at each call, since a test may have destroyed it. Check HasInstance
    // first where the starter may be gone.
    static GameProcessManager& Manager() { return GameProcessManager::Instance(); }

    // These stay null until BuildScene fills them. The fixture does not delete the objects, and a
    // pointer to a destroyed one must not be used.
    GameObject* starterObj = nullptr;
    CountingStarter* starter = nullptr;
    GameObject *panelA = nullptr, *panelShared = nullptr, *objA = nullptr, *objB = nullptr, *objC = nullptr;
    ProcA* a = nullptr;
    ProcB* b = nullptr;
    ProcC* c = nullptr;
};

TEST_F(GameProcessTest, ProcessesRegisterOnCreationWithTheirPanelsOff) {
    BuildScene();
    ASSERT_TRUE(GameProcessManager::HasInstance());
    EXPECT_TRUE(Manager().HasProcess(typeid(ProcA)));
    EXPECT_TRUE(Manager().HasProcess(typeid(ProcB)));
    EXPECT_TRUE(Manager().HasProcess(typeid(ProcC)));
    EXPECT_FALSE(panelA->ActiveSelf());
    EXPECT_FALSE(panelShared->ActiveSelf());
    EXPECT_FALSE(a->IsRunning);
    // Registration alone starts nothing: no frame has run yet, so there is no active process and
    // no event.
    EXPECT_EQ(Manager().ActiveProcess(), nullptr);
    EXPECT_TRUE(events.empty());
}

TEST_F(GameProcessTest, TheStarterStartsItsProcessBeforeTheFirstFrameAndUpdatesItEachFrame) {
    BuildScene();
    Step(3);
    EXPECT_EQ(events, (Events{"A.start"}));
    EXPECT_TRUE(a->IsRunning);
    EXPECT_TRUE(a->startArgs.empty());
    EXPECT_EQ(Manager().ActiveProcess(), a);
    EXPECT_TRUE(panelA->ActiveSelf());
    // Three frames give three updates, not two, because the start happens ahead of the first
    // frame's update.
    EXPECT_EQ(a->updates, 3);
    EXPECT_EQ(b->updates, 0);
}

TEST_F(GameProcessTest, ChangingProcessSwitchesOnlyWhatDiffers) {
    BuildScene();
    Step(1);
    // Shared by A and B: left exactly as it is, even when someone switched it off.
    objB->SetActive(false);
    // Switched off first, so that finding it on later proves that the change to B did it.
    objC->SetActive(false);

    Manager().ChangeProcess<ProcB>({std::string("stage"), 3});

    // The old process ends before the new one starts.
    EXPECT_EQ(events, (Events{"A.start", "A.end", "B.start"}));
    EXPECT_FALSE(a->IsRunning);
    EXPECT_TRUE(b->IsRunning);
    EXPECT_FALSE(panelA->ActiveSelf());
    EXPECT_TRUE(panelShared->ActiveSelf());
    // A has {objA, objB} and B has {objB, objC}: objA goes off, objC comes on, and objB, being in
    // both, keeps the state it was given.
    EXPECT_FALSE(objA->ActiveSelf());
    EXPECT_FALSE(objB->ActiveSelf());
    EXPECT_TRUE(objC->ActiveSelf());
    ASSERT_EQ(b->startArgs.size(), 2u);
    EXPECT_EQ(std::any_cast<std::string>(b->startArgs[0]), "stage");
    EXPECT_EQ(std::any_cast<int>(b->startArgs[1]), 3);

    // C uses the same panel and no objects: the panel stays on, B's objects go off.
    objB->SetActive(true);
    Manager().ChangeProcess<ProcC>();
    EXPECT_TRUE(panelShared->ActiveSelf());
    EXPECT_FALSE(objB->ActiveSelf());
    EXPECT_FALSE(objC->ActiveSelf());
    Step(2);
    EXPECT_EQ(c->updates, 2);
    // B started and was replaced between two frames, so it never got an update.
    EXPECT_EQ(b->updates, 0);
}

TEST_F(GameProcessTest, AProcessMayChangeProcessFromItsUpdate) {
    BuildScene();
    a->onUpdate = [] { GameProcessManager::Instance().ChangeProcess<ProcB>(); };
    Step(3);
    // A switches in its first update, and B gets none in that same frame: three frames make 1
    // update for A and 2 for B.
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 2);
    EXPECT_EQ(events, (Events{"A.start", "A.end", "B.start"}));
}

TEST_F(GameProcessTest, ChangingFromInsideOnProcEndIsRefused) {
    BuildScene();
    Step(1);
    std::string refused;
    // The hook catches the refusal itself, so the outer change to B can run to its end.
    a->onEnd = [&] {
        try {
            Manager().ChangeProcess<ProcC>();
        } catch (const UnsupportedOperationException& e) {
            refused = e.what();
        }
    };
    Manager().ChangeProcess<ProcB>();
    // The text names the target of the refused inner call, ProcC, and not the process being
    // changed to.
    EXPECT_EQ(refused, "Can't call ChangeProcess() in OnProcEnd(). : " + TypeName::Of<ProcC>());
    EXPECT_EQ(events, (Events{"A.start", "A.end", "B.start"}));
    EXPECT_EQ(Manager().ActiveProcess(), b);
}

TEST_F(GameProcessTest, ARefusalThatEscapesOnProcEndDoesNotLockLaterChanges) {
    BuildScene();
    Step(1);
    // Nothing catches the refusal here, so it leaves OnProcEnd and the outer ChangeProcess as
    // well.
    a->onEnd = [&] { Manager().ChangeProcess<ProcC>(); };
    EXPECT_THROW(Manager().ChangeProcess<ProcB>(), UnsupportedOperationException);
    // Removed so that ending A again could not throw a second time.
    a->onEnd = nullptr;
    // The ban on changes during OnProcEnd must be lifted when an exception leaves it too;
    // otherwise this call would be refused as well.
    EXPECT_NO_THROW(Manager().ChangeProcess<ProcB>());
    EXPECT_EQ(Manager().ActiveProcess(), b);
    EXPECT_TRUE(b->IsRunning);
}

TEST_F(GameProcessTest, AnUnknownProcessIsAnErrorThatLeavesTheRunningOneAlone) {
    BuildScene();
    Step(1);
    try {
        // No process was ever registered under int. The lookup has to fail before A is ended or
        // its panel touched, as the checks below show.
        Manager().ChangeProcess(typeid(int));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "Process not found in GameProcessList. : int");
    }
    EXPECT_EQ(events, (Events{"A.start"}));
    EXPECT_TRUE(a->IsRunning);
    EXPECT_TRUE(panelA->ActiveSelf());
    Step(1);
    EXPECT_EQ(a->updates, 2);
}

TEST_F(GameProcessTest, RegisteringALiveProcessTypeTwiceIsAnArgumentError) {
    BuildScene();
    // Creating A has already registered it, so its key is held by a live process.
    EXPECT_THROW(Manager().AddProcess(typeid(ProcA), a), std::invalid_argument);
}

TEST_F(GameProcessTest, ADestroyedProcessMayBeReplacedByANewOneOfItsType) {
    BuildScene();
    Step(1);
    engine::Object::Destroy(c->GetGameObject());
    // Runs a frame between the removal and the new registration, so the type's key belongs to a
    // process that is gone.
    Step(1);
    ProcC* second = nullptr;
    engine::World::Build([&] { second = GameObject::Create("procC2")->AddComponent<ProcC>(); });
    EXPECT_FALSE(HasLog("same key"));
    Manager().ChangeProcess<ProcC>();
    EXPECT_EQ(Manager().ActiveProcess(), second);
    EXPECT_TRUE(second->IsRunning);
}

TEST_F(GameProcessTest, ChangingToADestroyedProcessEndsTheOldOneAndLeavesNoneRunning) {
    BuildScene();
    Step(1);
    engine::Object::Destroy(b->GetGameObject());
    Step(1);
    // Unlike an unregistered type this does not throw: A is ended first, and then there is no live
    // B to start.
    Manager().ChangeProcess<ProcB>();
    EXPECT_EQ(events, (Events{"A.start", "A.end"}));
    EXPECT_EQ(Manager().ActiveProcess(), nullptr);
    // These callbacks are static, so one left set would keep calling into a process that has
    // ended.
    EXPECT_FALSE(GameProcessManager::OnProcUpdate);
    EXPECT_FALSE(GameProcessManager::OnProcFixedStep);
    EXPECT_EQ(GameProcessManager::ProcUpdateInterval, -1);
    EXPECT_FALSE(panelA->ActiveSelf());
    Step(2); // nothing to drive
    // One update came from each of the two frames before the change, and none from the two after
    // it.
    EXPECT_EQ(a->updates, 2);
}

TEST_F(GameProcessTest, ARunningProcessEndsItselfWhenDestroyed) {
    BuildScene();
    Step(1);
    engine::Object::Destroy(a->GetGameObject());
    Step(2);
    // Nobody called ChangeProcess; the destruction alone produced the end event, and only once.
    EXPECT_EQ(events, (Events{"A.start", "A.end"}));
    EXPECT_EQ(Manager().ActiveProcess(), nullptr);
}

TEST_F(GameProcessTest, DestroyingTheStarterReleasesTheManagerAndEndsTheProcessOnce) {
    BuildScene();
    Step(1);
    engine::Object::Destroy(starterObj);
    // Both go in the same frame, so the process can be ended from the starter's side or from its
    // own. One end event must come out either way.
    engine::Object::Destroy(a->GetGameObject());
    Step(1);
    EXPECT_FALSE(GameProcessManager::HasInstance());
    EXPECT_FALSE(GameProcessManager::OnProcUpdate);
    EXPECT_FALSE(GameProcessManager::OnProcFixedStep);
    EXPECT_EQ(events, (Events{"A.start", "A.end"}));
}

TEST_F(GameProcessTest, AStarterWithoutAStartProcessReportsTheMissingSetting) {
    BuildScene(false);
    Step(2);
    // The log says that no start process is set and points to the starter's inspector.
    EXPECT_TRUE(HasLog("開始ゲームプロセスが指定されていません。GameProcessStarterのインスペクタを確認してください。"));
    EXPECT_EQ(Manager().ActiveProcess(), nullptr);
    EXPECT_TRUE(events.empty());
}

TEST_F(GameProcessTest, DiffSwitchesEverythingOfASideWithoutCounterpart) {
    BuildScene();
    // The arguments are the old panel and objects, then the new ones. With nothing on the old
    // side, everything on the new side is switched on.
    GameProcessManager::SetActiveAutoByDiff(nullptr, {}, panelA, {objA, objB});
    EXPECT_TRUE(panelA->ActiveSelf());
    objC->SetActive(false);
    // The same panel on both sides is not touched; a destroyed object in a list is skipped.
    GameObject* gone = GameObject::Create("gone");
    GameProcessManager::ObjectList withGone{objA, gone};
    engine::Object::Destroy(gone);
    Step(1);
    // Switched off by hand, so the check below would notice if the call turned the common panel
    // on.
    panelShared->SetActive(false);
    GameProcessManager::SetActiveAutoByDiff(panelShared, withGone, panelShared, {});
    EXPECT_FALSE(panelShared->ActiveSelf());
    EXPECT_FALSE(objA->ActiveSelf());
    GameProcessManager::SetActiveAll({objA, objC}, true);
    EXPECT_TRUE(objA->ActiveSelf());
    EXPECT_TRUE(objC->ActiveSelf());
    GameProcessManager::SetActiveAll({}, false);
}

struct FixedCase {
    const char* name;
    int interval;
    std::vector<int> expectedSteps; // of the first ten
};
// GoogleTest finds this through the type's namespace. PrintToStringParamName turns the result into
// the test's name suffix, so each name must be unique and contain no spaces or punctuation.
void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.name; }

class GameProcessFixedStepTest : public GameProcessTest, public ::testing::WithParamInterface<FixedCase> {};

// An interval of n leaves n steps out between two runs. With 2 the runs fall on 1, 4, 7 and 10;
// with 4 on 1 and 6, as the next would be 11.
TEST_P(GameProcessFixedStepTest, TheFixedUpdateRunsOnceEveryIntervalPlusOneSteps) {
    BuildScene();
    // Set before the first frame, and so before A is started.
    a->interval = GetParam().interval;
    ASSERT_TRUE(StepUntil([] { return CountingStarter::steps >= 10; }));
    // Stepping stops once the count is at least ten, so it may have gone past; later entries are
    // left out to keep the comparison exact.
    std::vector<int> seen;
    for (int s : a->fixedAt)
        if (s <= 10) seen.push_back(s);
    EXPECT_EQ(seen, GetParam().expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(Intervals, GameProcessFixedStepTest,
                         ::testing::Values(FixedCase{"None", -1, {}},
                                           FixedCase{"EveryStep", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                           FixedCase{"EveryThirdStep", 2, {1, 4, 7, 10}},
                                           FixedCase{"EveryFifthStep", 4, {1, 6}}),
                         ::testing::PrintToStringParamName());

} // namespace
