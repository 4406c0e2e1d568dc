/*
 * Checks three effect components in an engine stepped by hand: the driver that pulls coin
 * particles to a target, the manager that asks the driver for coins, and the puff shown on a
 * press. HomingTest places particles itself in a quiet emitter, so the result of one Update call
 * can be compared with exact arithmetic. EffectManagerTest puts a manager on top and gives coins a
 * long life, so the live count stands for the number emitted. TapEffectTest is built apart from
 * these, with a camera and simulated pointer input.
 */
#include <cmath>
#include <ostream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "framework/effects/TQEffectManager.h"
#include "framework/effects/TQParticleHoming.h"
#include "framework/effects/TapEffect.h"
#include "support/EngineTest.h"

using namespace engine;
using TQUL::Utils::TapEffect;
using TQUL::Utils::TQEffectManager;
using TQUL::Utils::TQParticleHoming;
using CashType = TQAppDefine::CashTypeEnum;

namespace {

// Compares component by component, so the tolerance bounds the error on each axis and not the
// distance between the points.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The tests tell sprites apart by name, so the tiny texture serves just to make a valid sprite.
SpritePtr NamedSprite(const std::string& name) { return Sprite::FromTexture(Texture::Create(2, 2), name); }

// A quiet emitter (nothing comes out unless asked, particles do not move by themselves) with a
// homing driver on it.
class HomingTest : public cstest::EngineTest {
protected:
    // Leaves a driver with both cash sprites but no target. Source and target sit at different
    // points, 4 apart in x and 8 in y, so a mix-up of the two shows in the positions.
    void SetUp() override {
        EngineTest::SetUp();
        RenderSystem::Install();
        GameObject* go = GameObject::Create("Coins");
        system = go->AddComponent<ParticleSystem>();
        // These values are set before the first Step, so the emitter is already quiet when frames
        // begin to run. The two second lifetime matches the default start in At.
        system->playOnAwake = false;
        system->rateOverTime = 0.0f;
        system->startSpeed = 0.0f;
        system->startLifetime = 2.0f;
        homing = go->AddComponent<TQParticleHoming>();
        homing->_spriteNormalCash = NamedSprite("normal");
        homing->_spriteSuperCash = NamedSprite("super");
        source = GameObject::Create("Button");
        source->GetTransform()->SetPosition({1, 2, 0});
        target = GameObject::Create("Counter");
        target->GetTransform()->SetPosition({5, 10, 0});
        Step();
    }

    // Puts exactly these particles (positions in simulation space) into the emitter.
    void SetLive(const std::vector<Particle>& ps) { system->SetParticles(ps); }
    // With the default start of 2, a particle with 0.5 s left has used 1 - 0.5 / 2 = 0.75 of its
    // life, the base of the pull computed in many tests below.
    static Particle At(glm::vec3 pos, float remaining, float start = 2.0f) {
        Particle p;
        p.position = pos;
        p.remainingLifetime = remaining;
        p.startLifetime = start;
        return p;
    }
    // Returns a copy of the particles: editing it changes nothing in the emitter until it is
    // handed back through SetLive.
    std::vector<Particle> Live() const {
        std::vector<Particle> out;
        system->GetParticles(out);
        return out;
    }

