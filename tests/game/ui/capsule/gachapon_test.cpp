/*
 * Exercises the capsule machine from its start-up scatter to the callback at the end of an
 * opening, and then the helpers that play timed functions. GachaPonTest assembles a small machine
 * by hand. Its tests place the capsules, report outlet touches, call Emit and step frames, then
 * read the result from the transforms, the toast and the effect layer. Build has to come before
 * Place, because the first frame of a new machine scatters its capsules. The later fixtures need
 * no machine: they run the progress coroutine and FuncAnimator on a bare host, with a frame time
 * chosen for exact comparison.
 */
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include "content/prefabs/DialogPrefabs.h"
#include "engine/EngineSystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "framework/ui/SystemMessage.h"
#include "game/effects/EffectManager.h"
#include "game/stage/ColliderDelegator.h"
#include "game/ui/capsule/GachaPon.h"
#include "game/ui/capsule/Pon.h"
#include "support/EngineTest.h"

using namespace engine;
using TQUL::Utils::SystemMessage;

namespace {

// The two stops of a capsule's way out, as local positions under the machine root. The outlet
// trigger is a separate object at y -60, so reaching the trigger and sliding to this point are
// different events.
constexpr glm::vec3 kOutlet{0.0f, -100.0f, 0.0f};
constexpr glm::vec3 kOpening{0.0f, -200.0f, 0.0f};

// Samples the toast once a frame: each time its clock starts again a new message was shown.
struct ToastWatch : Behaviour {
    // The text of each message noticed so far, oldest first.
    std::vector<std::string> shown;
    // Clock value at the previous sample. It starts huge so that the first visible message always
    // counts as new.
    float last = 1e9f;
    void LateUpdate() override {
        SystemMessage* m = SystemMessage::Inst();
        // A hidden or absent toast leaves the last clock value alone, so the next message is still
        // noticed when its clock reads lower.
        if (!m || !m->Root()->ActiveSelf()) return;
        // With one sample a frame, two messages in the same frame are recorded as one. A message
        // replaced before its clock has advanced past the last sample can also be missed, so tests
        // need to keep openings apart in time.
        if (m->ElapsedTime() < last) shown.push_back(m->Root()->GetComponentInChildren<Text>(true)->GetText());
        last = m->ElapsedTime();
    }
};

// A machine of `n` capsules under a root, with an outlet trigger, the two points, a toast and an
// effect manager whose opening effect is "Burst". Capsules are kinematic (they stay where a test
// puts them) unless asked otherwise; gravity is off.
class GachaPonTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallEngineSystems();
        Physics2D::SetGravity({0.0f, 0.0f});
        content::RegisterDialogPrefabs();
        // The effect is a bare object, enough to be counted as a child of the effect layer. The
        // name registered here must match the one given to EffOpenPon below.
        Prefab::Register("Burst", [](Transform* parent) { return GameObject::Create("Burst", parent); });
        Prefab::Instantiate(content::kSystemMessagePrefab);
        effectLayer = GameObject::Create("Layer2D");
        auto* effects = GameObject::Create("Effects")->AddComponent<EffectManager>();
        effects->EffectStage2D = Ref<GameObject>(effectLayer);
        effects->EffOpenPon = "Burst";
        watch = GameObject::Create("Watch")->AddComponent<ToastWatch>();
    }

    // Call it once per test: pons is appended to and not cleared, so a second call would put the
    // new machine's capsules at shifted indices.
    void Build(int n, RigidbodyType2D type = RigidbodyType2D::Kinematic) {
        root = GameObject::Create("Machine");
        drum = GameObject::Create("Drum", root->GetTransform());
        GameObject* outlet = GameObject::Create("Outlet", root->GetTransform());
        outlet->GetTransform()->SetLocalPosition({0.0f, -60.0f, 0.0f});
        outlet->AddComponent<BoxCollider2D>(glm::vec2(40.0f, 10.0f))->SetIsTrigger(true);
        delegator = outlet->AddComponent<ColliderDelegator>();
        GameObject* p0 = GameObject::Create("OutletPoint", root->GetTransform());
        p0->GetTransform()->SetLocalPosition(kOutlet);
        GameObject* p1 = GameObject::Create("OpeningPoint", root->GetTransform());
        p1->GetTransform()->SetLocalPosition(kOpening);

        machine = root->AddComponent<GachaPon>();
        // The machine's references and its capsule list are filled in before the Step at the end,
        // which is when it scatters and indexes what it was given.
        machine->Gacha = Ref<GameObject>(drum);
        machine->emitCollider = Ref<ColliderDelegator>(delegator);
        // Order matters: the capsule slides to the first point and then on to the second, where it
        // opens.
        machine->emitPosList = {Ref<Transform>(p0->GetTransform()), Ref<Transform>(p1->GetTransform())};
        for (int i = 0; i < n; ++i) {
            GameObject* pon = GameObject::Create("Pon" + std::to_string(i), root->GetTransform());
            pon->AddComponent<Rigidbody2D>(type);
            pon->AddComponent<CircleCollider2D>(5.0f);
            // PonList and pons grow together, so index i means the same capsule in the machine, in
            // the helpers and in the toast text.
            machine->PonList.emplace_back(pon->AddComponent<Pon>());
            pons.emplace_back(pon);
        }
        // Runs the machine's start-up. Positions set before this frame would be overwritten by the
        // scatter.
        Step();
    }

    // Gives null once the capsule has been destroyed, which Emitted checks for.
    GameObject* PonAt(int i) const { return pons[static_cast<size_t>(i)].Get(); }
    // The capsule must still exist. For one that has been taken out the result is null after a
    // frame, since its collider is removed.
    Collider2D* ColliderOf(int i) const { return PonAt(i)->GetComponent<Collider2D>(); }
    void Place(int i, glm::vec2 p) { PonAt(i)->GetTransform()->SetLocalPosition({p, 0.0f}); }
    // Which capsules have been taken out, as their indices (destroyed ones are left out).
    std::vector<int> Emitted() const {
        // Works from CanEmit, which turns false as soon as Emit picks a capsule, so tests can
        // compare this list before and after a call without waiting for the slide.
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(pons.size()); ++i)
            if (PonAt(i) && !machine->CanEmit(PonAt(i))) out.push_back(i);
        return out;
    }

    // The pointers from here to the machine are null until Build has run, except effectLayer,
    // which SetUp fills.
    GameObject* root = nullptr;
    GameObject* drum = nullptr;
    GameObject* effectLayer = nullptr;
    ColliderDelegator* delegator = nullptr;
    GachaPon* machine = nullptr;
    ToastWatch* watch = nullptr;
    std::vector<Ref<GameObject>> pons; // by handle: a test may destroy one
};

