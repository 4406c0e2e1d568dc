#pragma once
#include <vector>
#include <glm/glm.hpp>

namespace platform {

// The parts of a kept frame that must be drawn again, as a few rectangles (x, y, width, height
// in pixels). Rectangles that overlap, or lie so close that one would cost little more than
// two, are merged, and there are never more than kMaxRects: each one costs a pass over the
// frame's draw list.
class Damage {
public:
    static constexpr size_t kMaxRects = 8;

    void Add(const glm::ivec4& rect);
    // The damage inside `bounds`, merged.
    std::vector<glm::ivec4> Rects(const glm::ivec4& bounds) const;

    static glm::ivec4 Intersect(const glm::ivec4& a, const glm::ivec4& b);
    static glm::ivec4 Union(const glm::ivec4& a, const glm::ivec4& b);
    static long long Area(const glm::ivec4& r) { return r.z > 0 && r.w > 0 ? (long long)r.z * r.w : 0; }

private:
    std::vector<glm::ivec4> _rects;
};

} // namespace platform
