#pragma once

namespace engine {

// How a looping tween starts its next loop.
enum class LoopType {
    Restart,     // from the start value again
    Yoyo,        // backwards, then forwards again (the curve is mirrored in time)
    Incremental, // from where the last loop ended, moving by the same change each loop
};

} // namespace engine