    ParticleSystem* system = nullptr;
    TQParticleHoming* homing = nullptr;
    GameObject* source = nullptr;
    GameObject* target = nullptr;
};

// ---------------------------------------------------------------- one homing pass

struct PullCase {
    // Becomes part of the test name through PrintTo, so it has to be unique within the suite and
    // hold just letters, digits and underscores.
    std::string name;
    float remaining, start;
    float expectedT; // share of the way to the target covered by one pass
};
// googletest finds this by argument-dependent lookup, and PrintToStringParamName builds the test
// name from what it writes.
void PrintTo(const PullCase& c, std::ostream* os) { *os << c.name; }

class HomingPull : public HomingTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(HomingPull, MovesTheParticleItsShareOfTheWayToTheTarget) {
    const PullCase& c = GetParam();
    homing->_target = Ref<GameObject>(target);
    const glm::vec3 from{-3, 4, 2};
    SetLive({At(from, c.remaining, c.start)});
    // Update is called directly, with no Step, so exactly one pass runs and no simulated time goes
    // by. That is why the remaining lifetime must come back unchanged.
    homing->Update();
    auto live = Live();
    ASSERT_EQ(live.size(), 1u);
    // For half a second left the share is 0.75^5, about 0.237. The way from (-3, 4, 2) to (5, 10,
    // 0) is (8, 6, -2), so the particle should end near (-1.10, 5.42, 1.53).
    ExpectNear(live[0].position, from + (glm::vec3(5, 10, 0) - from) * c.expectedT);
    EXPECT_FLOAT_EQ(live[0].remainingLifetime, c.remaining);
}

// The share is (1 - remaining / start)^5, but zero while a second or more is left. At exactly one
// second the formula alone would give 0.5^5, about 0.031, so that case pins the boundary as
// exclusive. The short-lived particle shows that the base depends on the ratio and not on the
// seconds left: 0.4 / 0.8 gives 0.5.
INSTANTIATE_TEST_SUITE_P(
    Lifetimes, HomingPull,
    ::testing::Values(PullCase{"MoreThanASecondLeft", 1.5f, 2.0f, 0.0f},
                      PullCase{"ExactlyOneSecondLeft", 1.0f, 2.0f, 0.0f},
                      PullCase{"HalfASecondLeft", 0.5f, 2.0f, std::pow(0.75f, 5.0f)},
                      PullCase{"AlmostDead", 0.01f, 2.0f, std::pow(1.0f - 0.005f, 5.0f)},
                      PullCase{"ShortLivedParticle", 0.4f, 0.8f, std::pow(0.5f, 5.0f)}),
    ::testing::PrintToStringParamName());

TEST_F(HomingTest, TheExponentShapesTheCurve) {
    homing->_target = Ref<GameObject>(target);
    // Despite its name this field acts as the exponent of the curve. With 1 the share is the plain
    // 0.75, which puts the particle at (3.75, 7.5, 0).
    homing->_reactionDistance = 1.0f;
    SetLive({At({0, 0, 0}, 0.5f)});
    homing->Update();
    ExpectNear(Live()[0].position, glm::vec3(5, 10, 0) * 0.75f);
}

TEST_F(HomingTest, WorksInTheEmittersLocalSpace) {
    // Emitter moved, turned a quarter about z and doubled: the pull is computed in the world
    // and stored back in the emitter's own space.
    Transform* t = system->GetTransform();
    t->SetPosition({10, 0, 0});
    t->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    t->SetLocalScale(glm::vec3(2.0f));
    homing->_target = Ref<GameObject>(target);
    const glm::vec3 local{1, 0, 0};
    // Scale, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then
    // (10, 2, 0). The pull of about 0.237 toward (5, 10, 0) should then give about (8.81, 3.90, 0)
    // in the world.
    const glm::vec3 world = t->TransformPoint(local);
    SetLive({At(local, 0.5f)});
    homing->Update();
    const float s = std::pow(0.75f, 5.0f);
    const glm::vec3 expectedWorld = world + (glm::vec3(5, 10, 0) - world) * s;
    // The stored position is local, so it is taken back to the world before comparing. A driver
    // that mixed the two spaces would miss on this emitter, as none of its position, rotation and
    // scale is neutral.
    ExpectNear(t->TransformPoint(Live()[0].position), expectedWorld);
}

TEST_F(HomingTest, WorldSpaceParticlesAreUsedAsTheyAre) {
    system->simulationSpace = ParticleSystem::SimulationSpace::World;
    // The far-off emitter is there to expose a wrong conversion: applying its transform to
    // world-space particles would shift the result by about a hundred units.
    system->GetTransform()->SetPosition({100, 100, 0});
    homing->_target = Ref<GameObject>(target);
    SetLive({At({1, 1, 0}, 0.5f)});
    homing->Update();
    ExpectNear(Live()[0].position, glm::vec3(1, 1, 0) + (glm::vec3(4, 9, 0)) * std::pow(0.75f, 5.0f));
}

TEST_F(HomingTest, NothingMovesWithoutATarget) {
    SetLive({At({1, 1, 0}, 0.5f)});
    homing->Update();
    ExpectNear(Live()[0].position, {1, 1, 0});

    homing->_target = Ref<GameObject>(target);
    Object::Destroy(target);
    // The frame lets the destruction take effect, after which the driver's reference has to count
    // as no target. The particle is put back afterwards because the emitter also ran during that
    // frame.
    Step();
    SetLive({At({1, 1, 0}, 0.5f)});
    homing->Update();
    ExpectNear(Live()[0].position, {1, 1, 0});
}

TEST_F(HomingTest, ParticlesBeyondTheBufferAreKeptAndLeftAlone) {
    // Must exceed BUFFER_SIZE, or there would be no particles past the buffer to look at and the
    // index used below would be out of range.
    system->maxParticles = 1200;
    homing->_target = Ref<GameObject>(target);
    std::vector<Particle> many(1200, At({0, 0, 0}, 0.5f));
    SetLive(many);
    homing->Update();
    auto live = Live();
    ASSERT_EQ(live.size(), 1200u);
    // The last slot inside the buffer moves and the first one past it does not, which pins the
    // cut-off to the exact index.
    EXPECT_GT(live[TQParticleHoming::BUFFER_SIZE - 1].position.x, 0.0f);
    ExpectNear(live[TQParticleHoming::BUFFER_SIZE].position, {0, 0, 0});
    ExpectNear(live.back().position, {0, 0, 0});
}

TEST_F(HomingTest, ACoinLandsOnTheTargetAsItDies) {
    // Fast outward speed, yet the last second brings it in.
    system->startSpeed = 3.0f;
    system->startLifetime = 1.6f;
    // The coin starts at the source, about 8.9 units from the target. It flies freely for 0.6 s,
    // until less than one second of its 1.6 s is left, and the growing pull then has to overcome
    // its own speed.
    homing->CreateParticle(CashType::NormalCash, source, target, 1);
    ASSERT_EQ(system->ParticleCount(), 1);
    glm::vec3 last{0.0f};
    StepUntil([&] {
        auto live = Live();
        if (live.empty()) return true;
        // Overwritten on each frame while the coin lives, so when the emitter runs empty it holds
        // the last place the coin was seen, in world space.
        last = glm::vec3(system->SimulationToWorld() * glm::vec4(live[0].position, 1.0f));
        return false;
    });
    EXPECT_LT(glm::distance(last, glm::vec3(5, 10, 0)), 0.1f);
}

// ---------------------------------------------------------------- CreateParticle

struct SpriteCase {
    std::string name;
    CashType type;
    // Sprite names in the emitter before and after the call. The first slot is replaced, or
    // created when the list is empty, and later slots stay as they were.
    std::vector<std::string> before;
    std::vector<std::string> after;
};
void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.name; }

