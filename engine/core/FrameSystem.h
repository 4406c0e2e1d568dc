#pragma once
#include <string>

namespace engine {

// An engine subsystem the world steps each frame (UI events, tweens, animators, particles,
// audio, physics, drawing). Hooks run at fixed points of World::Frame; see World.h.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual const char* SystemName() const = 0;
    virtual void FixedStep(float fixedDt) {}   // after FixedUpdate and fixed-step routines
    virtual void PreUpdate() {}                // after Start, before Update (pointer events)
    virtual void PostRoutines(float dt, float unscaledDt) {} // after routines, before LateUpdate
    virtual void PostLateUpdate(float dt, float unscaledDt) {} // after LateUpdate
    virtual void Render() {}                   // drawing; before end-of-frame routines
    virtual void EndFrame() {}                 // after end-of-frame routines, before destroys
    // Drop all state (between tests, and when the world is reset).
    virtual void Reset() {}
};

} // namespace engine
