// Type look-ups (GetComponent, World::FindObjectOfType / FindObjectsOfType) read per-type
// tables and lists kept as components come and go. These scripts check them against a plain
// walk of the world with dynamic_cast after every step: same components, same order.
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

// Not a component: found through a cross-cast.
struct Tagged {
    virtual ~Tagged() = default;
};
struct Base : Behaviour {};
struct Derived : Base, Tagged {};
struct Deeper : Derived {};
struct Other : Component, Tagged {};
struct Plain : Component {};

bool WalkedActive(const GameObject* go) {
    for (const Transform* t = go->GetTransform(); t; t = t->Parent())
        if (!t->GetGameObject()->ActiveSelf()) return false;
    return true;
}

// What the look-ups are meant to answer, worked out the slow way.
template <class T> std::vector<T*> WalkWorld(bool includeInactive) {
    std::vector<T*> out;
    for (Scene* s : World::LoadedScenes())
        for (auto& go : s->Objects()) {
            if (go->IsDestroyed() || (!includeInactive && !WalkedActive(go.get()))) continue;
            for (auto& c : go->Components())
                if (!c->IsDestroyed())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    return out;
}

template <class T> std::vector<T*> WalkObject(const GameObject* go) {
    std::vector<T*> out;
    for (auto& c : go->Components())
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> void ExpectLookupsMatchTheWalk(const char* type, const std::string& step) {
    for (bool inactive : {false, true}) {
        const std::vector<T*> expected = WalkWorld<T>(inactive);
        EXPECT_EQ(World::FindObjectsOfType<T>(inactive), expected)
            << "FindObjectsOfType<" << type << ">(" << inactive << ") after \"" << step << "\"";
        EXPECT_EQ(World::FindObjectOfType<T>(inactive), expected.empty() ? nullptr : expected.front())
            << "FindObjectOfType<" << type << ">(" << inactive << ") after \"" << step << "\"";
    }
    for (Scene* s : World::LoadedScenes())
        for (auto& go : s->Objects()) {
            const std::vector<T*> expected = WalkObject<T>(go.get());
            EXPECT_EQ(go->GetComponents<T>(), expected) << go->Name() << " GetComponents<" << type << ">";
            EXPECT_EQ(go->GetComponent<T>(), expected.empty() ? nullptr : expected.front())
                << go->Name() << " GetComponent<" << type << "> after \"" << step << "\"";
        }
}

void ExpectAllLookupsMatchTheWalk(const std::string& step) {
    ExpectLookupsMatchTheWalk<Component>("Component", step);
    ExpectLookupsMatchTheWalk<Transform>("Transform", step);
    ExpectLookupsMatchTheWalk<Behaviour>("Behaviour", step);
    ExpectLookupsMatchTheWalk<Base>("Base", step);
    ExpectLookupsMatchTheWalk<Derived>("Derived", step);
    ExpectLookupsMatchTheWalk<Deeper>("Deeper", step);
    ExpectLookupsMatchTheWalk<Other>("Other", step);
    ExpectLookupsMatchTheWalk<Plain>("Plain", step);
    ExpectLookupsMatchTheWalk<Tagged>("Tagged", step);
}

// Steps, one per string:
//   new N [P]       an object N (under P)
//   add N T         AddComponent<T> on N (T: Base Derived Deeper Other Plain)
//   drop N T        Destroy N's first T (applied at the end of the frame)
//   destroy N       Destroy(N) (applied at the end of the frame)
//   frame           one frame: destroys are applied, loads happen
//   on N / off N    SetActive
//   parent N P      N's parent becomes P ("-" for none)
//   load S          scene S additively, then a frame; it holds S.o with a Derived and an inactive
//                   S.k with a Deeper
//   active S        new objects go to scene S
//   unload S        unload scene S, then a frame
//   keep N          DontDestroyOnLoad(N)
//   spawn P         the "Kit" prefab under P ("-" for none): kN with Base and Other, holding
//                   kNc with Deeper and Plain
struct Script {
    std::string name;
    std::vector<std::string> steps;
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.name; }

std::vector<Script> Scripts() {
    return {
        {"DerivedTypesAnswerForTheirBases", {"new a", "add a Deeper", "add a Base", "new b", "add b Derived", "add b Other"}},
        {"ComponentsAddedLaterToAnOlderObjectComeFirst",
         {"new a", "add a Base", "new b", "add b Base", "add a Derived", "add b Deeper", "add a Deeper", "new c a",
          "add c Base"}},
        {"DestroyedComponentsCountUntilTheEndOfTheFrame",
         {"new a", "add a Derived", "add a Base", "add a Derived", "drop a Derived", "add a Deeper", "frame",
          "drop a Base", "drop a Derived", "frame", "add a Derived"}},
        {"DestroyedObjectsCountUntilTheEndOfTheFrame",
         {"new a", "add a Base", "new b a", "add b Derived", "new c", "add c Other", "destroy a", "add b Plain", "frame",
          "add c Base", "destroy c", "new d", "add d Base", "frame"}},
        {"InactiveParentsHideTheirSubtree",
         {"new a", "new b a", "new c b", "add c Derived", "add b Base", "off a", "add c Deeper", "on a", "off b",
          "parent c -", "parent b c", "on b", "off c"}},
        {"ScenesInLoadOrderPersistentLast",
         {"new a", "add a Derived", "load S1", "load S2", "new b", "add b Derived", "active S2", "new c", "add c Base",
          "active S1", "new d", "add d Deeper", "keep a", "new e", "add e Derived"}},
        {"MovingToAnotherScenePutsTheObjectLastThere",
         {"load S1", "new a", "add a Base", "new b", "add b Base", "active S1", "new c", "add c Base", "parent a c",
          "keep b", "new d", "add d Base", "parent d b"}},
        {"UnloadedScenesLeave", {"new a", "add a Base", "load S1", "load S2", "unload S1", "add a Deeper", "unload S2"}},
        {"CopiesFromPrefabs",
         {"new a", "add a Other", "spawn a", "spawn -", "off k1c", "spawn k2c", "destroy k1", "frame", "on k2", "off k2"}},
    };
}

class LookupScripts : public cstest::EngineTest,
                  public cstest::NamedObjects,
                  public ::testing::WithParamInterface<Script> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* scene : {"S1", "S2"})
            SceneManager::Register(scene, [name = std::string(scene)](Scene&) {
                GameObject::Create(name + ".o")->AddComponent<Derived>();
                auto* k = GameObject::Create(name + ".k");
                k->AddComponent<Deeper>();
                k->SetActive(false);
            });
        Prefab::Register("Kit", [this](Transform* parent) {
            const std::string n = "k" + std::to_string(++_copies);
            auto* root = GameObject::Create(n, parent);
            root->AddComponent<Base>();
            root->AddComponent<Other>();
            auto* child = GameObject::Create(n + "c", root->GetTransform());
            child->AddComponent<Deeper>();
            child->AddComponent<Plain>();
            return root;
        });
    }


    void Add(GameObject* go, const std::string& type) {
        if (type == "Base") go->AddComponent<Base>();
        else if (type == "Derived") go->AddComponent<Derived>();
        else if (type == "Deeper") go->AddComponent<Deeper>();
        else if (type == "Other") go->AddComponent<Other>();
        else if (type == "Plain") go->AddComponent<Plain>();
        else ADD_FAILURE() << "unknown type " << type;
    }
    Component* First(GameObject* go, const std::string& type) {
        for (auto& c : go->Components()) {
            const bool is = type == "Base" ? dynamic_cast<Base*>(c.get()) != nullptr
                            : type == "Derived" ? dynamic_cast<Derived*>(c.get()) != nullptr
                            : type == "Other" ? dynamic_cast<Other*>(c.get()) != nullptr
                                              : false;
            if (is && !c->IsMarkedForDestroy()) return c.get();
        }
        ADD_FAILURE() << go->Name() << " has no " << type << " left to drop";
        return nullptr;
    }

    void Run(const std::string& step) {
        std::istringstream in(step);
        std::string op, x, y;
        in >> op >> x >> y;
        if (op == "new") {
            _objects[x] = GameObject::Create(x, y.empty() ? nullptr : TransformOf(y));
        } else if (op == "add") {
            Add(Get(x), y);
        } else if (op == "drop") {
            Object::Destroy(First(Get(x), y));
        } else if (op == "destroy") {
            Object::Destroy(Get(x));
        } else if (op == "frame") {
            Step();
        } else if (op == "on" || op == "off") {
            Get(x)->SetActive(op == "on");
        } else if (op == "parent") {
            Get(x)->GetTransform()->SetParent(TransformOf(y));
        } else if (op == "load") {
            SceneManager::LoadScene(x, LoadSceneMode::Additive);
            Step();
            for (auto& go : SceneManager::GetSceneByName(x)->Objects()) _objects[go->Name()] = go.get();
        } else if (op == "active") {
            ASSERT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName(x)));
        } else if (op == "unload") {
            SceneManager::UnloadSceneAsync(x);
            Step();
        } else if (op == "keep") {
            Object::DontDestroyOnLoad(Get(x));
        } else if (op == "spawn") {
            Adopt(Prefab::Instantiate("Kit", TransformOf(x)));
        } else {
            FAIL() << "unknown step " << step;
        }
    }

    int _copies = 0;
};