// ---------------------------------------------------------------- set-up and the drum

TEST_F(GachaPonTest, StartScattersAndIndexesTheCapsules) {
    Build(6);
    for (int i = 0; i < 6; ++i) {
        glm::vec3 p = PonAt(i)->GetTransform()->LocalPosition();
        EXPECT_LE(std::abs(p.x), 50.0f) << i;
        EXPECT_LE(std::abs(p.y), 50.0f) << i;
        EXPECT_EQ(p.z, 0.0f) << i;
        float z = PonAt(i)->GetTransform()->LocalEulerAngles().z;
        // Brings a small negative tilt back to its signed value: 359.7 becomes -0.3, which is
        // within the half degree allowed.
        if (z > 180.0f) z -= 360.0f;
        EXPECT_LE(std::abs(z), 0.5f + 1e-3f) << i;
        EXPECT_EQ(machine->PonIndex(PonAt(i)), i);
    }
    // Not all in one place: each capsule drew its own numbers.
    EXPECT_NE(PonAt(0)->GetTransform()->LocalPosition(), PonAt(1)->GetTransform()->LocalPosition());
    // Before anything has touched the outlet, the last collider is already set to the first
    // capsule's.
    EXPECT_EQ(machine->LastTouchCollider(), ColliderOf(0));
    EXPECT_EQ(machine->PonIndex(root), -1);
}