class CashSprite : public HomingTest, public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(CashSprite, TheCashSpriteIsTheOneDrawn) {
    const SpriteCase& c = GetParam();
    system->sprites.clear();
    for (const auto& n : c.before) system->sprites.push_back(NamedSprite(n));
    homing->CreateParticle(c.type, source, target, 1);
    std::vector<std::string> names;
    // An empty slot gets a placeholder name, so a missing sprite shows up as a readable mismatch
    // and not as a null access.
    for (const auto& s : system->sprites) names.push_back(s ? s->name : "<none>");
    EXPECT_EQ(names, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Sprites, CashSprite,
    ::testing::Values(SpriteCase{"NormalIntoEmpty", CashType::NormalCash, {}, {"normal"}},
                      SpriteCase{"SuperReplacesOne", CashType::SuperCash, {"dot"}, {"super"}},
                      SpriteCase{"NormalReplacesSuper", CashType::NormalCash, {"super"}, {"normal"}},
                      SpriteCase{"FirstOfTwoReplaced", CashType::SuperCash, {"dot", "spark"}, {"super", "spark"}}),
    ::testing::PrintToStringParamName());

TEST_F(HomingTest, CreateParticleEmitsAtTheSourceAndRemembersBothEnds) {
    homing->CreateParticle(CashType::SuperCash, source, target, 7);
    EXPECT_EQ(system->ParticleCount(), 7);
    ExpectNear(system->GetTransform()->Position(), {1, 2, 0});
    // Compared as object identity: the driver keeps references to the objects and not copies of
    // their positions, so later passes can follow the target.
    EXPECT_EQ(homing->_start.Get(), source);
    EXPECT_EQ(homing->_target.Get(), target);
}

// The driver holds a single target shared by its whole emitter, so a second call also redirects
// coins from the first.
TEST_F(HomingTest, TheLatestCallRedirectsEveryLiveParticle) {
    GameObject* other = GameObject::Create("Other");
    other->GetTransform()->SetPosition({-20, 0, 0});
    homing->CreateParticle(CashType::NormalCash, source, target, 3);
    homing->CreateParticle(CashType::NormalCash, source, other, 3);
    std::vector<Particle> live = Live();
    ASSERT_EQ(live.size(), 6u);
    // Fresh coins have more than a second left and would not be pulled yet. Half a second puts all
    // six inside the homing phase.
    for (auto& p : live) p.remainingLifetime = 0.5f;
    SetLive(live);
    homing->Update();
    // Every particle moved toward the second target, none toward the first.
    const glm::mat4 toWorld = system->SimulationToWorld();
    // The local vector still holds the positions from before the pass, while Live reads those
    // after it. Both go through the same matrix, so the distances are comparable.
    for (size_t i = 0; i < live.size(); ++i) {
        glm::vec3 before = glm::vec3(toWorld * glm::vec4(live[i].position, 1.0f));
        glm::vec3 after = glm::vec3(toWorld * glm::vec4(Live()[i].position, 1.0f));
        EXPECT_LT(glm::distance(after, other->GetTransform()->Position()),
                  glm::distance(before, other->GetTransform()->Position()))
            << "particle " << i;
    }
}

// The bare object has no ParticleSystem, so the driver has to add one and keep it in _system.
// Without sprites assigned, the request must still emit its full count.
TEST_F(HomingTest, AnEmitterIsAddedWhenTheObjectHasNone) {
    GameObject* bare = GameObject::Create("Bare");
    auto* h = bare->AddComponent<TQParticleHoming>();
    h->CreateParticle(CashType::NormalCash, source, target, 2);
    auto* ps = bare->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->ParticleCount(), 2);
    EXPECT_EQ(h->_system.Get(), ps);
}

