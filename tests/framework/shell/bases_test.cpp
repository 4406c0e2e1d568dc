/*
 * Checks the behaviour base classes against a running engine: the singleton rule, delayed calls,
 * required components, parenting and cloning. Small helper components record what they saw and
 * when, and the tests create them, advance frames with Step and then read the recordings. Start
 * runs inside a step, so anything a helper needs must be set between creating it and the first
 * Step. Destruction is also applied by a later step, which is why many checks come in pairs around
 * one. Each singleton's Inst is static, so the fixture resets it before and after every test.
 */
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "framework/shell/BehaviourBase.h"
#include "framework/shell/SingletonBehaviour.h"
#include "framework/shell/TQBehaviour.h"
#include "framework/shell/TQSingletonBehaviour.h"
#include "support/EngineTest.h"
#include "engine/core/Statics.h"

using engine::GameObject;
using engine::Ref;
using engine::World;
using TQUL::Behaviour::BehaviourBase;
using TQUL::Behaviour::SingletonBehaviour;

namespace basestest {

// A manager in the style of the game's clock: one per process, found through Inst.
class ClockManager : public SingletonBehaviour<ClockManager> {
public:
    // Stays at 1 for a manager that lives through scene changes, which shows that Start is not run
    // again.
    int starts = 0;
    void Start() override { ++starts; }
};

// A second singleton type through the framework's TQ-prefixed base; it must not share Inst.
class SoundBox : public TQSingletonBehaviour<SoundBox> {};

// Something else on the duplicate's object, to show the object outlives the duplicate.
class Marker : public TQBehaviour {};

// Reads Inst in its Start, which must already see the manager created in the same build.
class InstReader : public TQBehaviour {
public:
    ClockManager* seen = nullptr;
    void Start() override { seen = ClockManager::Inst; }
};

// Waits for the clock through CheckInst.
class ClockWaiter : public TQBehaviour {
public:
    bool done = false;
    // Stays -1 until the wait ends, so it cannot be mistaken for a real frame number.
    int64_t doneFrame = -1;
    void Start() override { StartCoroutine(Wait()); }
    engine::Routine Wait() {
        // Suspends this routine until CheckInst has finished, so the lines below run only once
        // Inst is set.
        co_await ClockManager::CheckInst();
        done = true;
        doneFrame = engine::Time::FrameCount();
    }
};

// Starts a delayed call in Start and records when it runs.
class Delayer : public TQBehaviour {
public:
    // Must be assigned before the first step, because Start calls it and calling an empty
    // std::function throws.
    std::function<engine::Routine(Delayer&)> make;
    int64_t startFrame = -1;
    int calls = 0;
    int64_t callFrame = -1;
    // Times are taken from both the scaled and the unscaled clock, so a test can tell which of
    // them a delay followed.
    double startTime = 0, startRealTime = 0, callTime = 0, callRealTime = 0;
    void Record() {
        ++calls;
        callFrame = engine::Time::FrameCount();
        callTime = engine::Time::TimeSinceStart();
        callRealTime = engine::Time::UnscaledTime();
    }
    void Start() override {
        startFrame = engine::Time::FrameCount();
        startTime = engine::Time::TimeSinceStart();
        startRealTime = engine::Time::UnscaledTime();
        StartCoroutine(make(*this));
    }
};

class Crate : public TQBehaviour {
public:
    // Filled in by the prefab's factory with a running number, which shows which factory run built
    // this object.
    int serial = 0;
};

} // namespace basestest

using namespace basestest;

namespace {

// Adds a reset of the statics around the engine fixture, so that no Inst from one test is seen by
// the next.
class BasesTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Statics::ResetStatics();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the statics go first, while the base fixture is
        // still in place.
        engine::Statics::ResetStatics();
        EngineTest::TearDown();
    }

    // Each call makes a separate object, so a second call in a test produces a duplicate manager.
    static ClockManager* AddClock(const std::string& name) {
        return GameObject::Create(name)->AddComponent<ClockManager>();
    }
    static bool InPersistentScene(const engine::Component* c) {
        return c->GetGameObject()->GetScene() == engine::SceneManager::PersistentScene();
    }
};

// ---------------------------------------------------------------- SingletonBehaviour

