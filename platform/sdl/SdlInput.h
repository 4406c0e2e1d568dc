#pragma once
#include <cstdint>
#include <map>

union SDL_Event;

namespace platform {

// Turns SDL events into engine input and application state. Positions arrive in window points
// (top-left origin; fingers normalised to the window), are mapped through the letterbox to the
// game's logical pixels and leave with the engine's bottom-left origin.
//  - left mouse button: mouse button 0, and with mouseAsTouch also touch finger 0;
//  - real touch fingers: touches 1000, 1001, ... (a free slot per finger while it is down);
//  - wheel: Input::MouseWheel; focus lost/gained: engine::SetApplicationFocus;
//  - SDL_QUIT: Application::Quit.
// Mouse events SDL synthesises from touches are ignored (the finger is already reported).
class SdlInput {
public:
    static constexpr int kTouchIdBase = 1000;
    static constexpr int kMouseFinger = 0;

    bool mouseAsTouch = true;
    int logicalWidth = 1080;
    int logicalHeight = 1920;
    // Where the logical frame sits in the window, in window points: x, y (top-left), width,
    // height; and the window's size. Zero sizes: positions are logical pixels already.
    float boxX = 0.0f, boxY = 0.0f, boxW = 0.0f, boxH = 0.0f;
    float windowW = 0.0f, windowH = 0.0f;

    // Returns true if the event was used.
    bool Handle(const SDL_Event& e);
    // Lifts every finger still down (focus lost mid-press), so no touch stays stuck.
    void ReleaseAll();

private:
    int FingerSlot(int64_t sdlFinger, bool create);
    bool _mouseDown = false;
    std::map<int64_t, int> _fingers; // SDL finger id -> engine finger id
};

} // namespace platform
