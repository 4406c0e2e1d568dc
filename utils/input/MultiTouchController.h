#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/ui/RaycastResult.h"
#include "utils/time/DateTime.h"
#include "utils/util/MulticastEvent.h"

namespace engine {
class UiEventSystem;
}

namespace Vantor::VTUL::Utils {

// Turns the device's touches into tracked touches, one record per finger, and recognises tap,
// long tap, swipe (while moving) and flick (on release) on each, with directions. A touch that
// begins on a UI element is left to the UI and never tracked. Without device touches the left
// mouse button stands for finger -1, and the wheel is reported.
//
// Everything runs inside this behaviour's Update, in the order the touches are reported;
// handlers are called synchronously from there.
class MultiTouchController : public engine::Behaviour {
    static inline MultiTouchController* _inst = nullptr;

public:
    class TouchInfo;

    // A notification about a tracked touch (the engine's touch report; empty for the mouse).
    using OnTouchEvent = MulticastEvent<TouchInfo&, const engine::Touch&>;
    // A gesture handler: true consumes the gesture and ends the touch at once.
    using OnInputEvent = std::function<bool(TouchInfo&, const engine::Touch&)>;
    using OnWheelEvent = std::function<void(float axis)>;

    // The live controller (set on creation, cleared when it is destroyed), or nullptr.
    static inline MultiTouchController* const& Inst = _inst;

    // New touches are accepted only while true; tracked ones run to their end regardless.
    bool CanInput = true;
    // Hold time, in seconds, after which a long tap fires.
    float LongTapTime = 0.5f;
    // Swipe and flick distance threshold, as a fraction of the mean screen dimension.
    float SwipeAndFlickRatio = 0.05f;

    OnTouchEvent OnTouchBegan;
    OnTouchEvent OnTouchMove;
    OnTouchEvent OnTouchFinaly;
    OnWheelEvent OnWheelUpdate;

    bool _isDebugLogging = false;

    // Length of the follow points' tether, in pixels: a fraction of the screen width.
    static float FollowLength();
    static inline float _followLength = 0.3f;

    // The tracked touch of that finger, or nullptr.
    std::shared_ptr<TouchInfo> GetTouchInfo(int fingerID) const;
    // Ends every tracked touch as if lifted without a gesture; end notifications run.
    void Clean();

    // One touch report of the frame (see the Update pass in the .cpp).
    void TouchMain(const engine::Touch& touch, int fingerID, engine::TouchPhase phase, glm::vec2 pos);
    // Ends a tracked touch: its own end notification, then the controller's, then forgets it.
    void TouchFinaly(TouchInfo& info, const engine::Touch& touch);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Forgets Inst and restores the static defaults (between tests).
    static void ResetStatics();

private:
    // Runs a gesture handler when set; true when it consumed the gesture.
    static bool Consumed(const OnInputEvent& handler, TouchInfo& info, const engine::Touch& touch);
    void DebugLog(const char* gesture) const;
    // The direction handler of a swipe or flick, by the dominant axis of the whole movement.
    static const OnInputEvent& DirectionHandler(TouchInfo& info, bool flick, const char*& name);
    void UpdateMouse();

    std::map<int, std::shared_ptr<TouchInfo>> _touchList;
    engine::UiEventSystem* _eventSystem = nullptr;
    std::vector<engine::RaycastResult> _raycastResults;
};

// One tracked touch. Positions are screen pixels, origin bottom-left; measures use the screen
// size at the time they are read.
class MultiTouchController::TouchInfo {
public:
    TouchInfo(int fingerId, glm::vec2 pos);
    TouchInfo(const TouchInfo&) = delete;
    TouchInfo& operator=(const TouchInfo&) = delete;

    int FingerId;
    // Wall-clock moment tracking began; TouchingTime counts from it.
    TQUL::Utils::DateTime StartTime;
    glm::vec2 StartPos;
    glm::vec2 StartPosRatio;
    glm::vec2 LastPos;
    glm::vec2 PrevPos;
    // Free for the caller; the controller never touches it.
    std::vector<std::any> Args;

    // Per-touch notifications; the record subscribes its own Move and Finaly first.
    OnTouchEvent OnTouchMove;
    OnTouchEvent OnTouchFinaly;

    OnInputEvent OnTap, OnLongTap;
    OnInputEvent OnSwipe, OnSwipeLeft, OnSwipeRight, OnSwipeUp, OnSwipeDown;
    OnInputEvent OnFlick, OnFlickLeft, OnFlickRight, OnFlickUp, OnFlickDown;

    // Flags only rise while the touch lives; Touch falls when it ends.
    bool Swiped = false;
    bool LongTapped = false;
    bool Draging = false;
    bool Touch = true;

    glm::vec2 FollowStartPos() const { return _followStartPos; }
    glm::vec2 FollowStartPosX() const { return _followStartPos_X; }
    glm::vec2 FollowStartPosY() const { return _followStartPos_Y; }

    // Seconds of wall-clock time held so far: a finger held through a stalled frame or a
    // paused frame loop has still been held for that long.
    double TouchingTime() const;
    float TouchingDistance() const;
    float TouchingDistanceRatioX() const;
    float TouchingDistanceRatioY() const;
    float TouchingDistanceRatioAvgX() const;
    float TouchingDistanceRatioAvgY() const;
    float TouchingAxisX() const;
    float TouchingAxisY() const;
    // The whole movement, shortened to half the screen width when longer.
    glm::vec2 DragVector() const;
    // From the trailing follow point to the finger: the latest direction of the drag.
    glm::vec2 UpdatedDragVector() const;
    glm::vec2 UpdatedDragVectorX() const;
    glm::vec2 UpdatedDragVectorY() const;

private:
    friend class MultiTouchController;
    void Move(TouchInfo& info, const engine::Touch& touch);
    void Finaly(TouchInfo& info, const engine::Touch& touch);
    glm::vec2 Delta() const { return LastPos - StartPos; }

    glm::vec2 _followStartPos;
    glm::vec2 _followStartPos_X;
    glm::vec2 _followStartPos_Y;
};

} // namespace Vantor::VTUL::Utils