// ---------------------------------------------------------------- the manager

class EffectManagerTest : public HomingTest {
protected:
    // The base SetUp has to run first, because it creates the driver and emitter that are wired to
    // the manager here.
    void SetUp() override {
        HomingTest::SetUp();
        manager = GameObject::Create("TQEffectManager")->AddComponent<TQEffectManager>();
        manager->_particleHoming = Ref<TQParticleHoming>(homing);
        // Emitted coins live long, so the count tells how many were made.
        system->startLifetime = 100.0f;
    }
    TQEffectManager* manager = nullptr;
};

TEST_F(EffectManagerTest, BecomesInstUninitialised) {
    // No Step has run since the manager was added, so it must be reachable through Inst straight
    // away, still with Initialized false.
    EXPECT_EQ(TQEffectManager::Inst(), manager);
    EXPECT_FALSE(manager->Initialized);
}

TEST_F(EffectManagerTest, ASecondManagerDestroysItsOwnObject) {
    // Held through a Ref because the object is expected to vanish during the Step, and a Ref to a
    // destroyed object tests as false.
    Ref<GameObject> second(GameObject::Create("Another"));
    second->AddComponent<TQEffectManager>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(TQEffectManager::Inst(), manager);
}

TEST_F(EffectManagerTest, AfterTheFirstIsGoneANewOneTakesOver) {
    Object::Destroy(manager->GetGameObject());
    Step();
    // Inst has to be cleared when its manager goes. Otherwise the next manager would count as a
    // second one and destroy its own object.
    EXPECT_EQ(TQEffectManager::Inst(), nullptr);
    auto* next = GameObject::Create("Next")->AddComponent<TQEffectManager>();
    EXPECT_EQ(TQEffectManager::Inst(), next);
}

