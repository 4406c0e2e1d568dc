#pragma once
#include <optional>
#include <glm/glm.hpp>

// The tracked touch of finger 0, as the player's pull reads it. Absent while that finger is not
// down, and for the whole of a touch that began over a user-interface element (so pressing an
// answer button never pulls an object). The mouse (finger -1) never appears here.
struct TrackedTouch {
    glm::vec2 startPos{0.0f}; // screen pixels where the touch began, origin bottom-left
    glm::vec2 lastPos{0.0f};
};

namespace TouchSource {
std::optional<TrackedTouch> GetFingerZero();
}
