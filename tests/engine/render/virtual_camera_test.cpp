/*
 * Checks how a CameraBrain picks among virtual cameras and moves the real Camera to match the
 * chosen one. The fixture puts Camera and brain on one object, and each test creates virtual
 * cameras, advances frames, then reads the camera's position, field of view or direction. Changes
 * to priority or enabled state show up only after a step, so each is followed by one before
 * anything is checked.
 */
#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VirtualCamera.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class VirtualCameraTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RenderSystem::Install();
        auto* go = GameObject::Create("Main Camera");
        cam = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
        // With a blend of one second, the seconds stepped in a test are also the fraction of the
        // blend covered.
        brain->blendTime = 1.0f;
    }
    VirtualCamera* MakeVirtual(glm::vec3 pos, int priority, float fov = 60.0f) {
        auto* go = GameObject::Create("Virtual");
        go->GetTransform()->SetPosition(pos);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->fieldOfView = fov;
        return v;
    }
    glm::vec3 CamPos() const { return cam->GetTransform()->Position(); }

    Camera* cam = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraTest, TheFirstLiveCameraIsACut) {
    MakeVirtual({0, 0, 0}, 10);
    auto* high = MakeVirtual({10, 0, 0}, 20, 40.0f);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(CamPos(), glm::vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);
}

TEST_F(VirtualCameraTest, PriorityChangeBlendsWithEaseInOut) {
    auto* a = MakeVirtual({0, 0, 0}, 10, 30.0f);
    MakeVirtual({10, 0, 0}, 20, 70.0f);
    Step();
    // Raising a from 10 to 30 puts it above the other's 20, so the camera travels back from x = 10
    // to x = 0 and progress is measured down from 10.
    a->priority = 30;
    StepSeconds(0.25);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    EXPECT_TRUE(brain->IsBlending());
    // Eased: a quarter of the time covers less than a quarter of the way.
    EXPECT_GT(CamPos().x, 10.0f - 2.5f);
    StepSeconds(0.25);
    EXPECT_NEAR(CamPos().x, 5.0f, 1e-3f) << "half the time is half the way";
    // Halfway between the two fields of view: (70 + 30) / 2 = 50.
    EXPECT_NEAR(cam->fieldOfView, 50.0f, 1e-3f);
    StepSeconds(0.55); // a frame's slack for the summed frame times
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(CamPos().x, 0.0f, 1e-4f);
}

TEST_F(VirtualCameraTest, TurningTheLiveOneOffHandsOverToTheNext) {
    struct Case {
        const char* how;
        void (*off)(VirtualCamera*);
    };
    const Case cases[] = {{"disabled", [](VirtualCamera* v) { v->SetEnabled(false); }},
                          {"object deactivated", [](VirtualCamera* v) { v->GetGameObject()->SetActive(false); }}};
    for (const auto& c : cases) {
        auto* low = MakeVirtual({-5, 0, 0}, 1);
        auto* high = MakeVirtual({5, 0, 0}, 50);
        // A zero blend time makes the handover complete within one step, so the position can be
        // compared exactly.
        brain->blendTime = 0.0f;
        Step();
        ASSERT_EQ(brain->ActiveVirtualCamera(), high) << c.how;
        c.off(high);
        Step();
        EXPECT_EQ(brain->ActiveVirtualCamera(), low) << c.how;
        EXPECT_EQ(CamPos(), glm::vec3(-5, 0, 0)) << c.how;
        // Both cameras go before the next case, or its pair would compete with leftovers of the
        // same priorities.
        Object::Destroy(low->GetGameObject());
        Object::Destroy(high->GetGameObject());
        Step();
    }
}

TEST_F(VirtualCameraTest, EqualPrioritiesGoToTheOneEnabledLast) {
    auto* a = MakeVirtual({1, 0, 0}, 10);
    auto* b = MakeVirtual({2, 0, 0}, 10);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    // Switching a off and on again makes it the latest enabled, though b was created later.
    a->SetEnabled(false);
    a->SetEnabled(true);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
}

TEST_F(VirtualCameraTest, FollowAndLookAtTrackTheirTargets) {
    auto* target = GameObject::Create("Target")->GetTransform();
    target->SetPosition({3, 0, 8});
    auto* v = MakeVirtual({0, 0, 0}, 10);
    v->follow = target;
    v->followOffset = {0, 2, -6};
    v->lookAt = target;
    Step();
    // Target plus offset: (3, 0, 8) + (0, 2, -6) = (3, 2, 2).
    EXPECT_EQ(CamPos(), glm::vec3(3, 2, 2));
    glm::vec3 fwd = cam->GetTransform()->Forward();
    // Direction from camera to target: (3, 0, 8) - (3, 2, 2) = (0, -2, 6), normalised because
    // Forward is a unit vector.
    glm::vec3 expected = glm::normalize(glm::vec3(0, -2, 6));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(fwd, expected, 1e-4f)));
    // The target shows at the screen centre.
    glm::vec3 s = cam->WorldToScreenPoint(target->Position());
    EXPECT_NEAR(s.x, 540.0f, 0.01f);
    EXPECT_NEAR(s.y, 960.0f, 0.01f);

    target->SetPosition({-3, 0, 8});
    Step();
    EXPECT_EQ(CamPos(), glm::vec3(-3, 2, 2));
}

TEST_F(VirtualCameraTest, ScaledTimeFreezesTheBlendUnlessIgnored) {
    auto* a = MakeVirtual({0, 0, 0}, 10);
    MakeVirtual({10, 0, 0}, 20);
    Step();
    Time::SetTimeScale(0.0f);
    a->priority = 30;
    StepSeconds(0.5);
    // At time scale zero the blend has started but gains no time, so the camera stays at its
    // starting x = 10.
    EXPECT_NEAR(CamPos().x, 10.0f, 1e-4f);
    brain->ignoreTimeScale = true;
    StepSeconds(0.5);
    EXPECT_LT(CamPos().x, 10.0f);
}

} // namespace
