#pragma once
#include "engine/core/FrameSystem.h"

namespace engine {

// Steps the 2D world at every fixed step. 3D queries (Physics) need no stepping; the system
// resets their settings with everything else.
class PhysicsSystem : public FrameSystem {
public:
    const char* SystemName() const override { return "Physics"; }
    void FixedStep(float fixedDt) override;
    void Reset() override;
};

} // namespace engine