TEST_F(GachaPonTest, TheOutletTriggerFeedsTheMachine) {
    Build(3);
    ASSERT_TRUE(delegator->EventTriggerEnter2D);
    // Calls the delegator directly, so this checks the link from delegator to machine without
    // needing a physics contact.
    delegator->OnTriggerEnter2D(ColliderOf(2));
    EXPECT_EQ(machine->TouchCount(), 1u);
    EXPECT_EQ(machine->GetLastTouchCollider(), ColliderOf(2));
}

TEST_F(GachaPonTest, TheDrumTurnsOnceEverySixSeconds) {
    Build(1);
    const float start = machine->DrumAngle();
    StepSeconds(1.0);
    EXPECT_NEAR(machine->DrumAngle() - start, 60.0f, 0.1f);
    EXPECT_NEAR(drum->GetTransform()->LocalEulerAngles().z, machine->DrumAngle(), 0.05f);
    // The total is now 6.5 s at 60 degrees a second, or 390 degrees, which leaves the drum 30
    // degrees past where it started.
    StepSeconds(5.5);
    // Past a full turn the angle starts again from 0.
    EXPECT_NEAR(machine->DrumAngle(), std::fmod(start + 390.0f, 360.0f), 0.2f);
    EXPECT_LT(machine->DrumAngle(), 360.0f);
}

// ---------------------------------------------------------------- which capsule comes out

TEST_F(GachaPonTest, TheOutletRemembersTheNewestThreeAndEmitTakesThemNewestFirst) {
    Build(5);
    // Steps of 12 in x keep capsules of radius 5 from overlapping. Heights run from 40 down to 37,
    // all far above capsule 4.
    for (int i = 0; i < 5; ++i) Place(i, {float(i) * 12.0f, 40.0f - float(i)});
    Place(4, {0.0f, -45.0f}); // the lowest, never in the outlet
    Step();
    for (int i = 0; i < 4; ++i) machine->EmitterTriggerEnter2D(ColliderOf(i));
    EXPECT_EQ(machine->TouchCount(), 3u);

    std::vector<int> order;
    for (int k = 0; k < 4; ++k) {
        // Emitted lists by index and not by time, so the order is recovered by noting which index
        // is new after each call.
        std::vector<int> before = Emitted();
        ASSERT_TRUE(machine->Emit());
        Step();
        for (int i : Emitted())
            if (std::find(before.begin(), before.end(), i) == before.end()) order.push_back(i);
    }
    // 3, 2, 1 from the outlet, newest first; then the lowest of the rest; 0 was forgotten.
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 4}));
}

// What counts is a Pon component on the collider's object: the stray has none and is ignored, as
// is a null collider.
TEST_F(GachaPonTest, OnlyCapsulesCountAtTheOutlet) {
    Build(2);
    GameObject* stray = GameObject::Create("Stray");
    auto* c = stray->AddComponent<CircleCollider2D>(1.0f);
    machine->EmitterTriggerEnter2D(c);
    machine->EmitterTriggerEnter2D(nullptr);
    EXPECT_EQ(machine->TouchCount(), 0u);
    // A capsule that is not one of this machine's is remembered but never taken out.
    GameObject* foreign = GameObject::Create("Foreign");
    foreign->AddComponent<Pon>();
    machine->EmitterTriggerEnter2D(foreign->AddComponent<CircleCollider2D>(1.0f));
    EXPECT_EQ(machine->TouchCount(), 1u);
    Place(0, {0, 10});
    Place(1, {0, -10});
    Step();
    // The foreign entry is passed over and the choice falls back to height, where -10 beats 10, so
    // capsule 1 comes out.
    ASSERT_TRUE(machine->Emit());
    EXPECT_EQ(Emitted(), std::vector<int>{1});
    EXPECT_TRUE(machine->CanEmit(foreign));
}

