#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/shell/TQBehaviour.h"
#include "game/stage/CameraType.h"

#include "engine/render/Camera.h"

namespace engine { class VirtualCamera; }

// The scene's cameras: the real ones and the virtual cameras the main camera's brain follows,
// one per CameraType.
class CameraManager : public TQBehaviour {
public:
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Camera> _uiCamera; // may be absent: the UI draws as overlays
    std::vector<engine::Ref<engine::VirtualCamera>> _virtualCameras; // indexed by CameraType
    int _currentCameraIndex = 0;
    engine::Ref<engine::Component> _runCameraBody;
    engine::Ref<engine::Component> _runCameraComposer;
    float _rotSpeed = 1.0f;

    engine::Camera* MainCamera() const { return _mainCamera.Get(); }
    engine::Camera* UICamera() const { return _uiCamera.Get(); }

    // Turns on the virtual camera of `type` and every other off. An unknown type is refused
    // with an error line and changes nothing.
    void SwitchCamera(CameraType type);
    // The current virtual camera keeps looking at target.
    void ChangeCameraFocus(engine::Transform* target);
};
