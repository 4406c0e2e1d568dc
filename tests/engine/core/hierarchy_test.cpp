// ActiveInHierarchy is a stored flag; these scripts change activity and parents in every way
// the engine allows and compare the flag with a walk up the parents after each step.
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"
#include "support/NamedObjects.h"

using namespace engine;

namespace {

bool WalkedActive(const GameObject* go) {
    for (const Transform* t = go->GetTransform(); t; t = t->Parent())
        if (!t->GetGameObject()->ActiveSelf()) return false;
    return true;
}

// Rearranges the hierarchy from inside activation hooks: when its object is disabled it moves
// `mover` under `to`; each time it is enabled it flips `mover` on or off.
struct Relay : Behaviour {
    Ref<GameObject> mover;
    Ref<GameObject> to;
    void OnEnable() override {
        if (mover) mover->SetActive(!mover->ActiveSelf());
    }
    void OnDisable() override {
        if (mover) mover->GetTransform()->SetParent(to ? to->GetTransform() : nullptr);
    }
};

// Steps, one per string:
//   on X / off X         X->SetActive
//   parent X Y / root X  X's parent becomes Y / none
//   destroy X            Destroy(X), then a frame so it is applied
//   spawn X              the "Nest" prefab under X ("-" for none); the copy is sN with an
//                        inactive child sNk, which holds sNg, and an active child sNm
//   relay X M T          a Relay on X that moves M under T ("-" for none)
//   load                 the "Extra" scene additively (x, with inactive xk holding xg)
//   keep X               DontDestroyOnLoad(X)
struct Script {
    std::string name;
    std::vector<std::string> steps;
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.name; }

std::vector<Script> Scripts() {
    return {
        {"ParentOffHidesSubtreeAndOnRestoresIt", {"off a", "on a", "off b", "off a", "on a", "on b"}},
        {"ChildOffStaysOffWhenParentReturns", {"off c", "off a", "on a", "on c", "off d", "off b", "on b"}},
        {"MovingUnderAnInactiveParentHides", {"off f", "parent b f", "root b", "parent e f", "on f", "off f"}},
        {"MovingAnInactiveObjectKeepsItsSubtreeHidden", {"off b", "parent b f", "on b", "parent c a", "off a", "root c"}},
        {"MovingUnderOwnDescendantIsRefused", {"off c", "parent a d", "parent b d", "on c"}},
        {"DestroyingAnInactiveParentLeavesWhatMovedOut", {"off a", "parent c f", "destroy a", "off f", "on f"}},
        {"DestroyingMidChainTakesTheRest", {"off b", "destroy c", "on b", "parent e b", "off b"}},
        {"DestroyedChildOfInactiveParent", {"off a", "destroy d", "on a", "off c"}},
        {"CopyUnderAnInactiveParent", {"off e", "spawn e", "on e", "parent s1 f", "off f", "on s1k", "on f"}},
        {"CopyUnderActiveParentThenToggled", {"spawn b", "on s1k", "off b", "on b", "off s1k", "parent s1g f"}},
        {"CopyAtRootThenAdopted", {"spawn -", "off s1m", "parent s1 d", "off a", "spawn s1k", "on a", "destroy s1"}},
        {"HooksRearrangeWhileActivityChanges",
         {"relay b f d", "off b", "on b", "relay e a f", "off a", "on a", "root f"}},
        {"HooksMoveAnObjectOutOfTheSubtreeBeingDisabled", {"relay c d f", "off f", "off a", "on f", "on a"}},
        {"SceneLoadAndPersistentMove", {"load", "parent xk b", "off a", "keep x", "on xk", "parent f xg", "on a"}},
    };
}

class HierarchyScripts : public cstest::EngineTest,
                  public cstest::NamedObjects,
                  public ::testing::WithParamInterface<Script> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // a ── b ── c ── d
        //  └── e
        // f
        Make("a", "");
        Make("b", "a");
        Make("c", "b");
        Make("d", "c");
        Make("e", "a");
        Make("f", "");
        Prefab::Register("Nest", [this](Transform* parent) {
            const std::string n = "s" + std::to_string(++_copies);
            auto* root = GameObject::Create(n, parent);
            auto* kid = GameObject::Create(n + "k", root->GetTransform());
            GameObject::Create(n + "g", kid->GetTransform());
            GameObject::Create(n + "m", root->GetTransform());
            kid->SetActive(false);
            return root;
        });
        SceneManager::Register("Extra", [](Scene&) {
            auto* x = GameObject::Create("x");
            auto* xk = GameObject::Create("xk", x->GetTransform());
            GameObject::Create("xg", xk->GetTransform());
            xk->SetActive(false);
        });
    }

    void Make(const std::string& name, const std::string& parent) {
        _objects[name] = GameObject::Create(name, parent.empty() ? nullptr : Get(parent)->GetTransform());
    }

    void Run(const std::string& step) {
        std::istringstream in(step);
        std::string op, x, y, z;
        in >> op >> x >> y >> z;
        if (op == "on" || op == "off") {
            Get(x)->SetActive(op == "on");
        } else if (op == "parent") {
            Get(x)->GetTransform()->SetParent(TransformOf(y));
        } else if (op == "root") {
            Get(x)->GetTransform()->SetParent(nullptr);
        } else if (op == "destroy") {
            Object::Destroy(Get(x));
            Step();
        } else if (op == "spawn") {
            Adopt(Prefab::Instantiate("Nest", TransformOf(x)));
        } else if (op == "relay") {
            auto* r = Get(x)->AddComponent<Relay>();
            r->mover = Get(y);
            r->to = Get(z);
        } else if (op == "load") {
            SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
            Step();
            Adopt(GameObject::Find("x"));
        } else if (op == "keep") {
            Object::DontDestroyOnLoad(Get(x));
        } else {
            FAIL() << "unknown step " << step;
        }
    }

    int _copies = 0;
};

TEST_P(HierarchyScripts, StoredFlagMatchesAWalkUpTheParents) {
    for (const std::string& step : GetParam().steps) {
        Run(step);
        int live = 0;
        for (auto& [name, ref] : _objects) {
            if (!ref) continue;
            ++live;
            EXPECT_EQ(ref->ActiveInHierarchy(), WalkedActive(ref.Get())) << name << " after \"" << step << "\"";
        }
        EXPECT_GT(live, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Core, HierarchyScripts, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<Script>& info) { return info.param.name; });

class HierarchyHooks : public HierarchyScripts {};

// Hooks run after the flag has changed for the whole subtree: a behaviour on b reading d, two
// levels below, sees the state its OnEnable / OnDisable is about.
TEST_F(HierarchyHooks, SeeTheNewStateOfTheWholeSubtree) {
    struct Probe : Behaviour {
        Ref<GameObject> watched;
        std::vector<std::pair<std::string, bool>>* seen = nullptr;
        void OnEnable() override { seen->push_back({"enable", watched->ActiveInHierarchy()}); }
        void OnDisable() override { seen->push_back({"disable", watched->ActiveInHierarchy()}); }
    };
    std::vector<std::pair<std::string, bool>> seen;
    World::Build([&] {
        auto* p = Get("b")->AddComponent<Probe>();
        p->watched = Get("d");
        p->seen = &seen;
    });
    ASSERT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"enable", true}}));
    seen.clear();
    Get("a")->SetActive(false);
    Get("a")->SetActive(true);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"disable", false}, {"enable", true}}));
}

} // namespace