struct LowestCase {
    std::string name;
    std::vector<float> ys;
    std::vector<int> emittedFirst; // taken out before the call under test
    int expected;                  // -1: Emit returns false
};
// PrintToStringParamName builds the test name from this output, so case names must be unique and
// hold only letters, digits and underscores.
void PrintTo(const LowestCase& c, std::ostream* os) { *os << c.name; }

class LowestCapsule : public GachaPonTest, public ::testing::WithParamInterface<LowestCase> {};

TEST_P(LowestCapsule, WithAnEmptyOutletTheLowestRemainingComesOut) {
    const LowestCase& c = GetParam();
    Build(static_cast<int>(c.ys.size()));
    // Steps of 11 in x leave a gap between capsules 10 wide, so equal heights do not make them
    // overlap.
    for (size_t i = 0; i < c.ys.size(); ++i) Place(static_cast<int>(i), {float(i) * 11.0f, c.ys[i]});
    Step();
    for (int i : c.emittedFirst) {
        // Push it into the outlet, so it is the one taken.
        machine->EmitterTriggerEnter2D(ColliderOf(i));
        ASSERT_TRUE(machine->Emit());
    }
    Step();
    std::vector<int> before = Emitted();
    bool ok = machine->Emit();
    EXPECT_EQ(ok, c.expected >= 0);
    std::vector<int> after = Emitted();
    if (c.expected >= 0) {
        // Exactly one more capsule may be out, and the next two checks make sure it is the
        // expected one and was not out already.
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_FALSE(machine->CanEmit(PonAt(c.expected)));
        EXPECT_TRUE(std::find(before.begin(), before.end(), c.expected) == before.end());
    } else {
        EXPECT_EQ(after, before);
    }
}

// In the tie, capsules 1 and 2 both lie at -20 and the later one does not replace the earlier.
// With capsule 1 taken, 5 beats 10 and index 2 comes out. At 20000 and 15000 both capsules are
// still in the machine, yet neither is low enough to be chosen and Emit returns false.
INSTANTIATE_TEST_SUITE_P(
    Picks, LowestCapsule,
    ::testing::Values(LowestCase{"LowestOfThree", {10, -30, 5}, {}, 1},
                      LowestCase{"TieGoesToTheEarlier", {0, -20, -20}, {}, 1},
                      LowestCase{"TakenOnesAreSkipped", {10, -30, 5}, {1}, 2},
                      LowestCase{"FarAboveTheBoundNeverComesOut", {20000, 15000}, {}, -1},
                      LowestCase{"AllTakenGivesFalse", {1, 2}, {0, 1}, -1}),
    ::testing::PrintToStringParamName());

TEST_F(GachaPonTest, TwoEmitsInOneFrameTakeTwoCapsules) {
    Build(3);
    Place(0, {0, 20});
    Place(1, {15, 30});
    Place(2, {30, -40});
    Step();
    // Capsule 0 rolled in and out of the outlet and in again: it is listed twice.
    machine->EmitterTriggerEnter2D(ColliderOf(0));
    machine->EmitterTriggerEnter2D(ColliderOf(0));
    // The first call takes capsule 0 through the outlet. The second, with no frame between, must
    // see that the other entry for 0 is spent and fall back to the lowest, which is 2 at -40.
    ASSERT_TRUE(machine->Emit());
    ASSERT_TRUE(machine->Emit());
    EXPECT_EQ(Emitted(), (std::vector<int>{0, 2}));
}

