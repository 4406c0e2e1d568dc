/*
 * Feeds each frame's touches, or the mouse when there are none, through TouchMain, which opens a
 * record when a finger goes down and afterwards updates it, notifies and tries the gestures. The
 * records live in a map keyed by finger id and shared by all steps. Every ending of a touch goes
 * through TouchFinaly, which notifies and then removes the record. Handlers run in the middle of
 * this and may end touches themselves, so the code looks records up again or checks their Touch
 * flag after calling out.
 */
#include "utils/input/MultiTouchController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include "engine/core/Debug.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "utils/debug/LogUtil.h"
#include "engine/core/Statics.h"

namespace Vantor::VTUL::Utils {
namespace {

float ScreenW() { return static_cast<float>(engine::Screen::Width()); }
float ScreenH() { return static_cast<float>(engine::Screen::Height()); }

} // namespace

// ---- TouchInfo

MultiTouchController::TouchInfo::TouchInfo(int fingerId, glm::vec2 pos)
    : FingerId(fingerId), StartTime(TQUL::Utils::DateTime::Now()), StartPos(pos),
      StartPosRatio(pos.x / ScreenW(), pos.y / ScreenH()), LastPos(pos), PrevPos(pos),
      _followStartPos(pos), _followStartPos_X(pos),
      _followStartPos_Y(pos) {
    // The lambdas capture this record's address, which is why copying is deleted: a copy's events
    // would still act on the original.
    OnTouchMove += [this](TouchInfo& i, const engine::Touch& t) { Move(i, t); };
    OnTouchFinaly += [this](TouchInfo& i, const engine::Touch& t) { Finaly(i, t); };
}

double MultiTouchController::TouchInfo::TouchingTime() const {
    return TQUL::Utils::DateTime::Now().Seconds() - StartTime.Seconds();
}
float MultiTouchController::TouchInfo::TouchingDistance() const { return glm::length(Delta()); }
float MultiTouchController::TouchInfo::TouchingDistanceRatioX() const { return std::abs(Delta().x) / ScreenW(); }
float MultiTouchController::TouchInfo::TouchingDistanceRatioY() const { return std::abs(Delta().y) / ScreenH(); }
float MultiTouchController::TouchInfo::TouchingDistanceRatioAvgX() const {
    // Dividing both axes by the same mean keeps them comparable in pixels: on a 1920 by 1080
    // screen the mean is 1500, so 150 pixels count as 0.1 either way.
    return std::abs(Delta().x) / ((ScreenW() + ScreenH()) * 0.5f);
}
float MultiTouchController::TouchInfo::TouchingDistanceRatioAvgY() const {
    return std::abs(Delta().y) / ((ScreenW() + ScreenH()) * 0.5f);
}
float MultiTouchController::TouchInfo::TouchingAxisX() const { return Delta().x / ScreenW(); }
float MultiTouchController::TouchInfo::TouchingAxisY() const { return Delta().y / ScreenH(); }

glm::vec2 MultiTouchController::TouchInfo::DragVector() const {
    const glm::vec2 d = Delta();
    const float maxLen = ScreenW() * 0.5f;
    const float len = glm::length(d);
    // Scaling the whole vector keeps its direction: at screen width 1000, a drag of (600, 800) has
    // length 1000 and becomes (300, 400).
    return len > maxLen ? d * (maxLen / len) : d;
}
glm::vec2 MultiTouchController::TouchInfo::UpdatedDragVector() const { return LastPos - _followStartPos; }
glm::vec2 MultiTouchController::TouchInfo::UpdatedDragVectorX() const {
    return {LastPos.x - _followStartPos_X.x, 0.0f};
}
glm::vec2 MultiTouchController::TouchInfo::UpdatedDragVectorY() const {
    return {0.0f, LastPos.y - _followStartPos_Y.y};
}

void MultiTouchController::TouchInfo::Move(TouchInfo&, const engine::Touch&) {
    Draging = true;
    const float len = FollowLength();
    const glm::vec2 toFinger = LastPos - _followStartPos;
    const float dist = glm::length(toFinger);
    // The point stays put until the finger is farther away than the tether, then is pulled to
    // exactly that length behind it. With a tether of 300 and the point at (0, 0), a finger at
    // (500, 0) moves it to (200, 0).
    if (dist > len) _followStartPos = LastPos - len * (toFinger / dist);
    const float cx = LastPos.x - _followStartPos_X.x;
    // The clamp serves as the sign of the gap once that is at least one pixel: a gap of -500 gives
    // -1, placing the point 300 to the right of the finger for a tether of 300.
    if (std::abs(cx) > len) _followStartPos_X.x = LastPos.x - len * std::clamp(cx, -1.0f, 1.0f);
    const float cy = LastPos.y - _followStartPos_Y.y;
    if (std::abs(cy) > len) _followStartPos_Y.y = LastPos.y - len * std::clamp(cy, -1.0f, 1.0f);
}

void MultiTouchController::TouchInfo::Finaly(TouchInfo&, const engine::Touch&) {
    Draging = false;
    // TouchFinaly and the move branch of TouchMain read this flag to see that the touch has
    // already ended.
    Touch = false;
}

// ---- controller

float MultiTouchController::FollowLength() { return _followLength * ScreenW(); }

void MultiTouchController::ResetStatics() {
    _inst = nullptr;
    _followLength = 0.3f;
}

void MultiTouchController::Awake() {
    // The static local registers the reset once, however many controllers wake up.
    static const bool registered = (engine::Statics::Register(&ResetStatics), true);
    (void)registered;
    _inst = this;
}

void MultiTouchController::Start() {
    _eventSystem = engine::EventSystem::Current();
    _raycastResults.reserve(8);
}

void MultiTouchController::OnDestroy() {
    // A controller that woke later may have taken over Inst; destroying the older one must not
    // clear it.
    if (_inst == this) _inst = nullptr;
}

std::shared_ptr<MultiTouchController::TouchInfo> MultiTouchController::GetTouchInfo(int fingerID) const {
    auto it = _touchList.find(fingerID);
    return it == _touchList.end() ? nullptr : it->second;
}

void MultiTouchController::Clean() {
    // The ids are copied first because TouchFinaly erases from the map, and its handlers may end
    // other touches too; hence the fresh lookup for each id.
    std::vector<int> ids;
    ids.reserve(_touchList.size());
    for (auto& [id, info] : _touchList) ids.push_back(id);
    for (int id : ids)
        if (auto info = GetTouchInfo(id)) TouchFinaly(*info, engine::Touch{});
}

void MultiTouchController::Update() {
    // Copied: a handler may feed or reset input while we walk the reports.
    const std::vector<engine::Touch> touches = engine::Input::Touches();
    if (!touches.empty()) {
        for (const auto& t : touches) TouchMain(t, t.fingerId, t.phase, t.position);
        // Leaving here also means the wheel is not reported in a frame with touches.
        return;
    }
    UpdateMouse();
}

void MultiTouchController::UpdateMouse() {
    if (!engine::Input::MousePresent()) return;
    // Handlers receive this blank report for the mouse, so they must read positions from the
    // TouchInfo.
    const engine::Touch empty{};
    const glm::vec2 pos = engine::Input::MousePosition();
    // While the button is held, Moved is sent every frame even if the mouse rests, which keeps the
    // long tap check running.
    const bool down = engine::Input::GetMouseButtonDown(0);
    const bool up = engine::Input::GetMouseButtonUp(0);
    if (down) TouchMain(empty, -1, engine::TouchPhase::Began, pos);
    // A click pressed and released within one frame still ends: otherwise finger -1 would stay
    // tracked until the next press.
    if (up) TouchMain(empty, -1, engine::TouchPhase::Ended, pos);
    else if (!down && engine::Input::GetMouseButton(0)) TouchMain(empty, -1, engine::TouchPhase::Moved, pos);

    const float axis = engine::Input::MouseScrollDelta().y;
    if (axis != 0.0f && OnWheelUpdate) OnWheelUpdate(axis);
}

bool MultiTouchController::Consumed(const OnInputEvent& handler, TouchInfo& info, const engine::Touch& touch) {
    return handler && handler(info, touch);
}

void MultiTouchController::DebugLog(const char* gesture) const {
    if (_isDebugLogging) engine::Debug::Log(gesture);
}

const MultiTouchController::OnInputEvent& MultiTouchController::DirectionHandler(TouchInfo& info, bool flick,
                                                                                  const char*& name) {
    // The returned reference points into the record, so it is valid only while the caller keeps
    // that record alive.
    const float ax = info.TouchingDistanceRatioAvgX();
    const float ay = info.TouchingDistanceRatioAvgY();
    // Equal distances count as vertical.
    if (ax > ay) {
        if (info.StartPos.x > info.LastPos.x) {
            name = flick ? "OnFlickLeft" : "OnSwipeLeft";
            return flick ? info.OnFlickLeft : info.OnSwipeLeft;
        }
        name = flick ? "OnFlickRight" : "OnSwipeRight";
        return flick ? info.OnFlickRight : info.OnSwipeRight;
    }
    if (info.StartPos.y < info.LastPos.y) {
        name = flick ? "OnFlickUp" : "OnSwipeUp";
        return flick ? info.OnFlickUp : info.OnSwipeUp;
    }
    name = flick ? "OnFlickDown" : "OnSwipeDown";
    return flick ? info.OnFlickDown : info.OnSwipeDown;
}

void MultiTouchController::TouchMain(const engine::Touch& touch, int fingerID, engine::TouchPhase phase,
                                     glm::vec2 pos) {
    using engine::TouchPhase;
    if (phase == TouchPhase::Began && CanInput && !_touchList.contains(fingerID)) {
        _raycastResults = engine::EventSystem::RaycastAll(pos);
        const bool onUi = !_raycastResults.empty();
        _raycastResults.clear();
        // With no record created, later reports of this finger find nothing and are ignored until
        // it begins again.
        if (onUi) return;

        auto info = std::make_shared<TouchInfo>(fingerID, pos);
        try {
            _touchList.emplace(fingerID, info);
        } catch (const std::exception& e) {
            LogUtil::AutoSnapLog(std::to_string(_touchList.size()) + ":" + std::to_string(fingerID) + " \n---\n" +
                                     e.what(),
                                 false);
        }
        // The record is already listed, so this is the place for subscribers to attach its gesture
        // handlers before any movement arrives.
        if (OnTouchBegan) OnTouchBegan(*info, touch);
        return;
    }

    auto found = GetTouchInfo(fingerID);
    if (!found) return;
    // Held for the whole report: a handler may end the touch (and drop it from the list).
    TouchInfo& info = *found;
    // Done before the phase is examined, so the release position also counts towards a flick.
    info.PrevPos = info.LastPos;
    info.LastPos = pos;

    auto end = [&] { TouchFinaly(info, touch); };
    const auto beyondThreshold = [&] {
        // The larger axis decides, not the diagonal: with a mean dimension of 1500 and a ratio of
        // 0.05, one axis must exceed 75 pixels, and a movement of (60, 60) does not qualify.
        return std::max(info.TouchingDistanceRatioAvgX(), info.TouchingDistanceRatioAvgY()) > SwipeAndFlickRatio;
    };

    switch (phase) {
    case TouchPhase::Moved:
    case TouchPhase::Stationary: {
        // The controller's event runs before the record's own, whose Move shifts the follow
        // points; subscribers here still see those of the previous report.
        if (OnTouchMove) OnTouchMove(info, touch);
        info.OnTouchMove(info, touch);
        if (!info.Touch) return;

        if (!info.Swiped && beyondThreshold()) {
            // Raised before any handler is asked, so a swipe is offered once per touch even if
            // nobody consumes it. OnSwipe goes first, and the directional handler is tried only
            // when it declines.
            info.Swiped = true;
            if (Consumed(info.OnSwipe, info, touch)) {
                DebugLog("OnSwipe");
                end();
                return;
            }
            const char* name = "";
            const OnInputEvent& dir = DirectionHandler(info, false, name);
            DebugLog(name);
            if (Consumed(dir, info, touch)) {
                end();
                return;
            }
        }
        // An unconsumed swipe does not rule out a long tap; only the time held counts, not the
        // distance.
        if (!info.LongTapped && info.TouchingTime() > LongTapTime) {
            info.LongTapped = true;
            DebugLog("OnLongTap");
            if (Consumed(info.OnLongTap, info, touch)) end();
        }
        return;
    }
    case TouchPhase::Ended: {
        if (beyondThreshold()) {
            if (Consumed(info.OnFlick, info, touch)) {
                end();
                return;
            }
            const char* name = "";
            const OnInputEvent& dir = DirectionHandler(info, true, name);
            DebugLog(name);
            if (Consumed(dir, info, touch)) {
                end();
                return;
            }
        }
        // Also reached when the movement passed the threshold but no flick handler consumed it.
        // The handler's result is ignored because the touch ends either way.
        DebugLog("OnTap");
        if (info.OnTap) info.OnTap(info, touch);
        end();
        return;
    }
    case TouchPhase::Canceled:
        // No gesture is tried on a cancelled touch, but the end notifications still run.
        end();
        return;
    case TouchPhase::Began:
        // A repeated press of a tracked finger only moves it.
        return;
    }
}

void MultiTouchController::TouchFinaly(TouchInfo& info, const engine::Touch& touch) {
    // Ending twice (a handler that ended the touch itself, then consumed) notifies once.
    if (!info.Touch) return;
    // Erasing drops the map's reference; this one keeps the record alive until the method returns,
    // even if the caller holds none.
    auto keep = GetTouchInfo(info.FingerId);
    // The record's own Finaly lowers Touch here, so a controller-level handler that calls
    // TouchFinaly again returns at the check above.
    info.OnTouchFinaly(info, touch);
    if (OnTouchFinaly) OnTouchFinaly(info, touch);
    auto it = _touchList.find(info.FingerId);
    // The handlers just called may have changed the map, so the entry is erased only if it is
    // still this very record.
    if (it != _touchList.end() && it->second.get() == &info) _touchList.erase(it);
}

} // namespace Vantor::VTUL::Utils
