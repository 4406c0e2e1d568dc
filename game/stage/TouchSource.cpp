#include "game/stage/TouchSource.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "utils/input/MultiTouchController.h"
#include "engine/core/Statics.h"

namespace {

// What this reader remembers of finger 0's current touch.
struct Tracking {
    bool down = false;
    bool overUi = false;
    glm::vec2 start{0.0f};
    int64_t lastFrame = -1;
    std::optional<TrackedTouch> last;
};

Tracking& State() {
    static Tracking t;
    return t;
}

void ResetStatics() { State() = Tracking{}; }

std::optional<TrackedTouch> Read() {
    // The scene's touch controller tracks finger 0 when there is one: it leaves touches that
    // began on the UI untracked, as this reader does below for scenes without it.
    if (auto* controller = Vantor::VTUL::Utils::MultiTouchController::Inst) {
        State().down = false;
        auto info = controller->GetTouchInfo(0);
        if (!info || !info->Touch) return std::nullopt;
        return TrackedTouch{info->StartPos, info->LastPos};
    }
    Tracking& t = State();
    const engine::Touch* finger = nullptr;
    for (const auto& touch : engine::Input::Touches())
        if (touch.fingerId == 0) finger = &touch;
    bool down = finger && finger->phase != engine::TouchPhase::Ended && finger->phase != engine::TouchPhase::Canceled;
    if (!down) {
        t.down = false;
        return std::nullopt;
    }
    if (!t.down || finger->phase == engine::TouchPhase::Began) {
        t.down = true;
        t.start = finger->position;
        t.overUi = !engine::EventSystem::RaycastAll(finger->position).empty();
    }
    if (t.overUi) return std::nullopt;
    return TrackedTouch{t.start, finger->position};
}

} // namespace

namespace TouchSource {

std::optional<TrackedTouch> GetFingerZero() {
    static const bool registered = (engine::Statics::Register(&ResetStatics), true);
    (void)registered;
    // Several readers in one frame see the same answer.
    Tracking& t = State();
    int64_t frame = engine::Time::FrameCount();
    if (t.lastFrame != frame) {
        t.lastFrame = frame;
        t.last = Read();
    }
    return t.last;
}

} // namespace TouchSource
