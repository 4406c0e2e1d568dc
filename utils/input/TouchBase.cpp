/*
 * Polls one pointer a frame and turns it into start, move and end notifications. Update calls
 * touchEventHandler, which picks finger or mouse, converts the position to canvas units, hit-tests
 * the UI and then calls InputStart, InputMove or InputEnd. Those shift the stored positions first
 * and notify second, since the snapshot from GetTouchInfo is built from these fields. The hit test
 * has to come before them too, because the snapshot counts its results.
 */
#include "utils/input/TouchBase.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "utils/util/Util.h"

namespace {

// v shortened to maxLength when longer.
glm::vec3 ClampLength(glm::vec3 v, float maxLength) {
    // The direction is kept and only the length is cut: (30, 40, 0) has length 50, so with
    // maxLength 10 it is scaled by 0.2 to (6, 8, 0). The test against zero keeps a zero vector out
    // of the division.
    const float len = glm::length(v);
    if (len > maxLength && len > 0.0f) return v * (maxLength / len);
    return v;
}

} // namespace

void TouchBase::Update() {
    // While this is false the frame counter and the elapsed time stand still as well.
    if (!_canTap) return;
    touchEventHandler(engine::Time::DeltaTime());
    ++frameCounter;
    unScaledelapsedTime += engine::Time::UnscaledDeltaTime();
}

void TouchBase::OnTouchStart(TouchInfo) {}
void TouchBase::OnTouchMove(TouchInfo) {}
void TouchBase::OnTouchEnd(TouchInfo) {}