TEST_P(LookupScripts, AnswerAsAWalkOfTheWorldWould) {
    for (const std::string& step : GetParam().steps) {
        Run(step);
        ExpectAllLookupsMatchTheWalk(step);
    }
}

INSTANTIATE_TEST_SUITE_P(Core, LookupScripts, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<Script>& info) { return info.param.name; });

// The same order spelled out, for a reader: scene, then object, then component.
class LookupOrder : public cstest::EngineTest {};

TEST_F(LookupOrder, SceneThenObjectThenComponent) {
    SceneManager::Register("Later", [](Scene&) { GameObject::Create("in later")->AddComponent<Base>(); });
    auto* first = GameObject::Create("first");
    Base* firstBase = first->AddComponent<Base>();
    auto* second = GameObject::Create("second");
    Derived* secondDerived = second->AddComponent<Derived>();
    Deeper* firstDeeper = first->AddComponent<Deeper>(); // later, but on the older object
    SceneManager::LoadScene("Later", LoadSceneMode::Additive);
    Step();
    Base* later = GameObject::Find("in later")->GetComponent<Base>();
    auto* third = GameObject::Create("third"); // the active scene is still the first one
    Base* thirdBase = third->AddComponent<Base>();
    EXPECT_EQ(World::FindObjectsOfType<Base>(),
              (std::vector<Base*>{firstBase, firstDeeper, secondDerived, thirdBase, later}));
    Object::DontDestroyOnLoad(first);
    EXPECT_EQ(World::FindObjectsOfType<Base>(),
              (std::vector<Base*>{secondDerived, thirdBase, later, firstBase, firstDeeper}));
    EXPECT_EQ(World::FindObjectOfType<Derived>(), secondDerived);
}

