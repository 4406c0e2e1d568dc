/*
 * Runs the 2D physics through whole frames and checks what game objects see of it: transforms,
 * velocities, contact callbacks and point queries. A test builds its scene with the fixture's ball
 * and trigger-box helpers, puts a ContactLog on the objects whose callbacks matter, steps, and
 * reads the logs. One frame is one fixed step of 0.02 s, so step counts turn straight into
 * simulated time. Most contact tests switch gravity off before the first step, so that only the
 * change under test can end an overlap.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/IContactListener2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Records every contact call its object hears.
class ContactLog : public Behaviour, public IContactListener2D {
public:
    // The name is copied before the destroy request, so the log stays readable after the other
    // object is gone. With the flag set, the destruction is asked for while the physics is still
    // delivering its callbacks.
    void OnTriggerEnter2D(Collider2D* other) override {
        enters.push_back(other->GetGameObject()->Name());
        enterY.push_back(GetTransform()->Position().y);
        if (destroyOtherOnEnter) Object::Destroy(other->GetGameObject());
    }
    void OnTriggerExit2D(Collider2D* other) override { exits.push_back(other->GetGameObject()->Name()); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        hits.push_back(c.GetGameObject()->Name());
        normals.push_back(c.normal);
        contactCount.push_back(static_cast<int>(c.contactPoints.size()));
        // The two sides are easy to mix up: otherCollider belongs to the object hearing the call,
        // while GetGameObject() is the object it ran into. This is checked on each collision
        // logged, in whichever test it happens.
        EXPECT_EQ(c.otherCollider->GetGameObject(), GetGameObject());
    }
    std::vector<std::string> enters, exits, hits;
    std::vector<float> enterY;
    std::vector<glm::vec2> normals;
    std::vector<int> contactCount;
    bool destroyOtherOnEnter = false;
};

class Physics2DTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        cstest::EngineTest::SetUp();
        // Added only when the world has none yet, so a test never runs with two physics systems
        // stepping the same bodies.
        if (!World::System<PhysicsSystem>()) World::AddSystem(std::make_unique<PhysicsSystem>());
        dt = 0.02f; // one fixed step per frame
    }

    // Makes a solid circle on a body that falls under gravity. The z of 3 is deliberate: a 2D step
    // that wrote back z would show up as a changed value.
    GameObject* Ball(glm::vec2 pos, float radius = 0.5f) {
        auto* go = GameObject::Create("ball");
        go->GetTransform()->SetLocalPosition({pos, 3.0f});
        go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>(radius);
        return go;
    }
    // The zone gets no Rigidbody2D, so it is a static shape and contacts need a body on the other
    // side. The size is the full extent: {4, 1} at the origin covers x -2 to 2 and y -0.5 to 0.5.
    GameObject* TriggerBox(glm::vec2 pos, glm::vec2 size) {
        auto* go = GameObject::Create("zone");
        go->GetTransform()->SetLocalPosition({pos, 0.0f});
        go->AddComponent<BoxCollider2D>(size)->SetIsTrigger(true);
        return go;
    }
};

// Ten steps make n(n+1)/2 = 55, a drop of 9.81 * 0.0004 * 55, about 0.216, so the ball ends near y
// 4.784. Its speed is simply g times the elapsed 0.2 s.
TEST_F(Physics2DTest, FallingBodyFollowsGravityAndWritesBackXYOnly) {
    auto* ball = Ball({1, 5});
    Step(10);
    // Box2D integrates velocity first: y = y0 - g dt^2 n(n+1)/2.
    float expected = 5.0f - 9.81f * 0.02f * 0.02f * 55.0f;
    glm::vec3 p = ball->GetTransform()->Position();
    EXPECT_NEAR(p.y, expected, 1e-4f);
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(p.z, 3.0f) << "z is not the 2D world's";
    EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->Velocity().y, -9.81f * 0.2f, 1e-4f);
}

// Ten steps last 0.2 s: 90 degrees per second gives 18 degrees, and the velocity {1, 0.5} gives
// {0.2, 0.1}. Angular drag is zeroed because it would eat into the 18. The slider has no collider,
// so a body alone must be enough to move its object.
TEST_F(Physics2DTest, RotationAndKinematicVelocityDriveTheTransform) {
    Physics2D::SetGravity({0, 0});
    auto* spinner = Ball({0, 0});
    spinner->GetComponent<Rigidbody2D>()->SetAngularDrag(0.0f);
    spinner->GetComponent<Rigidbody2D>()->SetAngularVelocity(90.0f);
    auto* slider = GameObject::Create("slider");
    auto* rb = slider->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    rb->SetVelocity({1.0f, 0.5f});
    Step(10);
    EXPECT_NEAR(spinner->GetTransform()->EulerAngles().z, 18.0f, 1e-2f);
    EXPECT_NEAR(slider->GetTransform()->Position().x, 0.2f, 1e-5f);
    EXPECT_NEAR(slider->GetTransform()->Position().y, 0.1f, 1e-5f);
}

TEST_F(Physics2DTest, MovingTheTransformTeleportsTheBody) {
    Physics2D::SetGravity({0, 0});
    auto* ball = Ball({0, 0});
    ball->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    Step(5);
    ball->GetTransform()->SetPosition({10, 20, 3});
    Step(1);
    // The body takes over the new position before the step and keeps its velocity, hence 10 plus 1
    // * 0.02. Had the write-back won over the move, x would be near 0.12 instead.
    EXPECT_NEAR(ball->GetTransform()->Position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 20.0f, 1e-4f);
}

TEST_F(Physics2DTest, FallingCircleEntersAndLeavesStaticTriggerOnce) {
    auto* zone = TriggerBox({0, 0}, {4, 1});
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* ball = Ball({0, 5});
    auto* ballLog = ball->AddComponent<ContactLog>();

    ASSERT_TRUE(StepUntil([&] { return !ballLog->enters.empty(); }, 200));
    // The bottom of the ball (radius 0.5) reached the top of the zone (y 0.5) within the last
    // two steps: Box2D reports a touch at the start of the step after the overlap began, and
    // each step moves the ball at most |v| dt.
    float y = ball->GetTransform()->Position().y;
    float v = -ball->GetComponent<Rigidbody2D>()->Velocity().y;
    // Touching starts at a centre height of 1.0, half the zone's height plus the radius. By then
    // the ball falls at about 8.9, so two steps cover roughly 0.35 and the lower bound sits near
    // 0.65.
    EXPECT_LE(y, 1.0f);
    EXPECT_GT(y, 1.0f - 2.0f * v * 0.02f - 1e-4f);
    EXPECT_EQ(ballLog->enters, std::vector<std::string>{"zone"});
    EXPECT_EQ(zoneLog->enters, std::vector<std::string>{"ball"});
    EXPECT_TRUE(ballLog->exits.empty());

    ASSERT_TRUE(StepUntil([&] { return !ballLog->exits.empty(); }, 200));
    EXPECT_LE(ball->GetTransform()->Position().y, -1.0f) << "left only once fully below";
    // Thirty more frames after the exit give a repeated enter or exit the chance to appear before
    // the counts are compared.
    Step(30);
    EXPECT_EQ(ballLog->enters.size(), 1u);
    EXPECT_EQ(ballLog->exits, std::vector<std::string>{"zone"});
    EXPECT_EQ(zoneLog->enters.size(), 1u);
    EXPECT_EQ(zoneLog->exits, std::vector<std::string>{"ball"});
    EXPECT_TRUE(ballLog->hits.empty()) << "a trigger is not a solid contact";
}

// The ground's top is at y 0.5 and the crate's half height is 0.5, so it comes to rest with its
// centre at 1.0. The fall takes well under one of the three simulated seconds; the rest shows that
// lying still reports no further hits.
TEST_F(Physics2DTest, SolidLandingReportsCollisionOnceWithUpwardNormal) {
    auto* ground = GameObject::Create("ground");
    ground->AddComponent<BoxCollider2D>(glm::vec2(10, 1));
    auto* groundLog = ground->AddComponent<ContactLog>();
    auto* crate = GameObject::Create("crate");
    crate->GetTransform()->SetLocalPosition({0, 3, 0});
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>(glm::vec2(1, 1));
    auto* crateLog = crate->AddComponent<ContactLog>();

    Step(150);
    ASSERT_EQ(crateLog->hits, std::vector<std::string>{"ground"});
    ASSERT_EQ(groundLog->hits, std::vector<std::string>{"crate"});
    // Each listener gets the normal from its own point of view, pointing away from the other
    // object and towards itself, so the two logs hold opposite signs for the same contact.
    EXPECT_NEAR(crateLog->normals[0].y, 1.0f, 1e-4f) << "the crate is pushed up";
    EXPECT_NEAR(groundLog->normals[0].y, -1.0f, 1e-4f);
    EXPECT_GE(crateLog->contactCount[0], 1);
    EXPECT_NEAR(crate->GetTransform()->Position().y, 1.0f, 0.03f) << "rests on top of the ground";
}

TEST_F(Physics2DTest, DeactivatingAColliderMidContactTellsTheOtherSide) {
    Physics2D::SetGravity({0, 0});
    auto* zone = TriggerBox({0, 0}, {4, 4});
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* ball = Ball({0, 0});
    auto* ballLog = ball->AddComponent<ContactLog>();
    // Two steps are needed, not one, because the touch is only reported at the start of the step
    // after the overlap began.
    Step(2);
    ASSERT_EQ(zoneLog->enters.size(), 1u);
    ball->SetActive(false);
    Step(1);
    EXPECT_EQ(zoneLog->exits, std::vector<std::string>{"ball"});
    EXPECT_TRUE(ballLog->exits.empty()) << "an inactive object hears nothing";
    ball->SetActive(true);
    Step(2);
    EXPECT_EQ(zoneLog->enters.size(), 2u) << "back in the simulation, back in the zone";
}

TEST_F(Physics2DTest, ChildColliderRidesOnItsAncestorsBody) {
    Physics2D::SetGravity({0, 0});
    auto* zone = TriggerBox({0, 0}, {4, 4});
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* wheel = GameObject::Create("wheel");
    auto* rb = wheel->AddComponent<Rigidbody2D>();
    rb->SetAngularDrag(0.0f);
    // A thin bar standing upright at x = 1: its own turn must show in the body's frame.
    auto* tip = GameObject::Create("tip", wheel->GetTransform());
    tip->GetTransform()->SetLocalPosition({1, 0, 0});
    tip->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    tip->SetLayer(3);
    // Turned upright, the bar covers x 0.95 to 1.05 and y -0.3 to 0.3, so {1, 0.25} is inside and
    // {1.25, 0} is outside. If the child's own rotation were lost, both answers would flip.
    auto* tipCollider = tip->AddComponent<BoxCollider2D>(glm::vec2(0.6f, 0.1f));
    tipCollider->SetIsTrigger(true);
    // Queries with this mask skip the zone, which covers all the probed points and would otherwise
    // answer in place of a miss.
    const int tipLayer = Physics::LayerBit(3);
    Step();
    EXPECT_EQ(tipCollider->AttachedRigidbody(), rb);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0.25f}, tipLayer), tipCollider);
    EXPECT_EQ(Physics2D::OverlapPoint({1.25f, 0}, tipLayer), nullptr);

    // The quarter turn carries the bar's centre to {0, 1} and lays it flat, so it now covers x
    // -0.3 to 0.3 around y 1.
    wheel->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    Step();
    EXPECT_EQ(Physics2D::OverlapPoint({0.25f, 1}, tipLayer), tipCollider) << "the shape turned with the body";
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0.25f}, tipLayer), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0.25f}), zone->GetComponent<Collider2D>());

    // Spinning for a while keeps one unbroken contact with the zone (no rebuilt fixtures).
    rb->SetAngularVelocity(180.0f);
    // A hundred steps are 2 s, one full turn at 180 degrees per second on top of the 90 already
    // set, so the tip ends at x = cos(450 degrees) = 0. It stays inside the zone all the way
    // round, so an exit or a second enter would mean the contact was broken.
    Step(100);
    EXPECT_EQ(zoneLog->enters, std::vector<std::string>{"tip"});
    EXPECT_TRUE(zoneLog->exits.empty());
    EXPECT_NEAR(tip->GetTransform()->Position().x, std::cos(glm::radians(90.0f + 360.0f)), 1e-3f);
}

class DestroyMidContact : public Physics2DTest, public ::testing::WithParamInterface<int> {};

// 0: the ball object, 1: the zone object, 2: only the ball's Rigidbody2D.
TEST_P(DestroyMidContact, IsSafe) {
    Physics2D::SetGravity({0, 0});
    auto* zone = TriggerBox({0, 0}, {4, 4});
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* ball = Ball({0, 0});
    auto* ballLog = ball->AddComponent<ContactLog>();
    Step(2);
    ASSERT_EQ(zoneLog->enters.size(), 1u);
    ASSERT_EQ(ballLog->enters.size(), 1u);

    int which = GetParam();
    if (which == 0) Object::Destroy(ball);
    if (which == 1) Object::Destroy(zone);
    if (which == 2) Object::Destroy(ball->GetComponent<Rigidbody2D>());
    // Several frames let the removal take effect and give a late exit call time to reach the logs.
    Step(5);

    if (which == 0) {
        EXPECT_TRUE(zoneLog->exits.empty()) << "no exit naming a destroyed collider";
        EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), zone->GetComponent<Collider2D>());
    }
    if (which == 1) {
        EXPECT_TRUE(ballLog->exits.empty());
        EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), ball->GetComponent<Collider2D>());
    }
    if (which == 2) {
        // The collider lives on as a static shape; static shapes do not touch each other.
        EXPECT_EQ(zoneLog->exits, std::vector<std::string>{"ball"});
        // Both objects and both colliders still exist here, so each side hears an exit, unlike the
        // cases where a collider itself is destroyed.
        EXPECT_EQ(ballLog->exits, std::vector<std::string>{"zone"});
        EXPECT_TRUE(ball->GetComponent<Collider2D>()->IsSimulated());
    }
}

// The values must match the branches in the test body; a new number without a branch would step
// the scene and check nothing about the result.
INSTANTIATE_TEST_SUITE_P(Physics2D, DestroyMidContact, ::testing::Values(0, 1, 2));

TEST_F(Physics2DTest, DestroyingTheEnteringObjectFromTheCallbackIsSafe) {
    auto* zone = TriggerBox({0, 0}, {4, 1});
    auto* zoneLog = zone->AddComponent<ContactLog>();
    zoneLog->destroyOtherOnEnter = true;
    std::vector<GameObject*> balls;
    // The balls start at {-1, 3}, {0, 4} and {1, 5}: all above the zone, too far apart to touch
    // each other, and arriving in different frames, so each enter destroys one ball.
    for (int i = 0; i < 3; ++i) balls.push_back(Ball({static_cast<float>(i) - 1.0f, 3.0f + static_cast<float>(i)}));
    Step(150);
    EXPECT_EQ(zoneLog->enters.size(), 3u);
    EXPECT_TRUE(zoneLog->exits.empty());
    // The zone has no body of its own, so finding none at all proves that all three balls are
    // gone.
    EXPECT_EQ(World::FindObjectOfType<Rigidbody2D>(), nullptr);
}

TEST_F(Physics2DTest, WorldResetMidContactLeavesNothingBehind) {
    TriggerBox({0, 0}, {4, 4})->AddComponent<ContactLog>();
    Ball({0, 0});
    Step(3);
    // The reset comes while the contact is live. No PhysicsSystem is added afterwards, so the
    // second half relies on one still being registered.
    World::Reset();
    // Fresh objects in the same process simulate from scratch.
    auto* zone = TriggerBox({0, 0}, {4, 4});
    auto* log = zone->AddComponent<ContactLog>();
    Physics2D::SetGravity({0, 0});
    Ball({0, 0});
    Step(2);
    // The new scene sits exactly where the old one was, so a ball left over from before the reset
    // would show up as a second enter.
    EXPECT_EQ(log->enters.size(), 1u);
}

} // namespace
