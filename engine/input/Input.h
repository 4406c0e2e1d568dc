#pragma once
#include <vector>
#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};      // screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f}; // since the last frame
    TouchPhase phase = TouchPhase::Began;
    float deltaTime = 0.0f;
    int tapCount = 1;
};

// Input state for the current frame. The platform feeds raw events before the frame
// (BeginFrame, then Touch*/Mouse* calls); game code reads it during the frame.
// A finger that went down and up between two frames is reported as Began in one frame and
// Ended in the next, so no tap is lost.
class Input {
public:
    // ---- reading
    static int TouchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static bool TouchSupported();
    static glm::vec2 MousePosition();
    static bool GetMouseButton(int button);     // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button); // pressed this frame
    static bool GetMouseButtonUp(int button);   // released this frame
    static glm::vec2 MouseScrollDelta();
    static bool MousePresent();

    // ---- feeding (platform and scripted tests)
    // Advances phases: ended/cancelled touches disappear, the rest become stationary.
    static void BeginFrame(float dt);
    static void TouchDown(int fingerId, glm::vec2 pos);
    static void TouchMove(int fingerId, glm::vec2 pos);
    static void TouchUp(int fingerId, glm::vec2 pos);
    static void TouchCancel(int fingerId);
    static void MouseMove(glm::vec2 pos);
    static void MouseButton(int button, bool down);
    static void MouseWheel(glm::vec2 delta);
    static void SetMousePresent(bool present);
    static void SetTouchSupported(bool supported);
    static void ResetStatics();
};

} // namespace engine
