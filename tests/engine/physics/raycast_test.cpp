/*
 * Checks 3D ray and sphere casts against box, sphere and capsule colliders. Most cases are table
 * rows: a row carries a function that builds its scene, the arguments of the cast and the expected
 * hit, and one parameterised test builds, casts and compares. The rows are created before the
 * tests run, which is why scenes are built by a function rather than stored as objects. Separate
 * tests cover the casts that return a list, with its order and filters, and the removal of
 * destroyed colliders.
 */
#include <functional>
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The size is the full extent, so the default box reaches 1 out from its centre. A box at z 10
// therefore has its near face at z 9, the distance most rows expect from a ray starting at the
// origin.
GameObject* Box(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(2.0f)) {
    auto* go = GameObject::Create(name);
    go->GetTransform()->SetLocalPosition(pos);
    go->AddComponent<BoxCollider>(size);
    return go;
}

// Under uneven scaling the shape stays a sphere and takes the largest axis: radius 0.5 with scale
// {1, 3, 1} becomes 1.5, so a ball at z 10 is hit at 8.5.
GameObject* Sphere(const std::string& name, glm::vec3 pos, float radius) {
    auto* go = GameObject::Create(name);
    go->GetTransform()->SetLocalPosition(pos);
    go->AddComponent<SphereCollider>(radius);
    return go;
}

// Rows fill these fields by position, so reordering them changes the meaning of the table. A row
// that stops early keeps the defaults, and an empty expectHit then means that the cast must miss.
struct CastCase {
    std::string name;
    std::function<void()> build;
    Ray ray;
    float radius = 0.0f; // 0: Physics::Raycast, else Physics::SphereCast
    float maxDistance = Physics::kInfinity;
    // Rows that need the fields after this one pass -1, which has every bit set and so lets all
    // layers through.
    int mask = Physics::kAllLayers;
    std::string expectHit; // object name, empty = no hit
    // For a sphere cast this is how far the centre travels, while point lies on the surface that
    // was hit. A 0.5 sphere meeting a face at z 9 travels 8.5 and reports a point at z 9.
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
};

// googletest finds this overload through the argument's type and prints the row's name in place of
// a dump of its bytes.
void PrintTo(const CastCase& c, std::ostream* os) { *os << c.name; }

const glm::vec3 kFwd{0, 0, 1};
// The sine and cosine of 45 degrees, for the normal of the turned cube. That cube's nearest edge
// is at z 10 - 1.41421, and half a unit to the side its slanted face lies 0.5 further back, at
// about 9.0858.
const float kS = 0.70710678f;

