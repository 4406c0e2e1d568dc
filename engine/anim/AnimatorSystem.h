#pragma once
#include "engine/core/FrameSystem.h"

namespace engine {

// Advances every active, enabled Animator after the frame's routines (scaled time, or real
// time for UpdateMode::UnscaledTime).
class AnimatorSystem : public FrameSystem {
public:
    const char* SystemName() const override { return "Animator"; }
    void PostRoutines(float dt, float unscaledDt) override;
    void Reset() override;
};

} // namespace engine