TEST_F(BasesTest, FirstManagerStaysAcrossScenesAndLaterCopyRemovesOnlyItsComponent) {
    // A Ref turns false once its target is destroyed, so it can be tested after the steps that may
    // remove the component. A raw pointer would dangle.
    Ref<ClockManager> first, second;
    Ref<Marker> secondMarker;
    engine::SceneManager::Register("Common", [&](engine::Scene&) {
        first = GameObject::Create("TimeManager")->AddComponent<ClockManager>();
    });
    engine::SceneManager::Register("Title", [&](engine::Scene&) {
        auto* go = GameObject::Create("TimeManager");
        second = go->AddComponent<ClockManager>();
        // Sits on the same object as the duplicate manager. If the duplicate destroyed the whole
        // object instead of its own component, this would vanish too.
        secondMarker = go->AddComponent<Marker>();
    });
    engine::SceneManager::Register("Gameover", [](engine::Scene&) { GameObject::Create("Ground"); });

    engine::SceneManager::LoadScene("Common");
    Step();
    ASSERT_TRUE(first);
    EXPECT_EQ(ClockManager::Inst, first.Get());
    // The first manager has been moved out of Common into the persistent scene. This is what lets
    // it outlive the single-mode loads below.
    EXPECT_TRUE(InPersistentScene(first.Get()));

    engine::SceneManager::LoadScene("Title", engine::LoadSceneMode::Single);
    Step(); // Title built; its copy has scheduled its own destruction
    ASSERT_TRUE(first) << "the first manager must survive a single scene load";
    EXPECT_EQ(ClockManager::Inst, first.Get());
    Step(); // the duplicate's destroy is applied
    EXPECT_FALSE(second) << "the later copy removes its component";
    ASSERT_TRUE(secondMarker) << "but its object stays";
    EXPECT_EQ(secondMarker->GetGameObject()->GetScene()->Name(), "Title");
    EXPECT_EQ(ClockManager::Inst, first.Get());
    // Two scenes and a rival copy later, the surviving manager has still been started just once.
    EXPECT_EQ(first->starts, 1);

    engine::SceneManager::LoadScene("Gameover", engine::LoadSceneMode::Single);
    Step(2);
    EXPECT_FALSE(secondMarker) << "the duplicate's object goes with its scene";
    ASSERT_TRUE(first);
    EXPECT_EQ(ClockManager::Inst, first.Get());
}

TEST_F(BasesTest, DestroyingADuplicateKeepsInstButDestroyingTheSurvivorClearsIt) {
    Ref<ClockManager> first = AddClock("a");
    auto* dupObject = GameObject::Create("b");
    Ref<ClockManager> dup = dupObject->AddComponent<ClockManager>();
    EXPECT_EQ(ClockManager::Inst, first.Get());
    // The duplicate's removal is only scheduled at this point, so it can still be inspected until
    // the next step.
    EXPECT_FALSE(InPersistentScene(dup.Get())) << "a duplicate is not moved to the persistent scene";
    Step();
    EXPECT_FALSE(dup);
    EXPECT_EQ(dup.Get(), nullptr);

    // A duplicate destroyed together with its whole object.
    auto* dup2Object = GameObject::Create("c");
    dup2Object->AddComponent<ClockManager>();
    // Here the duplicate's own removal and that of its object fall together. Clearing Inst on
    // destruction must depend on being the instance it points to, or this would lose the first
    // manager.
    engine::Object::Destroy(dup2Object);
    Step();
    EXPECT_EQ(ClockManager::Inst, first.Get());

    engine::Object::Destroy(first->GetGameObject());
    Step();
    EXPECT_EQ(ClockManager::Inst, nullptr);

    // With the survivor gone, the next instance claims Inst.
    ClockManager* next = AddClock("d");
    // Inst is claimed while the component is being added, with no step in between.
    EXPECT_EQ(ClockManager::Inst, next);
}

TEST_F(BasesTest, InstIsSetBeforeAnyStartOfTheSameBuild) {
    Ref<InstReader> reader;
    ClockManager* clock = nullptr;
    // Both objects are made inside one build, the reader first. If the manager set Inst only in
    // its own Start, the reader's earlier Start could find null.
    World::Build([&] {
        reader = GameObject::Create("reader")->AddComponent<InstReader>(); // created first
        clock = AddClock("clock");
    });
    Step();
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->seen, clock);
}

// Inst belongs to each instantiation of the template, so the second manager type is neither taken
// for a duplicate nor allowed to replace the first.
TEST_F(BasesTest, EachSingletonTypeHasItsOwnInst) {
    ClockManager* clock = AddClock("clock");
    SoundBox* sound = GameObject::Create("sound")->AddComponent<SoundBox>();
    EXPECT_EQ(ClockManager::Inst, clock);
    EXPECT_EQ(SoundBox::Inst, sound);
    EXPECT_TRUE(InPersistentScene(sound));
}