TEST_F(GachaPonTest, ACapsuleDestroyedAfterReachingTheOutletIsPassedOver) {
    Build(3);
    Place(0, {0, 20});
    Place(1, {15, -30});
    Place(2, {30, 40});
    Step();
    machine->EmitterTriggerEnter2D(ColliderOf(1));
    machine->EmitterTriggerEnter2D(ColliderOf(2));
    Object::Destroy(PonAt(2));
    Step();
    ASSERT_TRUE(machine->Emit());
    EXPECT_EQ(Emitted(), std::vector<int>{1});
    // Both entries are used up by the one call: the destroyed capsule's, which was newest, and
    // then capsule 1's.
    EXPECT_EQ(machine->TouchCount(), 0u);
}

// ---------------------------------------------------------------- the way out

TEST_F(GachaPonTest, ACapsuleSlidesOutBurstsOpenAndIsHidden) {
    Build(3);
    Place(0, {0, 40});
    Place(1, {20, 30});
    Place(2, {30, -40});
    Step();
    int ended = 0;
    ASSERT_TRUE(machine->Emit([&] { ++ended; }));
    Transform* t = PonAt(2)->GetTransform();
    const glm::vec3 s{30, -40, 0};
    // Emit itself does not move the capsule; the slide begins from where it lay.
    EXPECT_EQ(t->LocalPosition(), s);
    Step();
    // Out of the physics for good.
    EXPECT_EQ(PonAt(2)->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_EQ(PonAt(2)->GetComponent<Collider2D>(), nullptr);
    EXPECT_NE(PonAt(0)->GetComponent<Rigidbody2D>(), nullptr);

    Step(5); // 0.1 s: half way to the outlet
    // Half way from (30, -40) to (0, -100) is (15, -70), so the first leg lasts 0.2 s.
    glm::vec3 mid = s + (kOutlet - s) * 0.5f;
    EXPECT_NEAR(t->LocalPosition().x, mid.x, 0.5f);
    EXPECT_NEAR(t->LocalPosition().y, mid.y, 0.5f);
    // The first 0.1 s finishes the first leg. The other 0.2 s is half of the second leg, which
    // therefore lasts 0.4 s and puts the capsule near y -150.
    StepSeconds(0.1 + 0.2); // at the outlet, then half way on to the opening point
    glm::vec3 mid2 = kOutlet + (kOpening - kOutlet) * 0.5f;
    EXPECT_NEAR(t->LocalPosition().y, mid2.y, 2.0f);
    EXPECT_EQ(effectLayer->GetTransform()->ChildCount(), 0);
    EXPECT_TRUE(watch->shown.empty());

    StepSeconds(0.25); // arrived: burst and toast
    EXPECT_NEAR(t->LocalPosition().y, kOpening.y, 1e-3f);
    ASSERT_EQ(effectLayer->GetTransform()->ChildCount(), 1);
    EXPECT_EQ(effectLayer->GetTransform()->GetChild(0)->LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(watch->shown, std::vector<std::string>{"Pon(2) open !"});
    EXPECT_EQ(SystemMessage::DispTime(), 1.0f);
    EXPECT_EQ(SystemMessage::FadeOutTime(), 0.5f);
    EXPECT_EQ(SystemMessage::BgFadeMaxAlpha(), 0.5f);
    // During the opening second the capsule stays visible and the callback has not yet run.
    EXPECT_TRUE(PonAt(2)->ActiveSelf());
    EXPECT_EQ(ended, 0);

    StepSeconds(1.05); // the opening second is over
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(PonAt(2)->ActiveSelf());
    // Brings the time since the burst to about 3.1 s. The checks after it also show that neither
    // the callback nor the toast came a second time.
    StepSeconds(2.0); // the burst goes after 3 s
    EXPECT_EQ(effectLayer->GetTransform()->ChildCount(), 0);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(watch->shown.size(), 1u);
}

TEST_F(GachaPonTest, TwoEmissionsCloseTogetherEachOpenOnce) {
    Build(4);
    // Heights are -20, -10, 0 and 10, so with nothing in the outlet the capsules leave in index
    // order.
    for (int i = 0; i < 4; ++i) Place(i, {float(i) * 12.0f, float(i) * 10.0f - 20.0f});
    Step();
    std::vector<int> ended;
    ASSERT_TRUE(machine->Emit([&] { ended.push_back(0); }));
    // Capsule 0 is still on its first leg when the second Emit comes.
    StepSeconds(0.1);
    ASSERT_TRUE(machine->Emit([&] { ended.push_back(1); }));
    // A capsule needs about 0.6 s to slide and 1 s to open. Even if the second opening waits for
    // the first, it ends about 2.6 s after the first Emit, inside the 3.1 s run here.
    StepSeconds(3.0);
    EXPECT_EQ(watch->shown, (std::vector<std::string>{"Pon(0) open !", "Pon(1) open !"}));
    EXPECT_EQ(ended, (std::vector<int>{0, 1}));
    EXPECT_FALSE(PonAt(0)->ActiveSelf());
    EXPECT_FALSE(PonAt(1)->ActiveSelf());
    EXPECT_TRUE(PonAt(2)->ActiveSelf());
    // Still 2 after both have ended: the shared animator keeps the entries it has played.
    EXPECT_EQ(machine->OpenAnimator()->Count(), 2);
}

TEST_F(GachaPonTest, AnOpeningAfterTheLastHasEndedStillPlays) {
    Build(2);
    Place(0, {0, -20});
    Place(1, {0, 20});
    Step();
    int ended = 0;
    ASSERT_TRUE(machine->Emit([&] { ++ended; }));
    // Longer than the 1.6 s of slide and opening, so the animator has run out of entries before
    // the next Emit adds one and has to start again by itself.
    StepSeconds(2.0);
    ASSERT_EQ(ended, 1);
    ASSERT_TRUE(machine->Emit([&] { ++ended; }));
    StepSeconds(2.0);
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(watch->shown, (std::vector<std::string>{"Pon(0) open !", "Pon(1) open !"}));
}

TEST_F(GachaPonTest, WithoutEffectsOrToastTheCapsuleStillComesOut) {
    Object::Destroy(EffectManager::Inst()->GetGameObject());
    Object::Destroy(SystemMessage::Inst()->GetGameObject());
    // Lets the destruction take effect before the machine is built, so it runs with neither
    // manager present.
    Step();
    Build(1);
    bool ended = false;
    ASSERT_TRUE(machine->Emit([&] { ended = true; }));
    StepSeconds(2.0);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(PonAt(0)->ActiveSelf());
    // The only capsule is out, so there is nothing left to take.
    EXPECT_FALSE(machine->Emit());
}

TEST_F(GachaPonTest, ACapsuleFallingThroughTheOutletIsTheNextOut) {
    Physics2D::SetGravity({0.0f, -9.81f});
    Build(2, RigidbodyType2D::Dynamic);
    // Capsule 0 held high and still; capsule 1 dropped from just above the outlet.
    PonAt(0)->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    // At -120 capsule 0 lies below capsule 1, so a choice by height would take 0. Getting 1 shows
    // that a real contact with the trigger put it in the outlet list.
    Place(0, {40, -120});
    Place(1, {0, -50});
    ASSERT_TRUE(StepUntil([&] { return machine->TouchCount() > 0; }, 120));
    ASSERT_TRUE(machine->Emit());
    EXPECT_EQ(Emitted(), std::vector<int>{1});
}

// ---------------------------------------------------------------- the animation helpers

struct ProgressCase {
    std::string name;
    float duration;
    std::vector<float> expected;
};
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

// An empty behaviour that only serves to own coroutines.
struct Host : Behaviour {};

class FuncAnimation : public cstest::EngineTest, public ::testing::WithParamInterface<ProgressCase> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dt = 1.0f / 64.0f; // exact in binary, so progress values compare exactly
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

TEST_P(FuncAnimation, CallsWithProgressEachFrameUntilOne) {
    const ProgressCase& c = GetParam();
    std::vector<float> seen;
    // The callback writes to a local by reference, so the coroutine must finish within the test.
    // The ten frames cover the longest case, which needs five calls, and leave spare ones in which
    // a call after 1 would show up.
    host->StartCoroutine(GachaPon::PlayFuncAnimationRoutine([&](float r) { seen.push_back(r); }, c.duration));
    Step(10);
    EXPECT_EQ(seen, c.expected);
}

// Progress is elapsed time over duration, capped at 1. For 1.5 frames the calls see 0, then 1 /
// 1.5 = 2/3, then 2 / 1.5 cut to 1. A duration of zero or less skips the start and gives a single
// call with 1.
INSTANTIATE_TEST_SUITE_P(Durations, FuncAnimation,
                         ::testing::Values(ProgressCase{"FourFrames", 4.0f / 64.0f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
                                           ProgressCase{"BetweenFrames", 1.5f / 64.0f, {0.0f, 2.0f / 3.0f, 1.0f}},
                                           ProgressCase{"Zero", 0.0f, {1.0f}},
                                           ProgressCase{"Negative", -1.0f, {1.0f}}),
                         ::testing::PrintToStringParamName());

// Reuses the host and the 1/64 s frame. Its tests are plain TEST_F and have no parameter, so they
// must not call GetParam.
class FuncAnimatorTest : public FuncAnimation {};

TEST_F(FuncAnimatorTest, PlaysItsAnimationsInTurn) {
    std::vector<std::string> log;
    auto anim = std::make_shared<GachaPon::FuncAnimator>(host);
    // Logs the name with progress in quarters, so 0.5 on "a" is written as a2 and 1 as a4. The
    // name is copied into the callback because it outlives this call.
    auto rec = [&log](std::string name) {
        return [&log, name](float r) { log.push_back(name + std::to_string(int(r * 4))); };
    };
    anim->Add(2.0f / 64.0f, rec("a")).Add(1.0f / 64.0f, rec("b"));
    anim->Start();
    Step(6);
    // b starts in the frame a reached 1, right after it.
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "a2", "a4", "b0", "b4"}));
    EXPECT_EQ(anim->Cursor(), 2);

    // Nothing left: the cursor stays, so an animation added later is the next played.
    anim->PlayAnim();
    EXPECT_EQ(anim->Cursor(), 2);
    anim->Add(0.0f, rec("c"));
    // Sets the newly added entry going. Its zero duration gives one call with 1, logged as c4, and
    // the cursor moves past it to 3.
    anim->EndAnim();
    Step();
    EXPECT_EQ(log.back(), "c4");
    EXPECT_EQ(anim->Cursor(), 3);
}

TEST_F(FuncAnimatorTest, KeepsRunningWhenTheCallerLetsGo) {
    // Declared outside the block because the callback still writes to it after the local animator
    // pointer is gone.
    int calls = 0;
    {
        auto anim = std::make_shared<GachaPon::FuncAnimator>(host);
        anim->Add(4.0f / 64.0f, [&](float) { ++calls; });
        anim->Start();
    }
    Step(10);
    // Four frames of duration give five calls, at 0, 0.25, 0.5, 0.75 and 1, so the running
    // animation kept the animator alive to its end.
    EXPECT_EQ(calls, 5);
}

TEST_F(FuncAnimatorTest, AGoneHostPlaysNothing) {
    auto anim = std::make_shared<GachaPon::FuncAnimator>(host);
    int calls = 0;
    anim->Add(1.0f, [&](float) { ++calls; });
    Object::Destroy(host->GetGameObject());
    Step();
    // The animator was given its host while that was alive and must notice here that it is gone:
    // no callback runs and the cursor stays on the first entry.
    anim->Start();
    Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(anim->Cursor(), 0);
}

} // namespace
