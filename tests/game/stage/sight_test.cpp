/*
 * Checks the watcher's cone of sight in its three roles: deciding whether a point is in view,
 * building the floor mesh that shows the cone, and colouring it. A table places a sight, turns it
 * and asks about one point per case; the view test turns out to be a flat angle check that ignores
 * height, pitch and distance. The remaining tests examine the generated fan vertex by vertex and
 * make sure that colouring one cone leaves another alone.
 */
#include <cmath>
#include <string>
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/stage/EnemySight.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// One row of the view table: the pose of the sight, its full opening in degrees, a point in world
// space and the expected answer. The opening is split evenly, so 60 allows 30 degrees to either
// side.
struct FovCase {
    const char* name;
    glm::vec3 sightPos;
    float sightYaw;   // degrees about +y; 0 looks along +z
    float sightPitch; // degrees about +x; positive looks down
    float angle;      // the full opening
    glm::vec3 point;
    bool inView;
};
// The printed name becomes the test's name suffix, so each row needs a unique one of letters,
// digits and underscores.
void PrintTo(const FovCase& c, std::ostream* os) { *os << c.name; }

class FovTable : public cstest::EngineTest, public ::testing::WithParamInterface<FovCase> {};

TEST_P(FovTable, IsInFov) {
    const FovCase& c = GetParam();
    auto* go = GameObject::Create("Sight");
    go->GetTransform()->SetPosition(c.sightPos);
    go->GetTransform()->SetEulerAngles({c.sightPitch, c.sightYaw, 0.0f});
    auto* sight = go->AddComponent<EnemySight>();
    sight->_angle = c.angle;
    // Deliberately shorter than most of the distances in the table: a point 1000 units ahead still
    // counts as seen, so the length affects the drawing, not the view.
    sight->_length = 3.0f;
    EXPECT_EQ(sight->IsInFov(c.point), c.inView);
}

const float kSin20 = std::sin(20.0f * 3.14159265f / 180.0f), kCos20 = std::cos(20.0f * 3.14159265f / 180.0f);
// For the row just outside a 30 degree half angle: stretching x to 0.5 * 5.02 = 2.51 against z =
// 4.33 gives about 30.1 degrees.
const float kSin30 = 0.5f, kCos30 = 0.8660254f;

// The offset rows share one geometry: from x 2 to a point 5 ahead at x 0 is atan(2 / 5), about
// 21.8 degrees, inside the half angle of 60 but outside that of 40. A point straight above
// flattens to a zero vector, has no direction and is not seen, while one both above and ahead is.
// The edge itself counts, as the 180 degree row shows.
INSTANTIATE_TEST_SUITE_P(
    Sight, FovTable,
    ::testing::Values(
        FovCase{"StraightAhead", {0, 0, 0}, 0, 0, 60, {0, 0, 2}, true},
        FovCase{"FarBeyondTheDrawnLength", {0, 0, 0}, 0, 0, 60, {0, 0, 1000}, true},
        FovCase{"InsideTheHalfAngle", {0, 0, 0}, 0, 0, 60, {kSin20 * 5, 0, kCos20 * 5}, true},
        FovCase{"JustOutsideTheHalfAngle", {0, 0, 0}, 0, 0, 60, {kSin30 * 5.02f, 0, kCos30 * 5}, false},
        FovCase{"OtherSideInside", {0, 0, 0}, 0, 0, 60, {-kSin20 * 5, 0, kCos20 * 5}, true},
        FovCase{"ZeroOpeningStillSeesTheExactForward", {0, 0, 0}, 0, 0, 0, {0, 0, 4}, true},
        FovCase{"EdgeOfAHalfTurnCounts", {0, 0, 0}, 0, 0, 180, {3, 0, 0}, true},
        FovCase{"Behind", {0, 0, 0}, 0, 0, 60, {0, 0, -5}, false},
        FovCase{"BehindAtAWideOpening", {0, 0, 0}, 0, 0, 170, {0.1f, 0, -5}, false},
        FovCase{"BesideAtRightAngles", {0, 0, 0}, 0, 0, 60, {5, 0, 0}, false},
        FovCase{"HeightIsIgnored", {0, 0, 0}, 0, 0, 60, {0, 50, 3}, true},
        FovCase{"StraightAboveHasNoDirection", {0, 0, 0}, 0, 0, 60, {0, 5, 0}, false},
        FovCase{"LookingDownStillLooksAhead", {0, 2, 0}, 0, 30, 60, {0, 0, 5}, true},
        FovCase{"TurnedToPlusX", {0, 0, 0}, 90, 0, 60, {5, 0, 0}, true},
        FovCase{"TurnedAwayFromPlusZ", {0, 0, 0}, 90, 0, 60, {0, 0, 5}, false},
        FovCase{"FacingTheClassSeesTheSeat", {0, 0, 7}, 180, 0, 40, {0, 0, 0}, true},
        FovCase{"FacingTheBoardMissesTheSeat", {0, 0, 7}, 0, 0, 40, {0, 0, 0}, false},
        FovCase{"OffsetSightWideEnough", {2, 0, 0}, 0, 0, 60, {0, 0, 5}, true},
        FovCase{"OffsetSightTooNarrow", {2, 0, 0}, 0, 0, 40, {0, 0, 5}, false}),
    ::testing::PrintToStringParamName());

