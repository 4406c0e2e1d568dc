#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/render/Sprite.h"

namespace content {

// A tiny vector painter for the game's drawn sprites: each shape is a signed distance (negative
// inside, in pixels, y up) blended "over" what is there, with a one-pixel soft edge.
class Painter {
public:
    Painter(int width, int height)
        : _w(width), _h(height), _px(static_cast<size_t>(width) * static_cast<size_t>(height), glm::vec4(0.0f)) {}

    // Only pixels inside `lo`..`hi` (shape space) are visited: a shape's box must hold every
    // point nearer than half a pixel to it, so the pixels left out would take no paint anyway.
    // Without a box every pixel is.
    template <class Sdf>
    void Shape(Sdf&& sdf, glm::vec4 color, glm::vec2 lo = glm::vec2(-1e9f), glm::vec2 hi = glm::vec2(1e9f)) {
        const int x0 = std::max(0, static_cast<int>(std::floor(std::max(lo.x, -1.0f) - 0.5f)));
        const int x1 = std::min(_w - 1, static_cast<int>(std::ceil(std::min(hi.x, float(_w) + 1.0f) - 0.5f)));
        const int y0 = std::max(0, static_cast<int>(std::floor(float(_h) - 0.5f - std::min(hi.y, float(_h) + 1.0f))));
        const int y1 = std::min(_h - 1, static_cast<int>(std::ceil(float(_h) - 0.5f - std::max(lo.y, -1.0f))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                glm::vec2 p(x + 0.5f, _h - (y + 0.5f));
                float cover = std::clamp(0.5f - sdf(p), 0.0f, 1.0f) * color.a;
                if (cover <= 0.0f) continue;
                glm::vec4& d = _px[static_cast<size_t>(y) * static_cast<size_t>(_w) + static_cast<size_t>(x)];
                float a = cover + d.a * (1.0f - cover);
                glm::vec3 rgb = (glm::vec3(color) * cover + glm::vec3(d) * d.a * (1.0f - cover)) / std::max(a, 1e-6f);
                d = glm::vec4(rgb, a);
            }
    }
    void Disc(glm::vec2 c, float r, glm::vec4 col) {
        Shape([=](glm::vec2 p) { return glm::length(p - c) - r; }, col, c - (r + kMargin), c + (r + kMargin));
    }
    void Ellipse(glm::vec2 c, glm::vec2 r, glm::vec4 col) {
        // Its distance is scaled by the short radius: half a pixel of it reaches further out
        // along the long one.
        const float m = std::min(r.x, r.y);
        const glm::vec2 reach = r * (1.0f + 0.5f / std::max(m, 1e-6f)) + kMargin;
        Shape([=](glm::vec2 p) {
            glm::vec2 q = (p - c) / r;
            return (glm::length(q) - 1.0f) * m;
        }, col, c - reach, c + reach);
    }
    // A band `width` wide centred on the circle of radius r (a disc where it is wider than r).
    void Ring(glm::vec2 c, float r, float width, glm::vec4 col) {
        const float out = r + width * 0.5f, in = std::max(0.0f, r - width * 0.5f);
        Shape([=](glm::vec2 p) {
            float d = glm::length(p - c);
            return std::max(d - out, in - d);
        }, col, c - (out + kMargin), c + (out + kMargin));
    }
    // A thick line with round ends.
    void Line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 col) {
        const float reach = width * 0.5f + kMargin;
        Shape([=](glm::vec2 p) {
            glm::vec2 ab = b - a;
            float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
            return glm::length(p - (a + t * ab)) - width * 0.5f;
        }, col, glm::min(a, b) - reach, glm::max(a, b) + reach);
    }
    // An arc of a circle from angle a0 to a1 (radians, counter-clockwise), round ends, drawn as
    // `steps` straight pieces.
    void Arc(glm::vec2 c, float r, float a0, float a1, float width, glm::vec4 col, int steps) {
        for (int i = 0; i < steps; ++i) {
            float t0 = a0 + (a1 - a0) * float(i) / steps, t1 = a0 + (a1 - a0) * float(i + 1) / steps;
            Line(c + r * glm::vec2(std::cos(t0), std::sin(t0)), c + r * glm::vec2(std::cos(t1), std::sin(t1)), width, col);
        }
    }
    // A filled polygon (corners counter-clockwise or not).
    void Polygon(const std::vector<glm::vec2>& pts, glm::vec4 col) {
        if (pts.empty()) return;
        glm::vec2 lo = pts.front(), hi = pts.front();
        for (const glm::vec2& q : pts) {
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
        Shape([&pts](glm::vec2 p) {
            float d = 1e9f;
            bool inside = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                glm::vec2 a = pts[j], b = pts[i], ab = b - a;
                float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
                d = std::min(d, glm::length(p - (a + t * ab)));
                if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
            }
            return inside ? -d : d;
        }, col, lo - kMargin, hi + kMargin);
    }
    void RoundRect(glm::vec2 c, glm::vec2 half, float radius, glm::vec4 col) {
        Shape([=](glm::vec2 p) {
            glm::vec2 q = glm::abs(p - c) - half + glm::vec2(radius);
            return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
        }, col, c - half - kMargin, c + half + kMargin);
    }

    // `unitsWide`: the sprite's width in its object's local units.
    engine::SpritePtr Finish(const std::string& name, float unitsWide) const;

private:
    // Beyond the half pixel of soft edge, to spare rounding.
    static constexpr float kMargin = 1.0f;
    int _w, _h;
    std::vector<glm::vec4> _px;
};

} // namespace content
