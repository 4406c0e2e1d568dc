#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/RectTransform.h"
#include "utils/input/TouchEvent.h"
#include "utils/input/TouchInfo.h"

// A single-finger touch reader for the screen canvas. Each frame (while _canTap) it reads the
// first device touch, or the left mouse button when no finger is down, hit-tests the UI under
// it and turns it into start, move and end calls carrying the touch in screen pixels and in
// canvas units (origin at the canvas centre, scaled by height). Subclasses override the three
// notifications, which run inside this behaviour's Update.
//
// With the mouse, the frame of a press calls both start and move. A cancelled touch ends like a
// lifted one, so the reader never stays stuck in a touch the device has given up on.
class TouchBase : public engine::Behaviour {
public:
    // The screen canvas; its rect size gives the canvas units. Without one the screen's own
    // size is used (canvas units are then pixels).
    engine::Ref<engine::RectTransform> CanvasRect;
    engine::Ref<engine::GameObject> UI_Tap;
    engine::Ref<engine::GameObject> UI_TapStart;

    engine::RectTransform* PlayerActionGauge() const { return _playerActionGauge.Get(); }
    void SetPlayerActionGauge(engine::RectTransform* gauge) { _playerActionGauge = gauge; }

    // Input is read only while true.
    bool _canTap = true;
    int frameCounter = 0;
    float unScaledelapsedTime = 0.0f;

    bool _isDown = false;
    bool _isMove = false;
    bool _isUp = false;
    // The screen positions of the current touch have been set.
    bool _isInitTouch = false;

    // Canvas positions: where the touch began, the trailing start point, the previous and the
    // latest position.
    glm::vec3 startPos{0.0f};
    glm::vec3 startModPos{0.0f};
    glm::vec3 beforePos{0.0f};
    glm::vec3 lastPos{0.0f};
    // The same in screen pixels.
    glm::vec3 _screenStartPos{0.0f};
    glm::vec3 _screenStartModPos{0.0f};
    glm::vec3 _screenBeforePos{0.0f};
    glm::vec3 _screenLastPos{0.0f};

    bool _isUITouchStart = false;
    bool _isUITouching = false;
    bool isChaseTapPos = true;
    // Tether length of the trailing start points, as a fraction of the canvas (or screen) width.
    float TOUCH_CLAMP_MAG = 0.1f;
    float _tapCountStatePlay = 0.0f;
    // The UI elements found by the latest hit test, top-most first.
    std::vector<engine::RaycastResult> LastTouchRayCastResult;

    void Update() override;

    // ---- notifications for subclasses (empty here)
    virtual void OnTouchStart(TouchInfo e);
    virtual void OnTouchMove(TouchInfo e);
    virtual void OnTouchEnd(TouchInfo e);

    TouchInfo GetTouchInfo() const;
    // Screen pixels to canvas units: scaled by canvas height / screen height, origin moved to
    // the canvas centre; z kept.
    glm::vec3 screenPixelToCanvasUI(glm::vec3 InputPos) const;
    // Hit-tests the UI at the screen position into LastTouchRayCastResult.
    void UpdateLaycastCheck(glm::vec3 pos);

    void InputStart(const TouchEvent& ev);
    void InputMove(const TouchEvent& ev);
    void InputEnd(const TouchEvent& ev);
    // Sets the screen positions once per touch.
    void InitTouch(const TouchEvent& ev);
    // Pulls the trailing start points to within the tether of the latest positions.
    void modifyStartPos();
    // Reads this frame's input and makes the start, move and end calls.
    void touchEventHandler(float dt);

    static glm::vec3 v3(float x, float y, float z) { return {x, y, z}; }
    void TouchUIActive(bool) {}
    void init() {}

private:
    // Canvas width and height in canvas units.
    glm::vec2 CanvasSize() const;

    engine::Ref<engine::RectTransform> _playerActionGauge;
};
