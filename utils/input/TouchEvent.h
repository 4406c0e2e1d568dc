#pragma once
#include <glm/glm.hpp>

// One frame's reading of the touch, as the touch base hands it around.
struct TouchEvent {
    glm::vec3 canvasPos{0.0f}; // canvas units, origin at the canvas centre
    glm::vec3 screenPos{0.0f}; // pixels, origin bottom-left, depth 0
    float dt = 0.0f;           // the frame's scaled delta time
};
