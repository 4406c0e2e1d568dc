#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace platform {

// Decides, frame by frame, which of a camera's opaque meshes have stood still long enough to
// join its still set (merged into one batch, and drawn once into the camera's cached picture),
// and when that picture must be drawn again. It knows no GL, only hashes: `scene` covers what
// applies to every item (the camera, the viewport, the light, the image passes), an item's
// hash covers its mesh, transform and material. The still set does not depend on the camera:
// while the camera moves there is no cached picture, but the batch still serves.
class StaticSplit {
public:
    // Frames an item (and the camera) must keep its hash before it joins the cache: a moving
    // object stays out, and an object that stops joins soon after. On a camera's first frame
    // everything counts as still already. Each time a cached item
    // moves again (and the cache is drawn anew without it) it must wait twice as long, up to
    // kMaxStillFrames, so what moves now and then does not keep the cache rebuilding.
    static constexpr int kStillFrames = 8;
    static constexpr int kMaxStillFrames = kStillFrames * 32;

    struct Item {
        int key;       // the same object from frame to frame
        uint64_t hash; // its look and place this frame
    };
    struct Decision {
        bool useCache = false; // compose from the cached picture; false: draw the camera in full
        bool rebuild = false;  // draw the cached picture again first (from the still set)
        std::vector<bool> cached; // per item: in the still set
    };

    Decision Update(uint64_t scene, const std::vector<Item>& items);
    // Forgets the cached picture (its targets were lost or resized).
    void Invalidate() { _valid = false; }
    // Changes whenever the still set does.
    int Version() const { return _version; }

private:
    struct Track {
        uint64_t hash = 0;
        int still = 0;
        int needed = kStillFrames; // still frames before it may join
        int64_t seen = 0;
    };
    std::unordered_map<int, Track> _tracks;
    std::unordered_map<int, uint64_t> _members; // the still set: key -> hash it joined with
    uint64_t _scene = 0;
    int _sceneStill = 0;
    int64_t _frame = 0;
    bool _valid = false;
    int _version = 0;
    int _sinceChange = kStillFrames; // frames since the still set last changed
};

// The hashes StaticSplit and the frame's damage compare: eight bytes at a time, each word
// multiplied in and its high bits folded down, so a change anywhere reaches every bit. Run over
// every mesh and overlay vertex each frame, so a byte at a time cost too much.
inline uint64_t HashBytes(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    const auto* p = static_cast<const unsigned char*>(data);
    auto mix = [&](uint64_t w) {
        h = (h ^ w) * kMul;
        h ^= h >> 29;
    };
    for (; size >= 8; p += 8, size -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        mix(w);
    }
    if (size > 0) {
        uint64_t w = 0;
        std::memcpy(&w, p, size);
        mix(w ^ (uint64_t(size) << 56));
    }
    return h;
}
template <class T> uint64_t HashValue(const T& v, uint64_t h) { return HashBytes(&v, sizeof v, h); }

} // namespace platform
