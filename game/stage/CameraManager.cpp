/*
 * Leaves one virtual camera enabled after a switch and records its index, so that a later
 * ChangeCameraFocus aims that same camera. A focus set earlier stays with the camera it was given
 * to.
 */
#include "game/stage/CameraManager.h"

#include <string>
#include "engine/core/Debug.h"
#include "engine/render/VirtualCamera.h"

void CameraManager::SwitchCamera(CameraType type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(_virtualCameras.size()) || !_virtualCameras[static_cast<size_t>(index)]) {
        engine::Debug::LogError("CameraManager: there is no virtual camera " + std::to_string(index));
        return;
    }
    // Off first, so the one turned on is the last enabled and wins any tie.
    for (size_t i = 0; i < _virtualCameras.size(); ++i)
        if (auto* v = _virtualCameras[i].Get(); v && static_cast<int>(i) != index) v->SetEnabled(false);
    _virtualCameras[static_cast<size_t>(index)]->SetEnabled(true);
    _currentCameraIndex = index;
}

void CameraManager::ChangeCameraFocus(engine::Transform* target) {
    // The index is checked here too, because it starts at 0 even when the list is empty.
    if (_currentCameraIndex < 0 || _currentCameraIndex >= static_cast<int>(_virtualCameras.size())) return;
    if (auto* v = _virtualCameras[static_cast<size_t>(_currentCameraIndex)].Get()) v->lookAt = target;
}