// The box edge rows work out as a 3-4-5 triangle: a box centred at x 1.8 has its edge at x 0.8, z
// 9. A sphere of radius 1 touches it when its centre is sqrt(1 - 0.64) = 0.6 before the edge, at z
// 8.4, with the normal {-0.8, 0, -0.6}. A radius of 0.7 is less than 0.8 and passes by.
std::vector<CastCase> Cases() {
    return {
        {"RayHitsBoxFace", [] { Box("box", {0, 0, 10}); }, Ray({0, 0, 0}, kFwd), 0, Physics::kInfinity, -1, "box", 9,
         {0, 0, -1}, {0, 0, 9}},
        {"RayHitsSphere", [] { Sphere("ball", {0, 0, 5}, 1); }, Ray({0, 0, 0}, kFwd), 0, Physics::kInfinity, -1, "ball",
         4, {0, 0, -1}, {0, 0, 4}},
        {"RayMissesBesideBox", [] { Box("box", {5, 0, 10}); }, Ray({0, 0, 0}, kFwd)},
        {"RayMissesBehindOrigin", [] { Box("box", {0, 0, -10}); }, Ray({0, 0, 0}, kFwd)},
        {"MaxDistanceShortOfBox", [] { Box("box", {0, 0, 10}); }, Ray({0, 0, 0}, kFwd), 0, 8.9f},
        {"MaxDistanceExactlyAtFace", [] { Box("box", {0, 0, 10}); }, Ray({0, 0, 0}, kFwd), 0, 9.0f, -1, "box", 9,
         {0, 0, -1}, {0, 0, 9}},
        {"LayerMaskExcludesNearSoFarIsHit",
         [] {
             // The nearer box would be hit at distance 4, so the expected 9 shows that the mask
             // filters candidates before the nearest one is chosen.
             Box("near", {0, 0, 5})->SetLayer(8);
             Box("far", {0, 0, 10});
         },
         Ray({0, 0, 0}, kFwd), 0, Physics::kInfinity, Physics::LayerBit(0), "far", 9, {0, 0, -1}, {0, 0, 9}},
        {"LayerMaskSelectsItsLayer",
         [] {
             Box("near", {0, 0, 5});
             Box("far", {0, 0, 10})->SetLayer(8);
         },
         Ray({0, 0, 0}, kFwd), 0, Physics::kInfinity, Physics::LayerBit(8), "far", 9, {0, 0, -1}, {0, 0, 9}},
        {"InactiveObjectSkipped",
         [] {
             Box("near", {0, 0, 5})->SetActive(false);
             Box("far", {0, 0, 10});
         },
         Ray({0, 0, 0}, kFwd), 0, Physics::kInfinity, -1, "far", 9, {0, 0, -1}, {0, 0, 9}},
        {"InactiveParentHidesChildCollider",
         [] {
             auto* parent = GameObject::Create("parent");
             auto* child = Box("near", {0, 0, 5});
             // The parent is at the origin and unscaled, so the box stays at z 5 after
             // reparenting. Only the parent is switched off, which must be enough to hide the
             // child's collider.
             child->GetTransform()->SetParent(parent->GetTransform());
             parent->SetActive(false);
             Box("far", {0, 0, 10});
         },
         Ray({0, 0, 0}, kFwd), 0, Physics::kInfinity, -1, "far", 9, {0, 0, -1}, {0, 0, 9}},
        {"DisabledColliderSkipped",
         [] {
             // Only the component is disabled here; its object stays active.
             Box("near", {0, 0, 5})->GetComponent<BoxCollider>()->SetEnabled(false);
             Box("far", {0, 0, 10});
         },
         Ray({0, 0, 0}, kFwd), 0, Physics::kInfinity, -1, "far", 9, {0, 0, -1}, {0, 0, 9}},
        {"RotatedBoxLongAxisTurnedTowardsRay",
         [] { Box("bar", {0, 0, 10}, {4, 1, 1})->GetTransform()->SetLocalEulerAngles({0, 90, 0}); },
         Ray({0, 0, 0}, kFwd), 0, Physics::kInfinity, -1, "bar", 8, {0, 0, -1}, {0, 0, 8}},
        {"RotatedBoxSlantedFace",
         [] { Box("cube", {0, 0, 10})->GetTransform()->SetLocalEulerAngles({0, 45, 0}); },
         Ray({0.5f, 0, 0}, kFwd), 0, Physics::kInfinity, -1, "cube", 10.5f - 1.41421356f, {kS, 0, -kS},
         {0.5f, 0, 10.5f - 1.41421356f}},
        {"ScaledSphereUsesLargestAxis",
         [] { Sphere("ball", {0, 0, 10}, 0.5f)->GetTransform()->SetLocalScale({1, 3, 1}); }, Ray({0, 0, 0}, kFwd), 0,
         Physics::kInfinity, -1, "ball", 8.5f, {0, 0, -1}, {0, 0, 8.5f}},
        {"ParentScaleAppliesToChildBox",
         [] {
             auto* parent = GameObject::Create("parent");
             // The scale applies to the child's offset as well as to its box: z 5 becomes 10 and
             // size 1 becomes 2, which puts the near face at 9.
             parent->GetTransform()->SetLocalScale({2, 2, 2});
             auto* child = GameObject::Create("child", parent->GetTransform());
             child->GetTransform()->SetLocalPosition({0, 0, 5});
             child->AddComponent<BoxCollider>(glm::vec3(1.0f));
         },
         Ray({0, 0, 0}, kFwd), 0, Physics::kInfinity, -1, "child", 9, {0, 0, -1}, {0, 0, 9}},
        {"RayStartingInsideBoxHitsAtZero", [] { Box("box", {0, 0, 0}); }, Ray({0.2f, 0.1f, 0}, kFwd), 0,
         Physics::kInfinity, -1, "box", 0, {0, 0, -1}, {0.2f, 0.1f, 0}},
        {"CapsuleSide",
         [] {
             auto* go = GameObject::Create("capsule");
             go->GetTransform()->SetLocalPosition({0, 0, 5});
             // The height of 3 includes the caps, so the straight part runs from y -1 to 1. A ray
             // at y 0.8 still meets the side, at 5 - 0.5 = 4.5; on a cap it would hit further
             // back.
             go->AddComponent<CapsuleCollider>(0.5f, 3.0f);
         },
         Ray({0, 0.8f, 0}, kFwd), 0, Physics::kInfinity, -1, "capsule", 4.5f, {0, 0, -1}, {0, 0.8f, 4.5f}},
        {"CapsuleEndCapFromAbove",
         [] {
             auto* go = GameObject::Create("capsule");
             go->GetTransform()->SetLocalPosition({0, 0, 5});
             // The top of the capsule is at y 1.5, half its full height, so a ray from y 10
             // travels 8.5.
             go->AddComponent<CapsuleCollider>(0.5f, 3.0f);
         },
         Ray({0, 10, 5}, {0, -1, 0}), 0, Physics::kInfinity, -1, "capsule", 8.5f, {0, 1, 0}, {0, 1.5f, 5}},
        {"TriggerIsHitByDefault",
         [] { Box("trigger", {0, 0, 10})->GetComponent<BoxCollider>()->SetIsTrigger(true); }, Ray({0, 0, 0}, kFwd),
         0, Physics::kInfinity, -1, "trigger", 9, {0, 0, -1}, {0, 0, 9}},
        {"TriggerSkippedWhenQueriesIgnoreThem",
         [] {
             Box("trigger", {0, 0, 10})->GetComponent<BoxCollider>()->SetIsTrigger(true);
             // This switch belongs to Physics as a whole and not to the collider, so the row that
             // expects a trigger to be hit depends on it being on when that row starts.
             Physics::SetQueriesHitTriggers(false);
         },
         Ray({0, 0, 0}, kFwd)},
        {"ZeroDirectionHitsNothing", [] { Box("box", {0, 0, 0}); }, Ray({0, 0, 0}, {0, 0, 0})},
        // Sphere casts.
        {"SphereCastMeetsSphere", [] { Sphere("ball", {0, 0, 10}, 1); }, Ray({0, 0, 0}, kFwd), 0.5f,
         Physics::kInfinity, -1, "ball", 8.5f, {0, 0, -1}, {0, 0, 9}},
        {"SphereCastCatchesBoxEdgeTheRayMisses", [] { Box("box", {1.8f, 0, 10}); }, Ray({0, 0, 0}, kFwd), 1.0f,
         Physics::kInfinity, -1, "box", 8.4f, {-0.8f, 0, -0.6f}, {0.8f, 0, 9}},
        {"SphereCastMeetsBoxFace", [] { Box("box", {0, 0, 10}); }, Ray({0, 0, 0}, kFwd), 0.5f, Physics::kInfinity, -1,
         "box", 8.5f, {0, 0, -1}, {0, 0, 9}},
        {"SphereCastMissesWhenTooThin", [] { Box("box", {1.8f, 0, 10}); }, Ray({0, 0, 0}, kFwd), 0.7f},
        {"SphereCastMeetsCapsule",
         [] {
             auto* go = GameObject::Create("capsule");
             go->GetTransform()->SetLocalPosition({0, 0, 5});
             // The centre stops one sphere radius before the capsule's side: 5 - 0.5 - 0.25 =
             // 4.25, with the contact point at 4.5.
             go->AddComponent<CapsuleCollider>(0.5f, 3.0f);
         },
         Ray({0, 0, 0}, kFwd), 0.25f, Physics::kInfinity, -1, "capsule", 4.25f, {0, 0, -1}, {0, 0, 4.5f}},
        {"SphereCastRespectsLayerMask",
         [] {
             // The mask in this row is inverted, letting through every layer except 3. The far box
             // is on another layer and is met at 9 - 0.5 = 8.5.
             Box("near", {0, 0, 5})->SetLayer(3);
             Box("far", {0, 0, 10});
         },
         Ray({0, 0, 0}, kFwd), 0.5f, Physics::kInfinity, ~Physics::LayerBit(3), "far", 8.5f, {0, 0, -1}, {0, 0, 9}},
        {"SphereCastStartingInContactHitsAtZero", [] { Sphere("ball", {0, 0, 1.2f}, 1); }, Ray({0, 0, 0}, kFwd), 0.5f,
         Physics::kInfinity, -1, "ball", 0, {0, 0, -1}, {0, 0, 0.2f}},
    };
}

