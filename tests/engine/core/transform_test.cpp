/*
 * Checks how Transform turns local placement into world placement and back, through parenting,
 * cached matrices, Euler angles and child look-up. Expected positions are worked out by hand,
 * except in the matrix test, which multiplies the local matrices up the parent chain and compares.
 * Each test builds its own small hierarchy from GameObject::Create.
 */
#include <functional>
#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TransformTest : public cstest::EngineTest {};

// The tolerance holds for each component by itself, not for the distance between the points.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps))) << a.x << "," << a.y << "," << a.z << " vs " << b.x << ","
                                                        << b.y << "," << b.z;
}

TEST_F(TransformTest, WorldPlacementComposesParents) {
    auto* p = GameObject::Create("p")->GetTransform();
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalEulerAngles({0, 90, 0});
    p->SetLocalScale({2, 2, 2});
    auto* c = GameObject::Create("c", p)->GetTransform();
    c->SetLocalPosition({0, 0, 1});
    // +z rotated 90 degrees about y is +x; scaled by 2.
    ExpectNear(c->Position(), {12, 0, 0});
    ExpectNear(c->LossyScale(), {2, 2, 2});
    // The world offset from p is (0, 5, 0). The turn about y leaves it alone and the scale of 2
    // halves it, giving 2.5 locally.
    c->SetPosition({10, 5, 0});
    ExpectNear(c->LocalPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    auto* p = GameObject::Create("p")->GetTransform();
    p->SetLocalPosition({1, 2, 3});
    p->SetLocalEulerAngles({0, 0, 90});
    auto* a = GameObject::Create("a")->GetTransform();
    a->SetLocalPosition({5, 0, 0});
    // With true the world placement stays, so the local one must absorb p's offset and its turn of
    // 90 degrees.
    a->SetParent(p, true);
    ExpectNear(a->Position(), {5, 0, 0});
    ExpectNear(a->EulerAngles(), {0, 0, 0}, 1e-3f);
    auto* b = GameObject::Create("b")->GetTransform();
    b->SetLocalPosition({5, 0, 0});
    b->SetParent(p, false);
    ExpectNear(b->LocalPosition(), {5, 0, 0});
    // The kept local (5, 0, 0) turned 90 degrees about z is (0, 5, 0); adding p's (1, 2, 3) gives
    // (1, 7, 3).
    ExpectNear(b->Position(), {1, 7, 3});
    // b is already under p, so this would close a loop in the parent chain, and walks up to the
    // root would not end.
    EXPECT_FALSE(p->SetParent(b)) << "no cycles";
}

// The world matrix is kept between reads; every change above or at a node must show in it.
TEST_F(TransformTest, WorldMatrixFollowsEveryChangeAboveIt) {
    auto* root = GameObject::Create("root")->GetTransform();
    auto* mid = GameObject::Create("mid", root)->GetTransform();
    auto* leaf = GameObject::Create("leaf", mid)->GetTransform();
    auto* other = GameObject::Create("other")->GetTransform();
    other->SetLocalPosition({0, 0, 7});
    leaf->SetLocalPosition({1, 0, 0});
    // Multiplies each parent on the left up to the root, reading only local matrices, so a stale
    // world matrix cannot leak into the expected value.
    auto fromScratch = [](const Transform* t) {
        glm::mat4 m(1.0f);
        for (; t; t = t->Parent()) m = t->LocalMatrix() * m;
        return m;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on one another and their order matters: "other moved" only reaches the
    // leaf while the leaf hangs under other.
    const Change changes[] = {
        {"root moved", [&] { root->SetLocalPosition({3, 0, 0}); }},
        {"mid turned", [&] { mid->SetLocalEulerAngles({0, 90, 0}); }},
        {"root scaled", [&] { root->SetLocalScale({2, 1, 1}); }},
        {"leaf moved", [&] { leaf->SetLocalPosition({0, 4, 0}); }},
        {"leaf under other, local kept", [&] { leaf->SetParent(other, false); }},
        {"other moved", [&] { other->SetLocalPosition({0, 9, 0}); }},
        {"leaf back under mid, world kept", [&] { leaf->SetParent(mid, true); }},
        {"mid moved after the leaf was read", [&] { mid->SetPosition({-1, -1, -1}); }},
        {"leaf to the root of the scene", [&] { leaf->SetParent(nullptr, false); }},
    };
    for (const Change& c : changes) {
        (void)leaf->LocalToWorldMatrix(); // read first, so a kept matrix would be stale
        c.apply();
        const glm::mat4 got = leaf->LocalToWorldMatrix(), want = fromScratch(leaf);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(glm::all(glm::epsilonEqual(got[i], want[i], 1e-4f))) << c.what << ", column " << i;
        ExpectNear(leaf->Position(), glm::vec3(want[3]));
    }
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    // 270 and 300 must come back as they are, not as -90 and -60. The x angles stay well away from
    // 90, where Euler angles stop being unique.
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 300)}) {
        auto q = Transform::EulerToQuat(e);
        ExpectNear(Transform::QuatToEuler(q), e, 1e-2f);
    }
}

TEST_F(TransformTest, FindByNameAndPath) {
    auto* root = GameObject::Create("root")->GetTransform();
    auto* a = GameObject::Create("a", root)->GetTransform();
    auto* b = GameObject::Create("b", a)->GetTransform();
    EXPECT_EQ(root->Find("a"), a);
    EXPECT_EQ(root->Find("a/b"), b);
    // Find follows a path from the direct children, so a grandchild needs "a/b"; FindDeep searches
    // the levels below as well.
    EXPECT_EQ(root->Find("b"), nullptr);
    EXPECT_EQ(root->FindDeep("b"), b);
    EXPECT_EQ(root->Find("a/x"), nullptr);
    b->SetParent(root);
    // A new child goes after the existing ones, so b lands behind a until it is moved to the
    // front.
    EXPECT_EQ(root->GetChild(1), b);
    b->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), b);
}

} // namespace
