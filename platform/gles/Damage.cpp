/*
 * Gathers damaged pixel rectangles and reduces them to a short list that can be redrawn one by
 * one. Add keeps the rectangles as they come, in any number; Rects leaves those untouched and
 * works on a copy, clipping to the bounds, merging what overlaps or nearly touches, then joining
 * the cheapest pairs until the limit holds. A width or height of zero or less counts as empty.
 */
#include "platform/gles/Damage.h"

#include <algorithm>

namespace platform {

glm::ivec4 Damage::Intersect(const glm::ivec4& a, const glm::ivec4& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

glm::ivec4 Damage::Union(const glm::ivec4& a, const glm::ivec4& b) {
    // An empty side is ignored, since its corner would otherwise stretch the union towards a place
    // with no damage.
    if (Area(a) == 0) return b;
    if (Area(b) == 0) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.z, b.x + b.z), y1 = std::max(a.y + a.w, b.y + b.w);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Damage::Add(const glm::ivec4& rect) {
    if (Area(rect) > 0) _rects.push_back(rect);
}

std::vector<glm::ivec4> Damage::Rects(const glm::ivec4& bounds) const {
    std::vector<glm::ivec4> rs;
    for (const auto& r : _rects) {
        glm::ivec4 c = Intersect(r, bounds);
        if (Area(c) > 0) rs.push_back(c);
    }
    // Merge while two rectangles overlap or their union wastes little.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rs.size() && !merged; ++i)
            for (size_t j = i + 1; j < rs.size() && !merged; ++j) {
                glm::ivec4 u = Union(rs[i], rs[j]);
                const bool overlap = Area(Intersect(rs[i], rs[j])) > 0;
                // The union may hold up to a quarter more area than the two: 10x10 squares at x 0
                // and x 12 give 220 * 4 = 880 <= 200 * 5 = 1000, so they merge.
                if (overlap || Area(u) * 4 <= (Area(rs[i]) + Area(rs[j])) * 5) {
                    rs[i] = u;
                    rs.erase(rs.begin() + std::ptrdiff_t(j));
                    merged = true;
                }
            }
    }
    // Too many: merge the pair whose union adds the least area, until few enough.
    while (rs.size() > kMaxRects) {
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < rs.size(); ++i)
            for (size_t j = i + 1; j < rs.size(); ++j) {
                long long extra = Area(Union(rs[i], rs[j])) - Area(rs[i]) - Area(rs[j]);
                if (best < 0 || extra < best) {
                    best = extra;
                    bi = i;
                    bj = j;
                }
            }
        rs[bi] = Union(rs[bi], rs[bj]);
        rs.erase(rs.begin() + std::ptrdiff_t(bj));
    }
    return rs;
}

} // namespace platform
