#pragma once
#include "engine/core/FrameSystem.h"

namespace engine {

// Advances the audio backend by each frame's real duration (after LateUpdate, so sounds
// started this frame have played one frame's worth) and frees finished one-shot voices.
class AudioSystem : public FrameSystem {
public:
    const char* SystemName() const override { return "Audio"; }
    void PostLateUpdate(float dt, float unscaledDt) override;
    void Reset() override;
};

} // namespace engine
