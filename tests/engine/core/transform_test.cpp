#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TransformTest : public cstest::EngineTest {};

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
    c->SetPosition({10, 5, 0});
    ExpectNear(c->LocalPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    auto* p = GameObject::Create("p")->GetTransform();
    p->SetLocalPosition({1, 2, 3});
    p->SetLocalEulerAngles({0, 0, 90});
    auto* a = GameObject::Create("a")->GetTransform();
    a->SetLocalPosition({5, 0, 0});
    a->SetParent(p, true);
    ExpectNear(a->Position(), {5, 0, 0});
    ExpectNear(a->EulerAngles(), {0, 0, 0}, 1e-3f);
    auto* b = GameObject::Create("b")->GetTransform();
    b->SetLocalPosition({5, 0, 0});
    b->SetParent(p, false);
    ExpectNear(b->LocalPosition(), {5, 0, 0});
    ExpectNear(b->Position(), {1, 7, 3});
    EXPECT_FALSE(p->SetParent(b)) << "no cycles";
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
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
    EXPECT_EQ(root->Find("b"), nullptr);
    EXPECT_EQ(root->FindDeep("b"), b);
    EXPECT_EQ(root->Find("a/x"), nullptr);
    b->SetParent(root);
    EXPECT_EQ(root->GetChild(1), b);
    b->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), b);
}

} // namespace
