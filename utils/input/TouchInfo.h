#pragma once
#include <glm/glm.hpp>

// A snapshot of the touch base's touch, handed to its notifications. The "start mod" points
// trail the finger at a fixed tether length (the mod lengths), so start-to-last gives a
// direction that follows the finger without growing past the tether.
class TouchInfo {
public:
    glm::vec3 CanvasStartPos{0.0f};
    glm::vec3 CanvasStartModPos{0.0f};
    glm::vec3 CanvasBeforePos{0.0f};
    glm::vec3 CanvasLastPos{0.0f};
    float CanvasModLength = 0.0f;
    glm::vec3 ScreenStartPos{0.0f};
    glm::vec3 ScreenStartModPos{0.0f};
    glm::vec3 ScreenBeforePos{0.0f};
    glm::vec3 ScreenLastPos{0.0f};
    float ScreenModLength = 0.0f;
    // Whether the latest hit test found UI elements under the touch, and how many.
    bool isTouchUI = false;
    int TouchUICount = 0;
};
