#pragma once
#include <string>
#include "engine/anim/AnimationCurve.h"

namespace content {

// The watcher's rhythm and the feel of a pull, read from assets/Data/classroom_tuning.json so
// they can be tuned without a rebuild. The defaults here are the shipped values: he faces the
// board for most of a cycle and glances at the class in short bursts, with the question mark
// (the last tellTime of a board turn) as the warning.
struct ClassroomTuning {
    float backTime = 6.0f;    // s facing the board
    float tellTime = 1.2f;    // s the warning shows before he turns (at least 0.8 s)
    float forwardTime = 2.5f; // s facing the class (also how long he watches after an answer)
    float pullTime = 0.8f;    // s of a full pull; a catch needs 0.24 s of holding
    engine::AnimationCurve pullCurve{{{0.0f, 0.0f}, {0.3f, 0.7f}, {0.6f, 0.95f}, {1.0f, 1.0f}}};
    float sphereCastRadius = 0.02f; // m around the touch ray
    float sightAngle = 40.0f;       // degrees, the cone's full opening
    float sightLength = 8.5f;       // m, drawn only

    // Values of the JSON text over the defaults; a missing key keeps its default. A malformed
    // text or value gives the defaults and a warning naming `source` (the file) and the problem.
    static ClassroomTuning Parse(const std::string& jsonText, const std::string& source = "text");
    // assets/Data/classroom_tuning.json, or the defaults when it is missing.
    static ClassroomTuning Load();
};

} // namespace content
