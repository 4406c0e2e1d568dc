/*
 * Pins when the engine calls a behaviour's hooks and when objects, scenes and prefab copies appear
 * and disappear. A tracing behaviour appends "tag.hook" to a vector owned by the fixture, reached
 * through a file-wide pointer that is set only while a test runs. Tests change the world, advance
 * it with Step, then compare the trace or check whether a Ref still holds its object. Many clear
 * the trace between phases, so an expected list covers only what happened since the last clear.
 */
#include <gtest/gtest.h>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

std::vector<std::string>* g_trace = nullptr;

// Records each hook it receives, in call order. Awake also logs `configured`, so a trace shows
// whether the field was set before Awake ran: "t.Awake7" if it was, "t.Awake0" if it still had its
// default.
class Tracer : public Behaviour {
public:
    std::string tag = "t";
    int configured = 0;
    // With no trace installed the hook is dropped, so a behaviour that outlives the test's own
    // part can still be torn down.
    void Log(const std::string& hook) { if (g_trace) g_trace->push_back(tag + "." + hook); }
    void Awake() override { Log("Awake" + std::to_string(configured)); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Log("Quit"); }
};

class LifecycleTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_trace = &trace;
    }
    void TearDown() override {
        // Cleared before the base teardown, so hooks that run during it write nothing to the
        // trace.
        g_trace = nullptr;
        EngineTest::TearDown();
    }
    std::vector<std::string> trace;
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    auto* go = GameObject::Create("a");
    auto* t = go->AddComponent<Tracer>();
    EXPECT_EQ(trace, (std::vector<std::string>{"t.Awake0", "t.OnEnable"}));
    trace.clear();
    dt = 0.02f; // exactly one fixed step per frame
    // The first frame runs Start, and its fixed step skips a behaviour that has not started; the
    // second frame has the same dt and does log FixedUpdate.
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"t.Start", "t.Update", "t.LateUpdate"}))
        << "no FixedUpdate before Start";
    trace.clear();
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"t.FixedUpdate", "t.Update", "t.LateUpdate"}));
    trace.clear();
    Object::Destroy(t);
    EXPECT_TRUE(trace.empty()) << "destroy is deferred";
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"t.OnDisable", "t.OnDestroy"}))
        << "a behaviour marked for destroy gets no more updates";
}

TEST_F(LifecycleTest, BuildBatchDefersAwakeUntilFieldsAreSet) {
    // Outside a batch AddComponent wakes the behaviour at once, before the caller can set a field.
    // Inside, Awake and OnEnable wait until the lambda has returned, so Awake reads 7.
    World::Build([&] {
        auto* go = GameObject::Create("a");
        auto* t = go->AddComponent<Tracer>();
        t->configured = 7;
        EXPECT_TRUE(trace.empty());
    });
    EXPECT_EQ(trace, (std::vector<std::string>{"t.Awake7", "t.OnEnable"}));
}