TEST_F(BasesTest, ResetAllForgetsEveryInst) {
    AddClock("clock");
    GameObject::Create("sound")->AddComponent<SoundBox>();
    ASSERT_NE(ClockManager::Inst, nullptr);
    // Clears the pointers directly: the test destroys no object and takes no step.
    engine::Statics::ResetStatics();
    EXPECT_EQ(ClockManager::Inst, nullptr);
    EXPECT_EQ(SoundBox::Inst, nullptr);
}

TEST_F(BasesTest, InstLostWithoutItsHooksDoesNotBlockANewInstance) {
    AddClock("old");
    // Inst gets no chance to clear itself here, so it may still refer to the old manager. A new
    // instance must not take that for a living rival.
    World::Reset(); // destroys everything without OnDestroy
    ClockManager* fresh = AddClock("new");
    EXPECT_EQ(ClockManager::Inst, fresh);
    // A manager that took itself for a duplicate would be removed by a later step rather than at
    // once, so the check is repeated after two steps.
    Step(2);
    EXPECT_EQ(ClockManager::Inst, fresh) << "the new instance must not have destroyed itself";
}

TEST_F(BasesTest, CheckInstWaitsUntilInstIsSet) {
    Ref<ClockWaiter> waiter = GameObject::Create("w")->AddComponent<ClockWaiter>();
    Step(3);
    EXPECT_FALSE(waiter->done);
    AddClock("clock");
    // Read after the clock was added and before the next step, so the waiter should finish exactly
    // one frame later.
    int64_t setFrame = engine::Time::FrameCount();
    Step();
    EXPECT_TRUE(waiter->done);
    EXPECT_EQ(waiter->doneFrame, setFrame + 1);
}

TEST_F(BasesTest, CheckInstFinishesAtOnceWhenInstIsAlreadySet) {
    AddClock("clock");
    Ref<ClockWaiter> waiter = GameObject::Create("w")->AddComponent<ClockWaiter>();
    Step();
    EXPECT_TRUE(waiter->done);
    // Start, the wait and its end all happen in frame 1, because CheckInst does not suspend when
    // Inst is already there.
    EXPECT_EQ(waiter->doneFrame, 1) << "no frame wait in the step that started it";
}

// ---------------------------------------------------------------- delayed calls

TEST_F(BasesTest, DelayFrameMethodRunsAfterThatManyFrames) {
    struct Case {
        int frames;
        // Frames between Start and the call. Zero and negative delays both mean the same frame.
        int64_t expectedOffset;
    };
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE("frames=" + std::to_string(c.frames));
        // Gives each round a fresh engine, so objects and frame counts from the previous delay
        // play no part.
        cstest::ResetAllStatics();
        Ref<Delayer> d = GameObject::Create("d")->AddComponent<Delayer>();
        // The frame count is copied into the lambda because Start calls it later, inside Step.
        d->make = [n = c.frames](Delayer& self) { return self.DelayFrameMethod(n, [&self] { self.Record(); }); };
        // Six steps go well past the longest delay of three, so a call that repeated would show in
        // the count.
        Step(6);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->calls, 1);
        EXPECT_EQ(d->callFrame - d->startFrame, c.expectedOffset);
    }
}

TEST_F(BasesTest, DelayFrameMethodTwoRunsInTheThirdStepOfTheRoutine) {
    Ref<Delayer> d = GameObject::Create("d")->AddComponent<Delayer>();
    d->make = [](Delayer& self) { return self.DelayFrameMethod(2, [&self] { self.Record(); }); };
    // With two frames of delay the call lands in the third step: step 1 runs Start, and the two
    // frames pass in steps 2 and 3.
    Step(2); // step 1 starts the routine, step 2 is its second step
    EXPECT_EQ(d->calls, 0);
    Step();
    EXPECT_EQ(d->calls, 1);
}

TEST_F(BasesTest, DelaySecondsMethodFollowsScaledTime) {
    // At half speed, 0.5 s of game time takes 1.0 s of real time. The first wait reaches 0.45 s of
    // game time and the second 0.55 s, so the call falls between them.
    engine::Time::SetTimeScale(0.5f);
    Ref<Delayer> d = GameObject::Create("d")->AddComponent<Delayer>();
    d->make = [](Delayer& self) { return self.DelaySecondsMethod(0.5f, [&self] { self.Record(); }); };
    StepSeconds(0.9);
    EXPECT_EQ(d->calls, 0) << "0.9 s of real time is only 0.45 s of game time";
    StepSeconds(0.2);
    ASSERT_EQ(d->calls, 1);
    // A call can only happen on a frame, so it may come up to one frame late. At half speed that
    // is half of dt on the game clock and a full dt on the real one.
    EXPECT_NEAR(d->callTime - d->startTime, 0.5, 0.5 * dt + 1e-4);
    EXPECT_NEAR(d->callRealTime - d->startRealTime, 1.0, dt + 1e-4);
    Step(60);
    EXPECT_EQ(d->calls, 1) << "runs once";
}