TEST_F(EffectManagerTest, SuperCashComesOutAtOnce) {
    manager->CreateHomingSuperCash(source, target, 12);
    EXPECT_EQ(system->ParticleCount(), 12);
    EXPECT_EQ(system->sprites.front()->name, "super");
    EXPECT_EQ(homing->_target.Get(), target);
}

TEST_F(EffectManagerTest, NormalCashStreamsAHundredSingleCoins) {
    manager->CreateHomingNormalCash(source, target);
    // The first coin comes out within the call itself and the rest over later frames. After 10
    // frames the stream must be under way but unfinished, and after 210 it must stand at exactly
    // 100.
    EXPECT_EQ(system->ParticleCount(), 1);
    EXPECT_EQ(system->sprites.front()->name, "normal");
    Step(10);
    const int early = system->ParticleCount();
    EXPECT_GT(early, 1);
    EXPECT_LT(early, 100);
    Step(200);
    EXPECT_EQ(system->ParticleCount(), 100);
}

struct StopCase {
    std::string name;
    bool destroySource;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
class NormalCashStop : public EffectManagerTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(NormalCashStop, TheStreamEndsWhenAnEndIsDestroyed) {
    manager->CreateHomingNormalCash(source, target);
    // Long enough to start the stream and too short to finish it, so destroying an end interrupts
    // it midway.
    Step(5);
    Object::Destroy(GetParam().destroySource ? source : target);
    Step();
    const int atStop = system->ParticleCount();
    // An undisturbed stream would complete in this time, as the hundred-coin test shows. An
    // unchanged count below 100 therefore means it was cut short, not that it had finished.
    Step(200);
    EXPECT_EQ(system->ParticleCount(), atStop);
    EXPECT_LT(atStop, 100);
}

INSTANTIATE_TEST_SUITE_P(Ends, NormalCashStop,
                         ::testing::Values(StopCase{"SourceDestroyed", true}, StopCase{"TargetDestroyed", false}),
                         ::testing::PrintToStringParamName());

TEST_F(EffectManagerTest, WithoutAHomingEmitterNothingHappens) {
    manager->_particleHoming = {};
    manager->CreateHomingSuperCash(source, target, 5);
    manager->CreateHomingNormalCash(source, target);
    // The normal cash stream spreads over frames, so some have to pass before a zero count also
    // rules out a late coin.
    Step(20);
    EXPECT_EQ(system->ParticleCount(), 0);
}

// A coroutine needs a behaviour to run on, and this one adds nothing of its own that could disturb
// the timing.
struct ProbeHost : Behaviour {};

TEST_F(EffectManagerTest, UpdateSuperCashEndsAfterNineTenthsOfASecond) {
    auto* host = GameObject::Create("Host")->AddComponent<ProbeHost>();
    bool done = false;
    // The manager and flag are passed as parameters, which are copied into the coroutine frame, so
    // the routine does not lean on lambda captures across its suspension. The flag itself must
    // outlive the routine.
    auto awaitIt = [](TQEffectManager* m, bool* flag) -> Routine {
        co_await m->UpdateSuperCash();
        *flag = true;
    };
    host->StartCoroutine(awaitIt(manager, &done));
    // The two waits bracket the duration: still running at 0.85 s and finished by 0.95 s.
    StepSeconds(0.85);
    EXPECT_FALSE(done);
    StepSeconds(0.1);
    EXPECT_TRUE(done);
}

// ---------------------------------------------------------------- the touch puff

class TapEffectTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RenderSystem::Install();
        auto* camGo = GameObject::Create("Camera");
        camGo->GetTransform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<Camera>();
        puff = GameObject::Create("Puff")->AddComponent<ParticleSystem>();
        puff->playOnAwake = false;
        puff->rateOverTime = 0.0f;
        // Puffs outlast the tests, so the particle count equals the number of presses that were
        // acted on.
        puff->startLifetime = 100.0f;
        tap = GameObject::Create("TapEffect")->AddComponent<TapEffect>();
        tap->_tapEffect = Ref<ParticleSystem>(puff);
        tap->_camera = Ref<Camera>(camera);
        Step();
    }
    Camera* camera = nullptr;
    ParticleSystem* puff = nullptr;
    TapEffect* tap = nullptr;
};