TEST_F(LifecycleTest, ActivationDrivesAwakeEnableDisable) {
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    auto* child = GameObject::Create("c", parent->GetTransform());
    auto* t = child->AddComponent<Tracer>();
    EXPECT_TRUE(trace.empty()) << "no Awake while inactive in hierarchy";
    Step();
    EXPECT_TRUE(trace.empty());
    // The overdue Awake runs inside this call, without a frame in between.
    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"t.Awake0", "t.OnEnable"}));
    trace.clear();
    t->SetEnabled(false);
    t->SetEnabled(true);
    child->SetActive(false);
    parent->SetActive(false); // child already inactive: no second OnDisable
    // Three entries for four calls: the enabled switch gives the first pair, the child going
    // inactive gives the last OnDisable, and the parent adds nothing.
    EXPECT_EQ(trace, (std::vector<std::string>{"t.OnDisable", "t.OnEnable", "t.OnDisable"}));
    trace.clear();
    child->SetActive(true); // parent still inactive
    EXPECT_TRUE(trace.empty());
    parent->SetActive(true);
    // Awake is missing because it runs once per behaviour; later activations bring only OnEnable.
    EXPECT_EQ(trace, (std::vector<std::string>{"t.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyedObjectsReadAsAbsentAfterTheFrame) {
    auto* go = GameObject::Create("root");
    auto* child = GameObject::Create("child", go->GetTransform());
    auto* t = child->AddComponent<Tracer>();
    // A Ref turns null once its object is destroyed, so the checks after Step go through these and
    // leave the raw pointers alone.
    Ref<GameObject> ref(go);
    Ref<Tracer> tref(t);
    Object::Destroy(go);
    EXPECT_TRUE(ref) << "still present until the end of the frame";
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(tref) << "children go with their parent";
    EXPECT_EQ(tref.Get(), nullptr);
    // No Start or Update: the object was marked for destroy before its first frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"t.Awake0", "t.OnEnable", "t.OnDisable", "t.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    auto* go = GameObject::Create("x");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    // Game time stands at about 0.45 of the 0.5 delay. The two seconds at scale 0 add nothing, and
    // the last 0.1 brings it to about 0.55, past the delay.
    StepSeconds(0.45);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0.0f);
    StepSeconds(2.0);
    EXPECT_TRUE(ref) << "time scale 0 freezes a delayed destroy";
    Time::SetTimeScale(1.0f);
    StepSeconds(0.1);
    EXPECT_FALSE(ref);
}

// The delay is game time: the destroy lands in the frame whose game time reaches it, exactly
// reached included. dt 0.25 adds up to 0.5 without rounding.
TEST_F(LifecycleTest, DelayedDestroyLandsInTheFrameThatReachesItsTime) {
    struct Case {
        const char* name;
        float dt, delay;
        int framesBefore; // frames after which the object is still there; gone one frame later
    };
    // With dt 0.25, a delay of 0.5 survives frame 1 (0.25) and ends in frame 2 (0.5). A delay of
    // 1.0 survives frame 3 (0.75) and ends in frame 4. A delay of 0.6 survives frame 2 (0.5) and
    // ends in frame 3 (0.75).
    for (const Case c : {Case{"reached exactly", 0.25f, 0.5f, 1}, Case{"reached exactly, later", 0.25f, 1.0f, 3},
                         Case{"passed within a frame", 0.25f, 0.6f, 2}}) {
        SCOPED_TRACE(c.name);
        cstest::ResetAllStatics();
        dt = c.dt;
        auto* go = GameObject::Create("x");
        Ref<GameObject> ref(go);
        Object::Destroy(go, c.delay);
        Step(c.framesBefore);
        EXPECT_TRUE(ref) << "before game time " << c.delay;
        Step();
        EXPECT_FALSE(ref) << "in the frame game time reached " << c.delay;
    }
}

// A destroy asked for by a destroy hook is part of the same sweep: both are gone after the frame
// and both hooks ran, however deep the chain.
TEST_F(LifecycleTest, DestroyedFromAnotherOnDestroyGoesInTheSameSweep) {
    struct Chained : Tracer {
        Object* next = nullptr;
        void OnDestroy() override {
            // Logged before the next destroy is requested, so the trace shows this object's end
            // ahead of its successor's.
            Tracer::OnDestroy();
            if (next) Object::Destroy(next);
        }
    };
    auto* a = GameObject::Create("a")->AddComponent<Chained>();
    auto* b = GameObject::Create("b")->AddComponent<Chained>();
    auto* c = GameObject::Create("c")->AddComponent<Tracer>();
    a->tag = "a";
    b->tag = "b";
    c->tag = "c";
    a->next = b->GetGameObject();
    b->next = c->GetGameObject();
    Ref<GameObject> ra(a->GetGameObject()), rb(b->GetGameObject()), rc(c->GetGameObject());
    // Lets all three start first, so the trace after the clear covers only the frame with the
    // destroy.
    Step();
    trace.clear();
    Object::Destroy(a->GetGameObject());
    Step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb) << "destroyed from a's OnDestroy";
    EXPECT_FALSE(rc) << "destroyed from b's OnDestroy";
    std::vector<std::string> ends;
    // Only a is marked when the frame begins, so b and c can still log their updates in it. The
    // filter drops those and keeps the order of the ending hooks.
    for (const std::string& t : trace)
        if (t.ends_with("OnDisable") || t.ends_with("OnDestroy")) ends.push_back(t);
    EXPECT_EQ(ends, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy", "c.OnDisable",
                                              "c.OnDestroy"}));
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created before the good object, so its Update throws first and t.Update proves that the pass
    // carried on.
    GameObject::Create("bad")->AddComponent<Thrower>();
    auto* t = GameObject::Create("good")->AddComponent<Tracer>();
    (void)t;
    trace.clear();
    Step();
    EXPECT_TRUE(HasLog("boom"));
    EXPECT_NE(std::find(trace.begin(), trace.end(), "t.Update"), trace.end());
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveBehaviours) {
    GameObject::Create("a")->AddComponent<Tracer>();
    trace.clear();
    World::SetPaused(true);
    World::SetPaused(false);
    World::Shutdown();
    // No frame is stepped, hence no Start. Shutdown sends Quit while the behaviour is still
    // enabled, then disables and destroys it.
    EXPECT_EQ(trace, (std::vector<std::string>{"t.Pause", "t.Resume", "t.Quit", "t.OnDisable", "t.OnDestroy"}));
}

