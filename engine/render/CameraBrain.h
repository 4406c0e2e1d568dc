#pragma once
#include "engine/core/InstanceList.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

// Sits on the real camera's object and places it (position, rotation and, with a Camera on the
// object, field of view) where the live virtual camera says, every frame after LateUpdate.
// When the live one changes, it blends from wherever the camera is over blendTime seconds
// with an ease in and out; with nothing live it leaves the camera alone.
class CameraBrain : public Behaviour, public InstanceList<CameraBrain> {
public:
    float blendTime = 1.0f; // 0: cut
    bool ignoreTimeScale = false;

    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }
    // Applies this frame's placement; the render system calls it once per frame.
    void ManualUpdate(float dt, float unscaledDt);

private:
    VirtualCamera::State Current() const;
    void Apply(const VirtualCamera::State& s);

    Ref<VirtualCamera> _live;
    bool _hadLive = false;
    bool _blending = false;
    float _blendElapsed = 0.0f;
    VirtualCamera::State _blendFrom;
};

} // namespace engine