class SightTest : public cstest::EngineTest {};

TEST_F(SightTest, CreateMeshIsAFanOnTheFloorFacingUp) {
    auto* sight = GameObject::Create("Sight")->AddComponent<EnemySight>();
    // Four triangles need the apex plus five rim points, six vertices in all. A 90 degree opening
    // puts the rim from -45 to +45 degrees in steps of 22.5, so vertex 3 lies straight ahead.
    sight->_triangleCount = 4;
    sight->_angle = 90.0f;
    sight->_length = 2.0f;
    MeshPtr mesh = sight->CreateMesh();
    ASSERT_EQ(mesh->vertices.size(), 6u);
    ASSERT_EQ(mesh->TriangleCount(), 4);
    EXPECT_EQ(mesh->vertices[0], glm::vec3(0.0f));
    // Both coordinates of a rim point at 45 degrees: 2 * sqrt(0.5), about 1.414.
    const float r = 2.0f * std::sqrt(0.5f);
    EXPECT_NEAR(mesh->vertices[1].x, -r, 1e-5f);
    EXPECT_NEAR(mesh->vertices[1].z, r, 1e-5f);
    EXPECT_NEAR(mesh->vertices[3].x, 0.0f, 1e-5f);
    EXPECT_NEAR(mesh->vertices[3].z, 2.0f, 1e-5f);
    EXPECT_NEAR(mesh->vertices[5].x, r, 1e-5f);
    for (size_t i = 1; i < mesh->vertices.size(); ++i) {
        EXPECT_EQ(mesh->vertices[i].y, 0.0f);
        EXPECT_NEAR(glm::length(mesh->vertices[i]), 2.0f, 1e-5f);
    }
    for (int t = 0; t < mesh->TriangleCount(); ++t) {
        EXPECT_EQ(mesh->triangles[static_cast<size_t>(t * 3)], 0);
        EXPECT_EQ(mesh->triangles[static_cast<size_t>(t * 3 + 1)], t + 1);
        EXPECT_EQ(mesh->triangles[static_cast<size_t>(t * 3 + 2)], t + 2);
        // The winding order sets the normal's direction. Swapping the two rim indices would turn
        // the face down and hide it from a camera above.
        EXPECT_NEAR(mesh->FaceNormal(t).y, 1.0f, 1e-5f) << "triangle " << t << " must face up to be seen from above";
    }
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
}

TEST_F(SightTest, TheConeStartsInItsFreeColourAndTurnsToTheCaughtOneAlone) {
    // Both cones are handed the same material on purpose, so colouring it directly would tint the
    // two together.
    auto shared = Material::Create({1, 1, 1, 0.5f});
    EnemySight* sights[2];
    // Taken by reference to the pointer, so the assignment at the end of the body fills the array.
    for (auto*& s : sights) {
        auto* go = GameObject::Create("Sight");
        auto* cone = GameObject::Create("Cone", go->GetTransform());
        MeshRenderer::Add(cone, Mesh::Fan(1.0f, 40.0f, 4), shared);
        s = go->AddComponent<EnemySight>();
    }
    Step();
    for (auto* s : sights) EXPECT_EQ(s->_renderer->material->color, s->_outFov);
    // The second cone must keep its free colour here, which holds only if each sight colours a
    // material of its own.
    sights[0]->SetColor(true);
    EXPECT_EQ(sights[0]->_renderer->material->color, sights[0]->_inFov);
    EXPECT_EQ(sights[1]->_renderer->material->color, sights[1]->_outFov) << "one cone's colour must not tint another";
    sights[0]->SetColor(false);
    EXPECT_EQ(sights[0]->_renderer->material->color, sights[0]->_outFov);
}

} // namespace