// ---------------------------------------------------------------- scenes

class SceneTest : public LifecycleTest {};

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsSurvivors) {
    SceneManager::Register("A", [](Scene&) {
        GameObject::Create("inA")->AddComponent<Tracer>()->tag = "a";
        auto* keep = GameObject::Create("keeper");
        keep->AddComponent<Tracer>()->tag = "k";
        // Moves the keeper from scene A to the persistent scene, which is why replacing A with B
        // does not take it along.
        Object::DontDestroyOnLoad(keep);
    });
    SceneManager::Register("B", [](Scene&) { GameObject::Create("inB"); });
    SceneManager::LoadScene("A");
    EXPECT_EQ(SceneManager::GetSceneByName("A"), nullptr) << "loads are applied at the end of the frame";
    Step();
    ASSERT_NE(SceneManager::GetSceneByName("A"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "A");
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("keeper")->GetScene(), SceneManager::PersistentScene());
    // No mode is given, so B replaces A instead of joining it.
    SceneManager::LoadScene("B");
    Step();
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    // The trace has not been cleared since the test began, so a missing k.OnDestroy means the
    // keeper was not destroyed at any point so far.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "a.OnDestroy"), trace.end());
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "k.OnDestroy"), trace.end());
}

TEST_F(SceneTest, AsyncLoadCompletesInALaterFrameAndAdditiveKeepsActive) {
    SceneManager::Register("Main", [](Scene&) { GameObject::Create("m"); });
    SceneManager::Register("Extra", [](Scene&) { GameObject::Create("e")->AddComponent<Tracer>()->tag = "e"; });
    SceneManager::LoadScene("Main");
    Step();
    auto op = SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->IsDone());
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Main");
    // Only Extra's builder adds a Tracer, so finding one shows that its content was built, and
    // finding none after the unload shows that it went too.
    EXPECT_NE(World::FindObjectOfType<Tracer>(), nullptr);
    auto un = SceneManager::UnloadSceneAsync("Extra");
    Step();
    EXPECT_TRUE(un->IsDone());
    EXPECT_EQ(World::FindObjectOfType<Tracer>(), nullptr);
    // An unregistered name gives a null operation and a log line naming the scene.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
    EXPECT_TRUE(HasLog("Nope"));
}

TEST_F(SceneTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    auto* go = GameObject::Create("x");
    go->AddComponent<Tracer>();
    go->SetActive(false);
    // The default search passes over inactive objects; the true argument includes them.
    EXPECT_EQ(World::FindObjectOfType<Tracer>(), nullptr);
    EXPECT_NE(World::FindObjectOfType<Tracer>(true), nullptr);
}

TEST_F(SceneTest, PrefabFactoryRunsAgainForACopy) {
    int built = 0;
    Prefab::Register("Box", [&](Transform* parent) {
        ++built;
        auto* go = GameObject::Create("Box", parent);
        auto* t = go->AddComponent<Tracer>();
        // Numbers each copy by factory run. Were Awake called from AddComponent, it would log 0
        // here instead of 1.
        t->configured = built;
        return go;
    });
    auto* parent = GameObject::Create("parent");
    auto* a = Prefab::Instantiate("Box", parent->GetTransform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTransform()->Parent(), parent->GetTransform());
    // Copying an instance calls the factory registered under its prefab name again, so `built`
    // reaches 2 and the copy carries that name.
    auto* b = Prefab::Instantiate(a);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(b->PrefabName(), "Box");
    EXPECT_EQ(trace.front(), "t.Awake1") << "Awake waits for the factory to finish";
    EXPECT_EQ(Prefab::Instantiate("Missing"), nullptr);
    // An unknown prefab name just returns null, but copying an object that did not come from a
    // prefab throws.
    EXPECT_THROW(Prefab::Instantiate(parent), std::logic_error);
}

} // namespace
