#pragma once
#include <glm/glm.hpp>

namespace platform {

// One scripted touch event for a headless run, delivered before frame `frame` (1-based) runs.
// Positions are screen pixels with the origin at the bottom-left, like engine touches.
struct ScriptTouch {
    enum class Phase { Down, Move, Up };
    int frame = 1;
    int fingerId = 0;
    Phase phase = Phase::Down;
    glm::vec2 position{0.0f};
};

} // namespace platform