class CastTable : public cstest::EngineTest, public ::testing::WithParamInterface<CastCase> {
protected:
    void SetUp() override {
        cstest::EngineTest::SetUp();
        if (!World::System<PhysicsSystem>()) World::AddSystem(std::make_unique<PhysicsSystem>());
    }
};

void ExpectVecNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_P(CastTable, NearestHit) {
    const CastCase& c = GetParam();
    // The scene can only be built now, after SetUp has prepared the world. No frame is stepped
    // before the cast, so queries have to see colliders, moves and layer changes made just before
    // them.
    c.build();
    RaycastHit hit;
    // A radius of 0 selects the plain ray, so the table has no way to express a sphere cast of
    // radius 0.
    bool found = c.radius > 0.0f ? Physics::SphereCast(c.ray.origin, c.radius, c.ray.direction, hit, c.maxDistance, c.mask)
                                 : Physics::Raycast(c.ray, hit, c.maxDistance, c.mask);
    if (c.expectHit.empty()) {
        EXPECT_FALSE(found) << "hit " << (hit.collider ? hit.collider->GetGameObject()->Name() : "?");
        return;
    }
    // These two checks stop the test on failure, since the lines below follow the collider
    // pointer.
    ASSERT_TRUE(found);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->GetGameObject()->Name(), c.expectHit);
    EXPECT_EQ(hit.GetTransform(), hit.collider->GetTransform());
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // A cast that begins in contact has distance 0 and a normal facing back along the ray. For the
    // sphere of radius 0.5 at the origin and a ball whose surface starts at z 0.2, the point is
    // still on the ball, at z 0.2.
    ExpectVecNear(hit.normal, c.normal, "normal");
    ExpectVecNear(hit.point, c.point, "point");
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Physics, CastTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CastCase>& info) { return info.param.name; });

