/*
 * Feeds SDL mouse, touch, focus and quit events to the engine. Handle maps each position through
 * flip and reports it; _fingers and _mouseDown remember which presses are still open, so that
 * ReleaseAll can end them when focus is lost.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>
#include "engine/core/Application.h"
#include "engine/input/Input.h"

namespace platform {

// Gives the lowest id not in use: with fingers on 1000 and 1001, lifting the first lets the next
// finger take 1000. Without create an unknown finger gives -1, so Handle drops moves and lifts of
// touches already cancelled.
int SdlInput::FingerSlot(int64_t sdlFinger, bool create) {
    auto it = _fingers.find(sdlFinger);
    if (it != _fingers.end()) return it->second;
    if (!create) return -1;
    auto used = [&](int candidate) {
        for (auto& [k, v] : _fingers)
            if (v == candidate) return true;
        return false;
    };
    int id = kTouchIdBase;
    while (used(id)) ++id;
    _fingers[sdlFinger] = id;
    return id;
}

// Touches are cancelled rather than lifted, and forgetting them here keeps a late SDL event from
// ending them twice.
void SdlInput::ReleaseAll() {
    for (auto& [k, id] : _fingers) engine::Input::TouchCancel(id);
    _fingers.clear();
    if (_mouseDown) {
        if (mouseAsTouch) engine::Input::TouchCancel(kMouseFinger);
        engine::Input::MouseButton(0, false);
        _mouseDown = false;
    }
}

bool SdlInput::Handle(const SDL_Event& e) {
    using engine::Input;
    // With a box at x 100, 540 wide, and a logical width of 1080, window x 370 becomes 270 * 1080
    // / 540 = 540. For y, the scaled value is then taken from logicalHeight: 480 of 1920 becomes
    // 1440.
    auto flip = [&](float x, float y) {
        if (boxW > 0.0f && boxH > 0.0f) {
            x = (x - boxX) * float(logicalWidth) / boxW;
            y = (y - boxY) * float(logicalHeight) / boxH;
        }
        return glm::vec2(x, float(logicalHeight) - y);
    };
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        glm::vec2 p = flip(float(e.motion.x), float(e.motion.y));
        Input::MouseMove(p);
        if (_mouseDown && mouseAsTouch) Input::TouchMove(kMouseFinger, p);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return false;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (button < 0) return false;
        glm::vec2 p = flip(float(e.button.x), float(e.button.y));
        Input::MouseMove(p);
        Input::MouseButton(button, down);
        if (button == 0) {
            if (mouseAsTouch) {
                // The lift is sent only while the press is still open, since ReleaseAll may
                // already have cancelled this touch.
                if (down) Input::TouchDown(kMouseFinger, p);
                else if (_mouseDown) Input::TouchUp(kMouseFinger, p);
            }
            _mouseDown = down;
        }
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
        // A flipped wheel reports reversed values, so the sign brings both kinds to the same
        // direction.
        float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::MouseWheel({e.wheel.preciseX * sign, e.wheel.preciseY * sign});
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are normalised to the window.
        glm::vec2 p = windowW > 0.0f && windowH > 0.0f
                          ? flip(e.tfinger.x * windowW, e.tfinger.y * windowH)
                          : flip(e.tfinger.x * float(logicalWidth), e.tfinger.y * float(logicalHeight));
        int id = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) return false;
        if (e.type == SDL_FINGERDOWN) {
            Input::TouchDown(id, p);
        } else if (e.type == SDL_FINGERMOTION) {
            Input::TouchMove(id, p);
        } else {
            Input::TouchUp(id, p);
            // Erased after the lift is reported, which frees the id for another finger.
            _fingers.erase(e.tfinger.fingerId);
        }
        return true;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Open presses end before the engine hears that focus is gone.
            ReleaseAll();
            engine::SetApplicationFocus(false);
            return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            engine::SetApplicationFocus(true);
            return true;
        }
        return false;
    case SDL_QUIT:
        engine::Application::Quit();
        return true;
    default:
        return false;
    }
}

} // namespace platform