glm::vec2 TouchBase::CanvasSize() const {
    if (engine::RectTransform* rt = CanvasRect.Get()) {
        // A canvas root follows the screen size only when refreshed; make sure it is current.
        if (auto* canvas = rt->GetGameObject()->GetComponent<engine::Canvas>()) canvas->Refresh();
        return rt->Rect().Size();
    }
    return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

glm::vec3 TouchBase::screenPixelToCanvasUI(glm::vec3 InputPos) const {
    const glm::vec2 canvas = CanvasSize();
    const int screenHeight = engine::Screen::Height();
    // One factor serves both axes, so shapes are not stretched. With a 1280x720 screen and a
    // 1920x1080 canvas it is 1.5, and pixel (640, 360) becomes (960 - 960, 540 - 540), the canvas
    // centre. A screen height of zero gives factor 1 instead of a division by zero.
    const float s = screenHeight > 0 ? canvas.y / static_cast<float>(screenHeight) : 1.0f;
    return {InputPos.x * s - canvas.x * 0.5f, InputPos.y * s - canvas.y * 0.5f, InputPos.z};
}

void TouchBase::UpdateLaycastCheck(glm::vec3 pos) { LastTouchRayCastResult = Util::RaycastUI({pos.x, pos.y}); }

TouchInfo TouchBase::GetTouchInfo() const {
    TouchInfo e;
    e.CanvasStartPos = startPos;
    e.CanvasStartModPos = startModPos;
    e.CanvasBeforePos = beforePos;
    e.CanvasLastPos = lastPos;
    // The same product that modifyStartPos clamps with, so listeners see the tether in force: 0.1
    // of a 1920 wide canvas is 192.
    e.CanvasModLength = TOUCH_CLAMP_MAG * CanvasSize().x;
    e.ScreenStartPos = _screenStartPos;
    e.ScreenStartModPos = _screenStartModPos;
    e.ScreenBeforePos = _screenBeforePos;
    e.ScreenLastPos = _screenLastPos;
    e.ScreenModLength = TOUCH_CLAMP_MAG * static_cast<float>(engine::Screen::Width());
    e.TouchUICount = static_cast<int>(LastTouchRayCastResult.size());
    e.isTouchUI = e.TouchUICount > 0;
    return e;
}

void TouchBase::InitTouch(const TouchEvent& ev) {
    // Both start and move come through here; the first call of a touch sets the points and later
    // ones must leave the start alone. InputEnd clears the flag for the next touch.
    if (_isInitTouch) return;
    _screenStartPos = _screenStartModPos = _screenBeforePos = _screenLastPos = ev.screenPos;
    _isInitTouch = true;
}

void TouchBase::InputStart(const TouchEvent& ev) {
    InitTouch(ev);
    startPos = startModPos = beforePos = lastPos = ev.canvasPos;
    OnTouchStart(GetTouchInfo());
}

void TouchBase::InputMove(const TouchEvent& ev) {
    InitTouch(ev);
    // The old latest position has to be saved before it is overwritten, or before and last would
    // always be equal and the frame's movement lost.
    _screenBeforePos = _screenLastPos;
    _screenLastPos = ev.screenPos;
    beforePos = lastPos;
    lastPos = ev.canvasPos;
    // Needs the new latest positions, and must precede the notification so that the snapshot
    // carries the moved start points.
    modifyStartPos();
    OnTouchMove(GetTouchInfo());
}

void TouchBase::InputEnd(const TouchEvent& ev) {
    // The positions advance as in a move, but the trailing start points keep what the last move
    // gave them.
    _screenBeforePos = _screenLastPos;
    _screenLastPos = ev.screenPos;
    beforePos = lastPos;
    lastPos = ev.canvasPos;
    OnTouchEnd(GetTouchInfo());
    // Reset after the notification, so an OnTouchEnd override still sees the flags of the touch
    // that is ending.
    _isUITouchStart = false;
    _isUITouching = false;
    _isInitTouch = false;
}

void TouchBase::modifyStartPos() {
    // Within the tether the whole difference is subtracted and the point stays put. Beyond it the
    // point is dragged along: with tether 192, a start at x 0 and a finger at x 300, the
    // difference is cut to 192 and the start moves to 108.
    startModPos = lastPos - ClampLength(lastPos - startModPos, TOUCH_CLAMP_MAG * CanvasSize().x);
    _screenStartModPos = _screenLastPos - ClampLength(_screenLastPos - _screenStartModPos,
                                                      TOUCH_CLAMP_MAG * static_cast<float>(engine::Screen::Width()));
}

void TouchBase::touchEventHandler(float dt) {
    TouchEvent ev;
    ev.dt = dt;
    if (engine::Input::TouchCount() == 0) {
        const glm::vec2 mouse = engine::Input::MousePosition();
        ev.screenPos = {mouse.x, mouse.y, 0.0f};
        ev.canvasPos = screenPixelToCanvasUI(ev.screenPos);
        _isDown = engine::Input::GetMouseButtonDown(0);
        _isMove = engine::Input::GetMouseButton(0);
        _isUp = engine::Input::GetMouseButtonUp(0);
        // With the button idle no hit test is made, so LastTouchRayCastResult keeps the result of
        // the last active frame.
        if (_isDown || _isMove || _isUp) {
            UpdateLaycastCheck(ev.screenPos);
            // Start, move, end is the order needed when several flags are set in one frame: a
            // press and release within a frame still begins before it ends.
            if (_isDown) InputStart(ev);
            if (_isMove) InputMove(ev);
        }
        if (_isUp) InputEnd(ev);
        return;
    }

    const engine::Touch touch = engine::Input::GetTouch(0);
    ev.screenPos = {touch.position.x, touch.position.y, 0.0f};
    ev.canvasPos = screenPixelToCanvasUI(ev.screenPos);
    switch (touch.phase) {
    case engine::TouchPhase::Began:
        UpdateLaycastCheck(ev.screenPos);
        InputStart(ev);
        break;
    case engine::TouchPhase::Moved:
        UpdateLaycastCheck(ev.screenPos);
        InputMove(ev);
        break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
        UpdateLaycastCheck(ev.screenPos);
        InputEnd(ev);
        break;
    // A resting finger makes no call and no new hit test, unlike a held mouse button, which calls
    // move every frame.
    case engine::TouchPhase::Stationary:
        break;
    }
}
