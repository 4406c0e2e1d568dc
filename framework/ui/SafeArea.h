#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/Screen.h"

namespace engine { class RectTransform; }

// Keeps a UI panel inside the device's safe area (clear of notches and rounded corners). Put
// it on the panel and set canvasRT to the screen canvas's rect; from its first frame on, the
// panel is re-fitted whenever the safe area changes. The panel is anchored at the bottom
// centre of its parent, which should cover the canvas.
class SafeArea : public engine::Behaviour {
public:
    // The last SafeArea created; absent once it is destroyed.
    static inline engine::Ref<SafeArea> Inst;

    // The screen canvas's rect (its Canvas is refreshed first when it has one). When unset,
    // the root canvas of the panel serves.
    engine::Ref<engine::RectTransform> canvasRT;

    // The panel's size in canvas units.
    glm::vec2 GetSafeAreaSize() const;
    // Re-fits the panel when the safe area differs from the one last fitted.
    void UpdateSafeArea();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::RectTransform* CanvasRect() const;

    engine::Ref<engine::RectTransform> _panel;
    engine::ScreenRect _lastSafeArea{0.0f, 0.0f, 0.0f, 0.0f};
    bool _fitted = false;
};
