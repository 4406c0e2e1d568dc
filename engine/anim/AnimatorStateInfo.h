#pragma once
#include <string>

namespace engine {

// A snapshot of one layer's state. normalizedTime counts passes: its whole part is the number
// of completed loops (it keeps growing past 1 for a clip that has ended and holds its last
// pose). length is the clip's length in seconds at speed 1. Hashes are
// AnimatorController::StringToHash of "Layer.State" and of "State".
struct AnimatorStateInfo {
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    int fullPathHash = 0;
    int shortNameHash = 0;

    // Accepts the full name ("Base Layer.DialogMorphingOpen") or the short one.
    bool IsName(const std::string& name) const;
};

} // namespace engine
