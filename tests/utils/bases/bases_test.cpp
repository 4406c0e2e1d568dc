/*
 * Exercises the shared base classes inside a running engine: three kinds of singleton, a table of
 * components by name, and two behaviours that switch off or destroy objects. Singletons and static
 * switches outlive a test, so the fixture resets them around each one. Tests build objects,
 * advance time with Step or StepSeconds, then look at Ref handles, which turn false once their
 * object is destroyed, and at the captured log lines. The data asset reports its hooks into the
 * fixture's trace through a static pointer.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"
#include "utils/errors/AssertionException.h"
#include "utils/bases/DestroyBehaviour.h"
#include "utils/errors/Exceptions.h"
#include "utils/bases/InactiveBehaviour.h"
#include "utils/errors/InvalidOperationException.h"
#include "utils/errors/NotSupportedException.h"
#include "utils/bases/Singleton.h"
#include "utils/bases/SingletonAsset.h"
#include "engine/core/Statics.h"
#include "utils/bases/UIComponentManager.h"
#include "utils/bases/UtilsSingletonBehaviour.h"

using engine::GameObject;
using engine::Ref;
using namespace Vantor::VTUL::Utils;

namespace basestest {

class Dialog : public UtilsSingletonBehaviour<Dialog> {};

// Plain-object singleton with a private constructor, as the base allows.
class Registry : public Singleton {
    // Singleton::Instance<Registry>() constructs the object from the base class, so the base needs
    // access to the private constructor.
    friend class Singleton;
    Registry() : Singleton(typeid(Registry)) { ++constructed; }

public:
    // Counts constructions over the whole process until the fixture sets it back to 0. Atomic
    // because the first use is also tried from several threads at once.
    static inline std::atomic<int> constructed{0};
};

// Its constructor is public so that a test can build two objects directly; the refusal then has to
// come from the base constructor and not from access control.
class OpenRegistry : public Singleton {
public:
    OpenRegistry() : Singleton(typeid(OpenRegistry)) {}
};

// A data asset recording its hooks, with switches for the re-entrant cases.
class Settings : public SingletonAsset<Settings> {
    friend class SingletonAsset<Settings>;
    Settings() = default;

public:
    // Points to the running fixture's vector, which this class does not own; null before the first
    // SetUp and after each TearDown.
    static inline std::vector<std::string>* trace = nullptr;
    // Makes OnEnable call Create() again while the outer Create() is still running.
    static inline bool createFromEnable = false;
    // Makes OnEnable read Instance() before the creation has finished.
    static inline bool readFromEnable = false;
    // Written by OnCreate: true if the instance could already be read there and was this same
    // object.
    static inline bool instanceReadyInCreate = false;
    int volume = 7;

protected:
    void OnEnable() override {
        // Noted before the base hook and the switches run, so the trace keeps the entry even when
        // one of them throws.
        Note("OnEnable");
        SingletonAsset::OnEnable();
        if (createFromEnable) Create();
        if (readFromEnable) (void)Instance();
    }
    void OnCreate() override {
        Note("OnCreate");
        // HasInstance() is asked first because Instance() throws when there is no instance, which
        // would make Create() fail instead of recording false.
        instanceReadyInCreate = HasInstance() && &Instance() == this;
        SingletonAsset::OnCreate();
    }
    void OnDisable() override {
        Note("OnDisable");
        SingletonAsset::OnDisable();
    }
    void OnDestroy() override {
        Note("OnDestroy");
        SingletonAsset::OnDestroy();
    }

private:
    static void Note(const char* s) {
        if (trace) trace->push_back(s);
    }
};

class Button : public engine::Behaviour {};

} // namespace basestest

using namespace basestest;

namespace {

class UtilsBasesTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Comes before the trace is connected, so hooks of an asset dropped here would not add
        // entries to this test's trace.
        engine::Statics::ResetStatics();
        Settings::trace = &trace;
        Settings::createFromEnable = false;
        Settings::readFromEnable = false;
        Settings::instanceReadyInCreate = false;
        Registry::constructed = 0;
    }
    void TearDown() override {
        // Dropping an asset can run its OnDisable and OnDestroy, which write to the trace. The
        // vector is still alive at this point, and the pointer to it is cleared before the fixture
        // goes.
        engine::Statics::ResetStatics();
        Settings::trace = nullptr;
        EngineTest::TearDown();
    }
    std::vector<std::string> trace;
};

// ---------------------------------------------------------------- UtilsSingletonBehaviour

TEST_F(UtilsBasesTest, InstanceIsLookedUpOnDemand) {
    // With no Dialog in the scene the lookup gives null and logs an error; it does not throw.
    EXPECT_EQ(Dialog::Instance(), nullptr);
    EXPECT_TRUE(HasLog("error: basestest::Dialog is nothing"));

    // Removes the error of the failed lookup, so the check for "is nothing" below judges the
    // successful one alone.
    logs.clear();
    Dialog* d = GameObject::Create("dialog")->AddComponent<Dialog>();
    EXPECT_EQ(Dialog::Instance(), d);
    EXPECT_FALSE(HasLog("is nothing"));
    EXPECT_NE(d->GetGameObject()->GetScene(), engine::SceneManager::PersistentScene())
        << "this singleton does not keep its object across scene changes";
}

TEST_F(UtilsBasesTest, LaterCopyDestroysItsComponentAndDestroyedInstanceIsForgotten) {
    // Held through Ref because a raw pointer could not tell afterwards whether its component was
    // destroyed.
    Ref<Dialog> first = GameObject::Create("a")->AddComponent<Dialog>();
    auto* secondObject = GameObject::Create("b");
    Ref<Dialog> second = secondObject->AddComponent<Dialog>();
    Step();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(secondObject->IsDestroyed()) << "only the component goes";
    EXPECT_EQ(Dialog::Instance(), first.Get());

    // The later copy is already gone, so destroying the kept one leaves no Dialog. The next lookup
    // must notice this and log again, not return the old pointer.
    engine::Object::Destroy(first->GetGameObject());
    Step();
    logs.clear();
    EXPECT_EQ(Dialog::Instance(), nullptr);
    EXPECT_TRUE(HasLog("basestest::Dialog is nothing"));
}

TEST_F(UtilsBasesTest, InstanceIsGoneWithItsScene) {
    engine::SceneManager::Register("Title", [](engine::Scene&) { GameObject::Create("d")->AddComponent<Dialog>(); });
    engine::SceneManager::Register("Gameover", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Title");
    Step();
    ASSERT_NE(Dialog::Instance(), nullptr);
    // Gameover creates no Dialog, so a null result shows that the instance went away with the
    // objects of Title. A Step follows each load before its result is read.
    engine::SceneManager::LoadScene("Gameover");
    Step();
    EXPECT_EQ(Dialog::Instance(), nullptr);
}

// ---------------------------------------------------------------- Singleton

TEST_F(UtilsBasesTest, SingletonInstanceIsCreatedOnceThroughAPrivateConstructor) {
    // Asking does not construct: the object comes into being with the first Instance call, as the
    // count of 1 below confirms.
    EXPECT_FALSE(Singleton::HasInstance(typeid(Registry)));
    Registry& a = Singleton::Instance<Registry>();
    Registry& b = Singleton::Instance<Registry>();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(Registry::constructed.load(), 1);
    EXPECT_TRUE(Singleton::HasInstance(typeid(Registry)));
}

TEST_F(UtilsBasesTest, SecondConstructionOfTheSameTypeRaises) {
    OpenRegistry first;
    try {
        // The base constructor throws here, so this object never comes to exist and has no entry
        // to take away from the first one.
        OpenRegistry second;
        FAIL() << "a second instance was allowed";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "already created instance");
    }
    EXPECT_EQ(&Singleton::Instance<OpenRegistry>(), &first) << "Instance returns the constructed one";
}

TEST_F(UtilsBasesTest, ConcurrentFirstUseConstructsOnce) {
    constexpr int kThreads = 8;
    // Each thread writes its own slot, so no lock is needed, and joining the threads makes the
    // writes visible to the checks.
    std::vector<Registry*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&seen, i] { seen[static_cast<size_t>(i)] = &Singleton::Instance<Registry>(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(Registry::constructed.load(), 1);
    for (Registry* r : seen) EXPECT_EQ(r, seen[0]);
}

TEST_F(UtilsBasesTest, ResetAllDropsSingletonEntries) {
    Registry* before = &Singleton::Instance<Registry>();
    (void)before;
    // The new object is told from the old by the constructor count, 2, and not by its address,
    // since freed memory may be handed out again.
    engine::Statics::ResetStatics();
    EXPECT_FALSE(Singleton::HasInstance(typeid(Registry)));
    Singleton::Instance<Registry>();
    EXPECT_EQ(Registry::constructed.load(), 2);
}

// ---------------------------------------------------------------- SingletonAsset

TEST_F(UtilsBasesTest, AssetMustBeCreatedBeforeUse) {
    EXPECT_FALSE(Settings::HasInstance());
    try {
        (void)Settings::Instance();
        FAIL() << "read before Create()";
    } catch (const NotSupportedException& e) {
        EXPECT_STREQ(e.what(), "インスタンスが存在しません。Create()メソッドを先に呼び出す必要があります。");
    }
    Settings::Create();
    EXPECT_TRUE(Settings::HasInstance());
    EXPECT_EQ(Settings::Instance().volume, 7);
    // Enabling comes before creation, and each hook runs once.
    EXPECT_EQ(trace, (std::vector<std::string>{"OnEnable", "OnCreate"}));
    EXPECT_TRUE(Settings::instanceReadyInCreate) << "OnCreate may already read Instance";
}

TEST_F(UtilsBasesTest, SecondCreateRaises) {
    Settings::Create();
    // Kept to show that the refused second call leaves the first asset in place.
    Settings* first = &Settings::Instance();
    try {
        Settings::Create();
        FAIL() << "second Create() allowed";
    } catch (const NotSupportedException& e) {
        EXPECT_STREQ(e.what(), "既にインスタンスが存在します。");
    }
    EXPECT_EQ(&Settings::Instance(), first);
}

TEST_F(UtilsBasesTest, CreateFromTheAssetsOwnEnableStepIsAClosedLoop) {
    // Create() runs OnEnable, which calls Create() again. The inner call throws, and the exception
    // travels through the hook and the outer Create() to this test.
    Settings::createFromEnable = true;
    try {
        Settings::Create();
        FAIL() << "re-entrant Create() allowed";
    } catch (const ClosedLoopException& e) {
        EXPECT_NE(std::string(e.what()).find("再帰"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(Settings::HasInstance());
    // Left on, the switch would make the next Create() fail in the same way.
    Settings::createFromEnable = false;
    EXPECT_NO_THROW(Settings::Create()) << "a failed creation must not leave the lock set";
    EXPECT_TRUE(Settings::HasInstance());
}

TEST_F(UtilsBasesTest, ReadingInstanceFromTheEnableStepRaises) {
    // OnEnable runs before the asset can be reached through Instance(), so the read throws and
    // takes the whole creation down with it. OnCreate is the first hook that may read it.
    Settings::readFromEnable = true;
    EXPECT_THROW(Settings::Create(), NotSupportedException);
    EXPECT_FALSE(Settings::HasInstance());
}

TEST_F(UtilsBasesTest, ReleaseForgetsTheAssetWhichUnloadsOnceUnheld) {
    Settings::Create();
    // A second owner beside the class itself. Release() gives up the class's reference, and the
    // asset lives on until this one is dropped as well.
    std::shared_ptr<Settings> held = Settings::InstanceShared();
    // Forgets the creation hooks, so the trace can show just those of unloading.
    trace.clear();
    Settings::Release();
    EXPECT_FALSE(Settings::HasInstance());
    EXPECT_TRUE(trace.empty()) << "still held: not unloaded";
    EXPECT_EQ(held->volume, 7);
    // This drops the last reference, and the unloading hooks run at once, without waiting for a
    // frame.
    held.reset();
    EXPECT_EQ(trace, (std::vector<std::string>{"OnDisable", "OnDestroy"}));
    Settings::Create();
    EXPECT_TRUE(Settings::HasInstance());
}

TEST_F(UtilsBasesTest, AssetHooksLogOnlyWithDebugLog) {
    Settings::Create();
    Settings::Release();
    EXPECT_FALSE(HasLog("basestest::Settings::"));

    Settings::IsDebugLog = true;
    Settings::Create();
    Settings::Release();
    // Nobody else holds the asset, so Release() unloads it directly and the last two lines appear.
    // Comparing the whole log also shows that the first cycle, without the flag, wrote nothing.
    const std::vector<std::string> want = {
        "info: basestest::Settings::OnEnable()", "info: basestest::Settings::OnCreate()",
        "info: basestest::Settings::OnDisable()", "info: basestest::Settings::OnDestroy()"};
    EXPECT_EQ(logs, want);
}

// ---------------------------------------------------------------- UIComponentManager

class UIComponentManagerTest : public UtilsBasesTest {
protected:
    // Builds a Panel with three children: Play has a Button, Label has none, and Row has a child
    // Deep with a Button. This gives the manager a direct child with the component, one without
    // it, and a grandchild.
    void SetUp() override {
        UtilsBasesTest::SetUp();
        panel = GameObject::Create("Panel");
        play = GameObject::Create("Play", panel->GetTransform())->AddComponent<Button>();
        GameObject::Create("Label", panel->GetTransform());
        auto* row = GameObject::Create("Row", panel->GetTransform());
        GameObject::Create("Deep", row->GetTransform())->AddComponent<Button>();
    }
    GameObject* panel = nullptr;
    Button* play = nullptr;
    UIComponentManager<Button> buttons;
};

TEST_F(UIComponentManagerTest, AddRegistersTheComponentOfTheObjectOrOfItsNamedChild) {
    // With true, the name picks a child of the given transform and is also the key. With false,
    // the component is taken from the given object itself and the name is just the key.
    buttons.Add(panel->GetTransform(), "Play", true);
    EXPECT_EQ(buttons.Get("Play"), play);

    buttons.Add(play->GetTransform(), "Direct", false);
    EXPECT_EQ(buttons.Get("Direct"), play);

    buttons.Add(panel->GetTransform(), "Label", true);
    EXPECT_EQ(buttons.Get("Label"), nullptr) << "an object without the component registers as absent";

    buttons.Add(panel->GetTransform(), "Play", false);
    EXPECT_EQ(buttons.Get("Play"), nullptr) << "a later Add replaces the entry (Panel has no Button)";

    // A name that was never added reads like one registered without a component: both give null.
    EXPECT_EQ(buttons.Get("Never"), nullptr);
}

TEST_F(UIComponentManagerTest, AddOfAMissingChildRaisesTheAssertion) {
    for (const char* name : {"Missing", "Deep"}) { // Deep is a grandchild, not a child
        SCOPED_TRACE(name);
        try {
            buttons.Add(panel->GetTransform(), name, true);
            FAIL() << "no error";
        } catch (const AssertionException& e) {
            EXPECT_STREQ(e.what(), "対象のTransformが見つかりません");
            EXPECT_EQ(e.UserMessage(), "isParentの値を確認してください");
        }
        EXPECT_EQ(buttons.Get(name), nullptr);
    }
}

TEST_F(UIComponentManagerTest, SetActiveSwitchesTheRegisteredObject) {
    buttons.Add(panel->GetTransform(), "Play", true);
    buttons.SetActive("Play", false);
    EXPECT_FALSE(play->GetGameObject()->ActiveSelf());
    buttons.SetActive("Play", true);
    EXPECT_TRUE(play->GetGameObject()->ActiveSelf());
    // Get answers an unknown name with null, but SetActive throws.
    EXPECT_THROW(buttons.SetActive("Never", true), std::out_of_range);
}

TEST_F(UIComponentManagerTest, DestroyedComponentReadsAsAbsentAndReleaseEndsUse) {
    buttons.Add(panel->GetTransform(), "Play", true);
    // The table does not keep the component alive. Once the object is destroyed, its entry reads
    // as null and not as a dangling pointer.
    engine::Object::Destroy(play->GetGameObject());
    Step();
    EXPECT_EQ(buttons.Get("Play"), nullptr);

    // Release is final: from here Get and Add throw, even for a name that was registered before.
    buttons.Release();
    EXPECT_THROW(buttons.Get("Play"), std::logic_error);
    EXPECT_THROW(buttons.Add(panel->GetTransform(), "Play", true), std::logic_error);
}

// ---------------------------------------------------------------- InactiveBehaviour, DestroyBehaviour

TEST_F(UtilsBasesTest, InactiveBehaviourKeepsItsObjectOnlyInTheNamedScene) {
    // wanted is the name given to the behaviour, scene the one loaded, active the expected state.
    // MainGame in MainGame stays on; MainGame in Gameover is switched off because the names
    // differ.
    struct Case {
        const char* wanted;
        const char* scene;
        bool active;
    };
    for (Case c : {Case{"MainGame", "MainGame", true}, Case{"MainGame", "Gameover", false}, Case{"", "MainGame", false},
                   Case{"", "Gameover", false}}) {
        SCOPED_TRACE(std::string("'") + c.wanted + "' in " + c.scene);
        // SetUp runs once for the whole loop, so whatever the previous case left behind is cleared
        // here.
        cstest::ResetAllStatics();
        Ref<GameObject> obj;
        // The callback writes to obj by reference, so the scene has to be loaded before this
        // iteration ends; c is copied.
        engine::SceneManager::Register(c.scene, [&obj, c](engine::Scene&) {
            auto* go = GameObject::Create("Banner");
            go->AddComponent<InactiveBehaviour>()->_currentSceneName = c.wanted;
            obj = go;
        });
        engine::SceneManager::LoadScene(c.scene);
        Step();
        // The object must still exist in each case: the behaviour switches it off but does not
        // destroy it.
        ASSERT_TRUE(obj);
        EXPECT_EQ(obj->ActiveSelf(), c.active);
    }
}

TEST_F(UtilsBasesTest, DestroyBehaviourWithoutTargetDestroysItsObjectAtTheEndOfItsFirstFrame) {
    Ref<GameObject> obj;
    engine::World::Build([&] {
        auto* go = GameObject::Create("Flash");
        // The delay is filled in during the build, before the Step below runs the first frame.
        go->AddComponent<DestroyBehaviour>()->_delay = 0.0f;
        obj = go;
    });
    ASSERT_TRUE(obj);
    Step();
    EXPECT_FALSE(obj);
}

TEST_F(UtilsBasesTest, DestroyBehaviourDestroysItsTargetAfterTheDelay) {
    Ref<GameObject> self, target;
    engine::World::Build([&] {
        target = GameObject::Create("Target");
        auto* go = GameObject::Create("Timer");
        auto* d = go->AddComponent<DestroyBehaviour>();
        d->_target = target.Get();
        d->_delay = 0.5f;
        self = go;
    });
    // The delay is 0.5 seconds: at 0.4 the target is still there, and at 0.4 + 0.2 = 0.6 it is
    // gone.
    StepSeconds(0.4);
    EXPECT_TRUE(target);
    StepSeconds(0.2);
    EXPECT_FALSE(target);
    EXPECT_TRUE(self) << "with a target, its own object stays";
}

TEST_F(UtilsBasesTest, DestroyBehaviourWhoseTargetIsGoneByItsFirstFrameDestroysItsOwnObject) {
    Ref<GameObject> self, target;
    engine::World::Build([&] {
        target = GameObject::Create("Target");
        auto* go = GameObject::Create("Timer");
        go->AddComponent<DestroyBehaviour>()->_target = target.Get();
        go->SetActive(false); // its first frame comes only once it is switched on
        self = go;
    });
    // The target goes while the timer object is still switched off, so the behaviour meets a dead
    // target in its first frame. It then acts as if none had been given and destroys its own
    // object.
    engine::Object::Destroy(target.Get());
    Step();
    ASSERT_FALSE(target);
    self->SetActive(true);
    Step();
    EXPECT_FALSE(self);
}

} // namespace