class RaycastAllTest : public cstest::EngineTest {};

TEST_F(RaycastAllTest, EveryColliderOnceNearestFirst) {
    // Made far to near so the order cannot come from creation order.
    Box("far", {0, 0, 15});
    // Its front face is at z 9 and that of "mid" at 9.5, so the two boxes overlap along the ray
    // and both must still be listed. The box named "aside" starts at x 7 and is never reached.
    Box("masked", {0, 0, 10})->SetLayer(5);
    Box("mid", {0, 0, 10.5f});
    Sphere("near", {0, 0, 5}, 1);
    Box("aside", {8, 0, 10});

    auto all = Physics::RaycastAll(Ray({0, 0, 0}, kFwd));
    ASSERT_EQ(all.size(), 4u);
    std::vector<std::string> names;
    for (auto& h : all) names.push_back(h.collider->GetGameObject()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"near", "masked", "mid", "far"}));
    EXPECT_FLOAT_EQ(all[0].distance, 4.0f);
    EXPECT_FLOAT_EQ(all[3].distance, 14.0f);

    // Two filters act at once: the limit of 12 drops "far" at distance 14, and the mask drops the
    // box on layer 5.
    auto unmasked = Physics::RaycastAll(Ray({0, 0, 0}, kFwd), 12.0f, ~Physics::LayerBit(5));
    names.clear();
    for (auto& h : unmasked) names.push_back(h.collider->GetGameObject()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"near", "mid"}));

    // The nearest hit comes half a unit sooner than with the ray, 5 - 1 - 0.5 = 3.5, and the sweep
    // is still too thin to reach "aside", so the count stays at four.
    auto swept = Physics::SphereCastAll({0, 0, 0}, 0.5f, kFwd);
    ASSERT_EQ(swept.size(), 4u);
    EXPECT_FLOAT_EQ(swept[0].distance, 3.5f);
    for (size_t i = 1; i < swept.size(); ++i) EXPECT_LE(swept[i - 1].distance, swept[i].distance);
}

TEST_F(RaycastAllTest, DestroyedColliderIsGoneAfterTheFrame) {
    auto* box = Box("box", {0, 0, 10});
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, kFwd), hit));
    Object::Destroy(box);
    // The destruction is only required to show in queries once a frame has run, so nothing is
    // asserted between the request and this step.
    Step();
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, kFwd), hit));
    EXPECT_TRUE(Physics::RaycastAll(Ray({0, 0, 0}, kFwd)).empty());
}

} // namespace
