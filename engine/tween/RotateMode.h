#pragma once

namespace engine {

// How a rotation tween given as euler angles travels.
enum class RotateMode {
    Fast,          // shortest way between the two orientations (a quaternion slerp)
    FastBeyond360, // the euler angles themselves: 0 -> 360 on z is one full turn
};

} // namespace engine
