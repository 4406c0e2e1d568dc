#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "content/capsule/CapsuleMachine.h"
#include "engine/EngineSystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/capsule/GachaPon.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The "Capsule" debug scene under real physics: the capsules must tumble inside the globe, reach
// the outlet, and come out one per press of TURN until the machine is empty.
class CapsuleSceneTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallEngineSystems();
        // Nothing here looks at pixels, and building the geometry is most of a frame.
        RenderSystem::SetBuildWithoutBackend(false);
        content::RegisterCapsuleScene();
        SceneManager::LoadScene("Capsule");
        Step(2);
        machine = World::FindObjectOfType<GachaPon>();
        ASSERT_NE(machine, nullptr);
        turn = GameObject::Find("Turn")->GetComponent<Button>();
        ASSERT_NE(turn, nullptr);
    }

    // Distance of every capsule from the drum's centre, in machine units.
    std::vector<float> Radii() const {
        std::vector<float> out;
        for (auto& pon : machine->PonList)
            if (pon && pon->GetGameObject()->ActiveSelf())
                out.push_back(glm::length(glm::vec2(pon->GetTransform()->LocalPosition())));
        return out;
    }

    GachaPon* machine = nullptr;
    Button* turn = nullptr;
};

TEST_F(CapsuleSceneTest, CapsulesTumbleInsideTheGlobeAndReachTheOutlet) {
    ASSERT_EQ(machine->PonList.size(), static_cast<size_t>(content::capsule::kPonCount));
    bool reachedOutlet = false;
    float lowest = 0.0f, highest = -1e9f;
    for (int frame = 0; frame < 420; ++frame) {
        Step();
        reachedOutlet = reachedOutlet || machine->TouchCount() > 0;
        for (float r : Radii()) ASSERT_LT(r, content::capsule::kDrumRadius) << "a capsule left the globe at " << frame;
        for (auto& pon : machine->PonList) {
            float y = pon->GetTransform()->LocalPosition().y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
    }
    EXPECT_TRUE(reachedOutlet);
    // They fall to the bottom and the ribs carry some of them well up again.
    EXPECT_LT(lowest, -(content::capsule::kDrumRadius - 2.0f * content::capsule::kPonRadius));
    EXPECT_GT(highest, 0.0f);
}

TEST_F(CapsuleSceneTest, TurnEmptiesTheMachineOneCapsuleAtATime) {
    Step(120);
    Text* status = GameObject::Find("Status")->GetComponent<Text>();
    for (int i = 0; i < content::capsule::kPonCount; ++i) {
        turn->onClick.Invoke();
        StepSeconds(0.5);
    }
    StepSeconds(2.0);
    EXPECT_TRUE(Radii().empty());
    EXPECT_EQ(status->GetText(), "0 inside  /  10 opened");
    turn->onClick.Invoke();
    EXPECT_FALSE(machine->Emit());
    EXPECT_EQ(status->GetText(), "The machine is empty");
}

} // namespace