TEST_F(BasesTest, DelaySecondsMethodWaitsWhileTimeIsFrozen) {
    engine::Time::SetTimeScale(0.0f);
    Ref<Delayer> d = GameObject::Create("d")->AddComponent<Delayer>();
    d->make = [](Delayer& self) { return self.DelaySecondsMethod(0.1f, [&self] { self.Record(); }); };
    // With the scale at zero no game time passes, however many frames go by, so even a 0.1 s delay
    // never ends.
    Step(120);
    EXPECT_EQ(d->calls, 0);
    engine::Time::SetTimeScale(1.0f);
    StepSeconds(0.2);
    EXPECT_EQ(d->calls, 1);
}

TEST_F(BasesTest, DelayedCallsDoNothingUntilStarted) {
    auto* b = GameObject::Create("b")->AddComponent<Marker>();
    int calls = 0;
    {
        // Creating a routine runs none of its body. Stepping the engine does not pick it up, and
        // leaving the block discards it without a call.
        engine::Routine r = b->DelayFrameMethod(0, [&] { ++calls; });
        engine::Routine s = b->DelaySecondsMethod(0.0f, [&] { ++calls; });
        Step(3);
    }
    EXPECT_EQ(calls, 0);
    // StartCoroutine runs the body at once up to its first wait. With no frames to wait for, the
    // call has happened before any step.
    b->StartCoroutine(b->DelayFrameMethod(0, [&] { ++calls; }));
    EXPECT_EQ(calls, 1) << "0 frames runs in the starting step";
}

// ---------------------------------------------------------------- components and parenting

TEST_F(BasesTest, RequireComponentAddsOnlyOnce) {
    auto* go = GameObject::Create("g");
    auto* b = go->AddComponent<Marker>();
    Crate* a = b->RequireComponent<Crate>();
    ASSERT_NE(a, nullptr);
    // Asking twice gives the same pointer, and the count below confirms that no second component
    // was added.
    EXPECT_EQ(b->RequireComponent<Crate>(), a);
    EXPECT_EQ(go->GetComponents<Crate>().size(), 1u);
    EXPECT_EQ(b->RequireComponent<Marker>(), b) << "an existing component is returned, not a new one";
    EXPECT_EQ(go->GetComponents<Marker>().size(), 1u);
}

TEST_F(BasesTest, SetParentKeepsWorldOrLocalPlacement) {
    using Form = std::function<void(Marker* self, GameObject* child, GameObject* parent, bool stays)>;
    struct Case {
        // One signature for every overload, so the same checks cover them all. The static forms
        // use child and parent, while the own forms move the object that self sits on.
        const char* name;
        Form form;
    };
    const std::vector<Case> forms = {
        {"object, object", [](Marker*, GameObject* c, GameObject* p, bool s) { BehaviourBase::SetParent(c, p, s); }},
        {"object, component",
         [](Marker*, GameObject* c, GameObject* p, bool s) { BehaviourBase::SetParent(c, p->GetTransform(), s); }},
        {"component, object",
         [](Marker*, GameObject* c, GameObject* p, bool s) { BehaviourBase::SetParent(c->GetTransform(), p, s); }},
        {"component, component",
         [](Marker*, GameObject* c, GameObject* p, bool s) {
             BehaviourBase::SetParent(c->GetComponent<Marker>(), p->GetComponent<Marker>(), s);
         }},
        {"own, object", [](Marker* self, GameObject*, GameObject* p, bool s) { self->SetParent(p, s); }},
        {"own, component",
         [](Marker* self, GameObject*, GameObject* p, bool s) { self->SetParent(p->GetComponent<Marker>(), s); }},
    };
    for (const auto& form : forms) {
        for (bool stays : {true, false}) {
            SCOPED_TRACE(std::string(form.name) + (stays ? ", world stays" : ", local kept"));
            auto* parent = GameObject::Create("parent");
            // The forms that take a component need one on the parent as well as on the child.
            parent->AddComponent<Marker>();
            parent->GetTransform()->SetPosition({10, 0, 0});
            parent->GetTransform()->SetLocalScale({2, 2, 2});
            auto* child = GameObject::Create("child");
            auto* self = child->AddComponent<Marker>();
            // Set while the child has no parent, so its world and local positions are both 1, 2, 3
            // before the call.
            child->GetTransform()->SetPosition({1, 2, 3});

            form.form(self, child, parent, stays);

            ASSERT_EQ(child->GetTransform()->Parent(), parent->GetTransform());
            glm::vec3 world = child->GetTransform()->Position();
            glm::vec3 local = child->GetTransform()->LocalPosition();
            // Keeping the local position gives x = 10 + 2 * 1 = 12 in the world. Keeping the world
            // position gives a local x of (1 - 10) / 2 = -4.5. The other axes only scale, as the
            // parent sits at 0 there.
            glm::vec3 wantWorld = stays ? glm::vec3{1, 2, 3} : glm::vec3{12, 4, 6};
            glm::vec3 wantLocal = stays ? glm::vec3{-4.5f, 1, 1.5f} : glm::vec3{1, 2, 3};
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(world[i], wantWorld[i], 1e-4f) << "axis " << i;
                EXPECT_NEAR(local[i], wantLocal[i], 1e-4f) << "axis " << i;
            }
            // When the world placement stays, the parent's scale of 2 is cancelled out and the
            // overall scale remains 1. Otherwise the child takes on the 2.
            EXPECT_NEAR(child->GetTransform()->LossyScale().x, stays ? 1.0f : 2.0f, 1e-4f);
        }
    }
}