TEST_F(TapEffectTest, APressPuffsTenUnitsInFrontOfTheCameraUnderTheFinger) {
    const glm::vec2 at{300, 1400};
    TouchDown(0, at);
    Step();
    EXPECT_EQ(puff->ParticleCount(), 1);
    glm::vec3 p = puff->GetTransform()->Position();
    // The third component is the depth in front of the camera, so the puff must lie on the ray
    // through the touched pixel.
    ExpectNear(p, camera->ScreenToWorldPoint({at.x, at.y, 10.0f}));
    EXPECT_NEAR(p.z, 0.0f, 1e-3f); // ten units in front of a camera at z = -10
    // Projecting back to the screen checks the placement independently of the call that produced
    // the expected point, to within half a pixel.
    glm::vec3 back = camera->WorldToScreenPoint(p);
    EXPECT_NEAR(back.x, at.x, 0.5f);
    EXPECT_NEAR(back.y, at.y, 0.5f);
}

TEST_F(TapEffectTest, HoldingDoesNotPuffAgainButTheNextPressDoes) {
    TouchDown(0, {100, 100});
    Step();
    TouchMove(0, {400, 400});
    Step(5);
    EXPECT_EQ(puff->ParticleCount(), 1);
    TouchUp(0, {400, 400});
    // The release gets a frame of its own so that the next TouchDown is seen as a new press and
    // not as a continued hold.
    Step();
    TouchDown(0, {700, 900});
    Step();
    EXPECT_EQ(puff->ParticleCount(), 2);
}

TEST_F(TapEffectTest, OnlyThePrimaryPointerPuffs) {
    TouchDown(0, {100, 100});
    Step();
    // The first finger is still down, so the second arrives as a further pointer and must not add
    // a puff.
    TouchDown(1, {800, 800});
    Step();
    EXPECT_EQ(puff->ParticleCount(), 1);
}

TEST_F(TapEffectTest, TheMouseStandsInForTouches) {
    Input::MouseMove({540, 960});
    Input::MouseButton(0, true);
    // Called directly, so the press is read from the mouse state just set, with no frame in
    // between.
    tap->Update();
    EXPECT_EQ(puff->ParticleCount(), 1);
    ExpectNear(puff->GetTransform()->Position(), camera->ScreenToWorldPoint({540, 960, 10.0f}));
}

TEST_F(TapEffectTest, NoPressNoPuff) {
    Step(10);
    EXPECT_EQ(puff->ParticleCount(), 0);
    // With the camera reference cleared there is no way to place the puff, so even a real press
    // must be ignored without an error.
    tap->_camera = {};
    TouchDown(0, {10, 10});
    Step();
    EXPECT_EQ(puff->ParticleCount(), 0);
}

} // namespace
