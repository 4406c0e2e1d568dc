/*
 * Collects raw touch and mouse events into one shared state that game code polls. BeginFrame opens
 * each frame by retiring finished touches and clearing per-frame values; the events fed after it
 * then build up that frame's phases, deltas and button edges. A lift that meets a touch still in
 * Began is parked and applied by the next BeginFrame.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {
namespace {

struct InputState {
    std::vector<Touch> touches;
    // Lifts that arrive in the same frame as the press: delivered as Ended next frame.
    std::vector<std::pair<int, glm::vec2>> pendingUps;
    glm::vec2 mouse{0.0f};
    bool buttons[3] = {false, false, false};
    bool down[3] = {false, false, false};
    bool up[3] = {false, false, false};
    glm::vec2 scroll{0.0f};
    bool mousePresent = true;
    bool touchSupported = true;
};

InputState& I() {
    static InputState s;
    return s;
}

// The pointer goes into the touches vector, so adding or erasing a touch invalidates it.
Touch* FindTouch(int id) {
    for (auto& t : I().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

} // namespace

int Input::TouchCount() { return static_cast<int>(I().touches.size()); }
Touch Input::GetTouch(int index) {
    auto& v = I().touches;
    if (index < 0 || index >= static_cast<int>(v.size())) return Touch{};
    return v[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::Touches() { return I().touches; }
bool Input::TouchSupported() { return I().touchSupported; }
glm::vec2 Input::MousePosition() { return I().mouse; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && I().buttons[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && I().down[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && I().up[b]; }
glm::vec2 Input::MouseScrollDelta() { return I().scroll; }
bool Input::MousePresent() { return I().mousePresent; }

void Input::BeginFrame(float dt) {
    auto& s = I();
    // Erasing comes before the parked lifts are applied: the other way round, a touch set to Ended
    // below would vanish before the game saw it.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.0f, 0.0f};
        t.deltaTime = dt;
    }
    // A parked lift whose touch was cancelled meanwhile finds nothing and is dropped.
    for (auto& [id, pos] : s.pendingUps)
        if (Touch* t = FindTouch(id)) {
            t->deltaPosition = pos - t->position;
            t->position = pos;
            t->phase = TouchPhase::Ended;
        }
    s.pendingUps.clear();
    for (int i = 0; i < 3; ++i) s.down[i] = s.up[i] = false;
    s.scroll = {0.0f, 0.0f};
}

void Input::TouchDown(int id, glm::vec2 pos) {
    auto& s = I();
    if (Touch* t = FindTouch(id)) {
        // A press for a finger still listed (missed lift): restart it.
        t->position = pos;
        t->deltaPosition = {0, 0};
        t->phase = TouchPhase::Began;
        return;
    }
    Touch t;
    t.fingerId = id;
    t.position = pos;
    t.phase = TouchPhase::Began;
    s.touches.push_back(t);
}

void Input::TouchMove(int id, glm::vec2 pos) {
    Touch* t = FindTouch(id);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    // Deltas add up over several moves in a frame: a finger pressed at (10, 10) and moved to (15,
    // 10), then (18, 10), reports (8, 0).
    t->deltaPosition += pos - t->position;
    t->position = pos;
    // Began outlasts moves in the same frame, so the game still sees the press.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::TouchUp(int id, glm::vec2 pos) {
    Touch* t = FindTouch(id);
    if (!t) return;
    if (t->phase == TouchPhase::Began) {
        I().pendingUps.emplace_back(id, pos);
        return;
    }
    t->deltaPosition += pos - t->position;
    t->position = pos;
    t->phase = TouchPhase::Ended;
}

// The touch stays listed as Canceled until the next BeginFrame removes it.
void Input::TouchCancel(int id) {
    if (Touch* t = FindTouch(id)) t->phase = TouchPhase::Canceled;
}

void Input::MouseMove(glm::vec2 pos) { I().mouse = pos; }

void Input::MouseButton(int b, bool isDown) {
    if (b < 0 || b >= 3) return;
    auto& s = I();
    // Edges are set only on a change, so a repeated press event does not count twice. A press and
    // release within one frame leave both down and up set, with the button no longer held.
    if (isDown && !s.buttons[b]) s.down[b] = true;
    if (!isDown && s.buttons[b]) s.up[b] = true;
    s.buttons[b] = isDown;
}

void Input::MouseWheel(glm::vec2 d) { I().scroll += d; }
void Input::SetMousePresent(bool p) { I().mousePresent = p; }
void Input::SetTouchSupported(bool s) { I().touchSupported = s; }
void Input::ResetStatics() { I() = InputState{}; }

} // namespace engine