TEST_F(BasesTest, SetParentOfAnAbsentChildIsAnError) {
    auto* parent = GameObject::Create("parent");
    // The cast picks the GameObject overload; a bare nullptr would fit the component forms as
    // well.
    EXPECT_THROW(BehaviourBase::SetParent(static_cast<GameObject*>(nullptr), parent, true), std::invalid_argument);
}

TEST_F(BasesTest, InstantiateClonesThenParents) {
    int serial = 0;
    // Cloning runs this factory again rather than copying fields, so each clone gets a new serial.
    // It holds a reference to the local counter and must not be used after this test.
    engine::Prefab::Register("Crate", [&](engine::Transform* parent) {
        auto* go = GameObject::Create("Crate", parent);
        go->GetTransform()->SetLocalPosition({1, 0, 0});
        go->AddComponent<Crate>()->serial = ++serial;
        return go;
    });
    GameObject* original = engine::Prefab::Instantiate("Crate");
    ASSERT_NE(original, nullptr);
    auto* parent = GameObject::Create("shelf");
    parent->AddComponent<Marker>();
    parent->GetTransform()->SetPosition({10, 0, 0});

    struct Case {
        const char* name;
        bool stays;
        // Returns the clone's object even where the overload returns a component, so the loop can
        // check all forms alike.
        std::function<GameObject*()> clone;
    };
    Crate* originalCrate = original->GetComponent<Crate>();
    const std::vector<Case> cases = {
        {"object under object, world", true, [&] { return BehaviourBase::Instantiate(original, parent, true); }},
        {"object under component, local", false,
         [&] { return BehaviourBase::Instantiate(original, parent->GetComponent<Marker>(), false); }},
        {"component under object, local", false,
         [&] {
             Crate* c = BehaviourBase::Instantiate(originalCrate, parent, false);
             EXPECT_NE(c, originalCrate) << "the clone's component is returned";
             // Passes a null result on, so the ASSERT_NE in the loop reports it instead of the
             // test crashing here.
             return c ? c->GetGameObject() : nullptr;
         }},
        {"component under component, world", true,
         [&] {
             Crate* c = BehaviourBase::Instantiate(originalCrate, parent->GetTransform(), true);
             return c ? c->GetGameObject() : nullptr;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int before = serial;
        GameObject* clone = c.clone();
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone, original);
        // The original took serial 1, so the four clones take 2 to 5, one factory run each.
        EXPECT_EQ(serial, before + 1) << "the prefab's factory ran again";
        EXPECT_EQ(clone->GetComponent<Crate>()->serial, serial);
        EXPECT_EQ(clone->GetTransform()->Parent(), parent->GetTransform());
        // The factory places a crate at x = 1. Kept in the world it stays 1; kept as a local
        // position under the shelf at 10 it becomes 11.
        EXPECT_NEAR(clone->GetTransform()->Position().x, c.stays ? 1.0f : 11.0f, 1e-4f);
    }
    EXPECT_EQ(original->GetTransform()->Parent(), nullptr) << "the original is untouched";
}

} // namespace