// A type's list is made on its first search. Made from inside a destroy hook, it must not hold
// what the same sweep destroyed before, and a list made earlier must let go of that one too.
struct AskedLate : Base {};

TEST_F(LookupOrder, ListFirstMadeDuringASweepLeavesOutWhatItDestroyed) {
    struct AskOnDestroy : Behaviour {
        std::vector<AskedLate*>* seen = nullptr;
        void OnDestroy() override { *seen = World::FindObjectsOfType<AskedLate>(true); }
    };
    std::vector<AskedLate*> seen;
    auto* gone = GameObject::Create("gone");
    gone->AddComponent<AskedLate>();
    auto* stays = GameObject::Create("stays");
    AskedLate* kept = stays->AddComponent<AskedLate>();
    stays->SetActive(false);
    auto* asker = GameObject::Create("asker");
    asker->AddComponent<AskOnDestroy>()->seen = &seen;
    // A list the destroyed one is on already: the sweep takes it off that one.
    ASSERT_EQ(World::FindObjectsOfType<Base>(true).size(), 2u);
    Object::Destroy(gone);
    Object::Destroy(asker);
    Step();
    EXPECT_EQ(seen, (std::vector<AskedLate*>{kept}));
    EXPECT_EQ(World::FindObjectsOfType<AskedLate>(true), (std::vector<AskedLate*>{kept}));
    AskedLate* added = GameObject::Create("new")->AddComponent<AskedLate>();
    EXPECT_EQ(World::FindObjectsOfType<AskedLate>(true), (std::vector<AskedLate*>{kept, added}));
    EXPECT_EQ(World::FindObjectsOfType<Base>(true), (std::vector<Base*>{kept, added}));
}

TEST_F(LookupOrder, ResetEmptiesEveryList) {
    GameObject::Create("a")->AddComponent<Derived>();
    ASSERT_NE(World::FindObjectOfType<Base>(), nullptr);
    World::Reset();
    EXPECT_EQ(World::FindObjectOfType<Base>(), nullptr);
    EXPECT_TRUE(World::FindObjectsOfType<Component>(true).empty());
    Derived* again = GameObject::Create("b")->AddComponent<Derived>();
    EXPECT_EQ(World::FindObjectsOfType<Base>(), (std::vector<Base*>{again}));
}

// Component::As answers what dynamic_cast does, interfaces included.
TEST_F(LookupOrder, AsAnswersLikeDynamicCast) {
    auto* go = GameObject::Create("a");
    std::vector<Component*> all{go->GetTransform(), go->AddComponent<Deeper>(), go->AddComponent<Other>(),
                                go->AddComponent<Plain>()};
    for (Component* c : all) {
        EXPECT_EQ(c->As<Base>(), dynamic_cast<Base*>(c));
        EXPECT_EQ(c->As<Derived>(), dynamic_cast<Derived*>(c));
        EXPECT_EQ(c->As<Other>(), dynamic_cast<Other*>(c));
        EXPECT_EQ(c->As<Tagged>(), dynamic_cast<Tagged*>(c));
        EXPECT_EQ(c->As<Transform>(), dynamic_cast<Transform*>(c));
        EXPECT_EQ(static_cast<const Component*>(c)->As<Behaviour>(), dynamic_cast<const Behaviour*>(c));
    }
}

} // namespace
