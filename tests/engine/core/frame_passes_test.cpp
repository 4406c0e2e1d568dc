// The frame's Start / FixedUpdate / Update / LateUpdate passes visit only behaviours whose class
// has the hook. These pin that every way of having a hook is seen, and that the passes keep
// creation order and react to changes made by earlier hooks of the same pass.
#include <gtest/gtest.h>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

std::vector<std::string>* g_trace = nullptr;

struct Logged : Behaviour {
    std::string tag = "?";
    void Log(const char* hook) const { g_trace->push_back(tag + "." + hook); }
};
struct OwnUpdate : Logged {
    void Update() override { Log("Update"); }
};
struct InheritsUpdate : OwnUpdate {};
class PrivateUpdate : public Logged {
    void Update() override { Log("Update"); }
};
struct OverloadedUpdate : Logged {
    void Update() override { Log("Update"); }
    void Update(int) {}
};
struct OnlyStart : Logged {
    void Start() override { Log("Start"); }
};
struct OnlyFixed : Logged {
    void FixedUpdate() override { Log("FixedUpdate"); }
};
struct OnlyLate : Logged {
    void LateUpdate() override { Log("LateUpdate"); }
};
struct NoFrameHooks : Logged {
    void OnEnable() override { Log("OnEnable"); }
};

template <class T> T* Make(const std::string& tag) {
    T* b = GameObject::Create(tag)->AddComponent<T>();
    b->tag = tag;
    return b;
}

class FramePasses : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_trace = &trace;
        dt = 0.02f; // one fixed step a frame
    }
    void TearDown() override {
        g_trace = nullptr;
        EngineTest::TearDown();
    }
    std::vector<std::string> trace;
};

struct HookCase {
    std::string name;
    std::function<void()> make;
    std::vector<std::string> twoFrames; // what two frames log after creation
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

class FramePassHooks : public FramePasses, public ::testing::WithParamInterface<HookCase> {};

std::vector<HookCase> HookCases() {
    return {
        {"OwnUpdate", [] { Make<OwnUpdate>("b"); }, {"b.Update", "b.Update"}},
        {"UpdateInheritedFromABase", [] { Make<InheritsUpdate>("b"); },
         {"b.Update", "b.Update"}},
        {"PrivateUpdate", [] { Make<PrivateUpdate>("b"); },
         {"b.Update", "b.Update"}},
        {"OverloadedUpdate", [] { Make<OverloadedUpdate>("b"); },
         {"b.Update", "b.Update"}},
        {"OnlyStart", [] { Make<OnlyStart>("b"); }, {"b.Start"}},
        // No FixedUpdate before Start, even for a class without a Start of its own.
        {"OnlyFixedUpdate", [] { Make<OnlyFixed>("b"); },
         {"b.FixedUpdate"}},
        {"OnlyLateUpdate", [] { Make<OnlyLate>("b"); },
         {"b.LateUpdate", "b.LateUpdate"}},
        {"NoFrameHooks", [] { Make<NoFrameHooks>("b"); }, {}},
    };
}

TEST_P(FramePassHooks, EveryWayOfHavingAHookIsCalled) {
    GetParam().make();
    trace.clear(); // creation hooks
    Step(2);
    EXPECT_EQ(trace, GetParam().twoFrames);
}

INSTANTIATE_TEST_SUITE_P(Core, FramePassHooks, ::testing::ValuesIn(HookCases()),
                         [](const ::testing::TestParamInfo<HookCase>& info) { return info.param.name; });

TEST_F(FramePasses, EachPassKeepsCreationOrderAcrossClasses) {
    Make<OwnUpdate>("a");
    Make<NoFrameHooks>("n");
    Make<OnlyLate>("l");
    Make<InheritsUpdate>("i");
    Make<PrivateUpdate>("p");
    trace.clear();
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Update", "i.Update", "p.Update", "l.LateUpdate"}));
}

// Within a pass, each behaviour is judged when its turn comes: one re-activated by an earlier
// Update runs this frame, one deactivated by an earlier Update does not, and one created during
// the pass waits for its Start next frame.
TEST_F(FramePasses, APassSeesWhatEarlierHooksChanged) {
    struct Director : Logged {
        GameObject* wake = nullptr;
        GameObject* sleep = nullptr;
        bool act = false;
        void Update() override {
            Log("Update");
            if (!act) return;
            act = false;
            wake->SetActive(true);
            sleep->SetActive(false);
            auto* late = GameObject::Create("late")->AddComponent<OwnUpdate>();
            late->tag = "late";
        }
    };
    auto* director = Make<Director>("d");
    auto* woken = Make<OwnUpdate>("w");
    auto* slept = Make<OwnUpdate>("s");
    director->wake = woken->GetGameObject();
    director->sleep = slept->GetGameObject();
    Step(); // everyone starts
    woken->GetGameObject()->SetActive(false);
    Step();
    trace.clear();
    director->act = true;
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"d.Update", "w.Update"}));
    trace.clear();
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"d.Update", "w.Update", "late.Update"}));
}

// A behaviour destroyed by an earlier hook of the pass gets no more calls, even from the passes
// still to come in that frame.
TEST_F(FramePasses, DestroyedByAnEarlierHookIsSkipped) {
    struct Killer : Logged {
        Behaviour* victim = nullptr;
        void Update() override {
            Log("Update");
            if (victim) Object::Destroy(victim);
            victim = nullptr;
        }
    };
    struct Victim : Logged {
        void Update() override { Log("Update"); }
        void LateUpdate() override { Log("LateUpdate"); }
    };
    auto* killer = Make<Killer>("k");
    auto* victim = Make<Victim>("v");
    Step();
    trace.clear();
    killer->victim = victim;
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"k.Update"}));
}

} // namespace
