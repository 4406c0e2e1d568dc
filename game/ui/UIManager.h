#pragma once
#include <glm/glm.hpp>
#include "engine/core/Ref.h"
#include "game/ui/UIList.h"
#include "game/ui/UIManagerBase.h"

namespace engine {
class Camera;
class RectTransform;
}

// The main scene's screen registry. The layout gives it the canvas, the camera drawing the
// screens, the parent for created screens and one template per screen.
class UIManager : public UIManagerBase<UIList> {
public:
    static inline UIManager* Inst = nullptr;

    struct Parts {
        engine::GameObject* UICanvas = nullptr;
        engine::Camera* UICamera = nullptr;
        engine::GameObject* UIStage = nullptr;
        engine::GameObject* UIResult = nullptr;
        engine::GameObject* UITitle = nullptr;
        engine::GameObject* UIGaming = nullptr;
        engine::GameObject* UISettings = nullptr;
        engine::GameObject* UIUnlockSkin = nullptr;
        engine::GameObject* UIReward = nullptr;
        engine::GameObject* UIGarden = nullptr;
        engine::GameObject* UIShop = nullptr;
    };
    // Before the registry wakes (the layout's build).
    void SetParts(const Parts& parts) { _parts = parts; }

    engine::GameObject* UICanvas() const { return _canvas.Get(); }
    engine::Camera* UICamera() const { return _camera.Get(); }
    bool isInitialized() const { return _isInitialized; }

    // A screen point (pixels, bottom-left origin) as a local point of the rect; the rect's
    // origin when its plane is seen edge-on.
    glm::vec2 ScreenToCanvasPos(const engine::RectTransform* parentRTF, glm::vec2 screenPos) const;
    // The same point in world space on the rect's plane (x and y).
    glm::vec2 ScreenToCanvasWorldPos(const engine::RectTransform* parentRTF, glm::vec2 screenPos) const;
    void SetTutorial() {}

    // Fills the tables from the layout's parts.
    void Awake() override;
    void OnDestroy() override;

    static void ResetStatics() { Inst = nullptr; }

private:
    Parts _parts;
    engine::Ref<engine::GameObject> _canvas;
    engine::Ref<engine::Camera> _camera;
    bool _isInitialized = false;
};
