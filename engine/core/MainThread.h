#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed back to the main thread by worker threads (HTTP replies, async loads, SDK reports).
// Posted work runs at the start of the next frame, after platform events, never inside Post.
class MainThread {
public:
    static void Post(std::function<void()> fn);
    // Runs everything posted so far, in order. Called once per frame by the frame loop.
    static void Drain();
    // Drops pending work without running it (test isolation).
    static void Clear();
    static size_t Pending();
};

} // namespace engine
