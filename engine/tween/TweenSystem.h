#pragma once
#include "engine/core/FrameSystem.h"

namespace engine {

// Advances every tween once per frame, after routines and before LateUpdate (so LateUpdate
// sees this frame's tweened values). Install it once at start-up: TweenSystem::Install().
class TweenSystem : public FrameSystem {
public:
    const char* SystemName() const override { return "Tweens"; }
    void PostRoutines(float dt, float unscaledDt) override;
    // Kills every tween without firing any callback.
    void Reset() override;

    // Adds the system to the world unless it is there already; returns it.
    static TweenSystem* Install();
};

} // namespace engine
