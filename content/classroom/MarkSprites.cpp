#include "content/classroom/MarkSprites.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <glm/glm.hpp>

namespace content::marks {
namespace {

constexpr float kPi = 3.14159265f;

// A tiny vector painter: each shape is a signed distance (negative inside, in pixels) blended
// "over" what is there, with a one-pixel soft edge.
class Painter {
public:
    explicit Painter(int size) : _size(size), _px(static_cast<size_t>(size) * static_cast<size_t>(size), glm::vec4(0.0f)) {}

    // Only pixels inside `lo`..`hi` (shape space) are visited: each shape's box holds every point
    // nearer than half a pixel to it, so the pixels left out would take no paint anyway.
    template <class Sdf> void Shape(Sdf&& sdf, glm::vec4 color, glm::vec2 lo, glm::vec2 hi) {
        const int x0 = std::max(0, static_cast<int>(std::floor(lo.x - 0.5f)));
        const int x1 = std::min(_size - 1, static_cast<int>(std::ceil(hi.x - 0.5f)));
        const int y0 = std::max(0, static_cast<int>(std::floor(float(_size) - 0.5f - hi.y)));
        const int y1 = std::min(_size - 1, static_cast<int>(std::ceil(float(_size) - 0.5f - lo.y)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // y up in shape space, so shapes are drawn the way they are read.
                glm::vec2 p(x + 0.5f, _size - (y + 0.5f));
                float cover = std::clamp(0.5f - sdf(p), 0.0f, 1.0f) * color.a;
                if (cover <= 0.0f) continue;
                glm::vec4& d = _px[static_cast<size_t>(y) * static_cast<size_t>(_size) + static_cast<size_t>(x)];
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
    void Ring(glm::vec2 c, float r, float width, glm::vec4 col) {
        const float reach = r + width * 0.5f + kMargin;
        Shape([=](glm::vec2 p) { return std::abs(glm::length(p - c) - r) - width * 0.5f; }, col, c - reach, c + reach);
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
    // An arc of a circle from angle a0 to a1 (radians, counter-clockwise), round ends.
    void Arc(glm::vec2 c, float r, float a0, float a1, float width, glm::vec4 col) {
        const int steps = 24;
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

    engine::SpritePtr Finish(const char* name, float worldSize) const {
        std::vector<uint8_t> rgba(_px.size() * 4);
        for (size_t i = 0; i < _px.size(); ++i)
            for (int c = 0; c < 4; ++c)
                rgba[i * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>(std::clamp(_px[i][c], 0.0f, 1.0f) * 255.0f + 0.5f);
        auto tex = engine::Texture::Create(_size, _size, std::move(rgba));
        tex->name = name;
        auto s = engine::Sprite::FromTexture(tex, name);
        s->pixelsPerUnit = static_cast<float>(_size) / worldSize;
        return s;
    }

private:
    // Beyond the half pixel of soft edge, to spare rounding.
    static constexpr float kMargin = 1.0f;
    int _size;
    std::vector<glm::vec4> _px;
};

constexpr glm::vec4 kInk{0.18f, 0.12f, 0.10f, 1.0f};
constexpr glm::vec4 kYellow{1.0f, 0.84f, 0.22f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kOutline{0.55f, 0.36f, 0.08f, 1.0f};
// Marks are 4 cm across on the desk; signs over the watcher 30 cm.
constexpr float kMarkSize = 0.04f;
constexpr float kSignSize = 0.3f;
constexpr float kBubbleSize = 0.5f;

void FaceBase(Painter& p) {
    p.Disc({64, 64}, 58, kOutline);
    p.Disc({64, 64}, 53, kYellow);
}

} // namespace

engine::SpritePtr Star() {
    static engine::SpritePtr s = [] {
        Painter p(128);
        std::vector<glm::vec2> outer, inner;
        for (int i = 0; i < 10; ++i) {
            float a = kPi / 2 + float(i) * kPi / 5;
            float r = i % 2 == 0 ? 60.0f : 25.0f;
            outer.push_back(glm::vec2(64, 62) + r * glm::vec2(std::cos(a), std::sin(a)));
            inner.push_back(glm::vec2(64, 62) + (r - 7.0f) * glm::vec2(std::cos(a), std::sin(a)));
        }
        p.Polygon(outer, {0.80f, 0.52f, 0.05f, 1.0f});
        p.Polygon(inner, {1.0f, 0.80f, 0.15f, 1.0f});
        p.Disc({52, 76}, 7, {1.0f, 0.97f, 0.8f, 0.9f});
        return p.Finish("mark_star", kMarkSize);
    }();
    return s;
}

engine::SpritePtr Face(int which) {
    static engine::SpritePtr faces[3];
    which = std::clamp(which, 0, 2);
    if (faces[which]) return faces[which];
    Painter p(128);
    FaceBase(p);
    if (which == 0) {
        // Grinning: happy closed eyes, wide open smile.
        p.Arc({44, 76}, 10, 0.2f, kPi - 0.2f, 6, kInk);
        p.Arc({84, 76}, 10, 0.2f, kPi - 0.2f, 6, kInk);
        p.Polygon({{34, 56}, {94, 56}, {64, 24}}, kInk);
        p.Ellipse({64, 36}, {14, 7}, {0.95f, 0.35f, 0.35f, 1.0f});
    } else if (which == 1) {
        // Tongue out, one eye winking.
        p.Disc({46, 76}, 7, kInk);
        p.Line({74, 76}, {94, 76}, 6, kInk);
        p.Arc({64, 58}, 22, kPi + 0.4f, 2 * kPi - 0.4f, 6, kInk);
        p.Ellipse({70, 33}, {10, 13}, {0.95f, 0.35f, 0.40f, 1.0f});
        p.Line({70, 40}, {70, 28}, 2, {0.7f, 0.15f, 0.2f, 1.0f});
    } else {
        // Smug: half-lidded eyes, a crooked smirk.
        p.Line({32, 80}, {54, 78}, 6, kInk);
        p.Line({74, 78}, {96, 80}, 6, kInk);
        p.Disc({44, 72}, 5, kInk);
        p.Disc({86, 72}, 5, kInk);
        p.Arc({72, 56}, 18, kPi + 0.6f, 2 * kPi - 0.2f, 6, kInk);
    }
    faces[which] = p.Finish(which == 0 ? "mark_face1" : which == 1 ? "mark_face2" : "mark_face3", kMarkSize);
    return faces[which];
}

engine::SpritePtr Poop() {
    static engine::SpritePtr s = [] {
        Painter p(128);
        const glm::vec4 dark{0.36f, 0.22f, 0.12f, 1.0f}, brown{0.55f, 0.34f, 0.18f, 1.0f};
        p.Ellipse({64, 30}, {54, 22}, dark);
        p.Ellipse({64, 31}, {49, 18}, brown);
        p.Ellipse({64, 60}, {40, 18}, dark);
        p.Ellipse({64, 61}, {35, 14}, brown);
        p.Ellipse({64, 86}, {26, 14}, dark);
        p.Ellipse({64, 87}, {21, 10}, brown);
        p.Polygon({{56, 96}, {76, 96}, {70, 122}}, dark);
        p.Disc({50, 62}, 8, kWhite);
        p.Disc({78, 62}, 8, kWhite);
        p.Disc({52, 61}, 4, kInk);
        p.Disc({80, 61}, 4, kInk);
        p.Arc({64, 40}, 10, kPi + 0.3f, 2 * kPi - 0.3f, 4, kInk);
        return p.Finish("mark_poop", kMarkSize);
    }();
    return s;
}

engine::SpritePtr QuestionBubble() {
    static engine::SpritePtr s = [] {
        Painter p(128);
        p.Polygon({{40, 22}, {58, 22}, {30, 4}}, {0.2f, 0.2f, 0.25f, 1.0f});
        p.Disc({64, 66}, 58, {0.2f, 0.2f, 0.25f, 1.0f});
        p.Disc({64, 66}, 53, kWhite);
        // The question mark: a hook, its stem and the dot.
        const glm::vec4 blue{0.15f, 0.35f, 0.85f, 1.0f};
        p.Arc({64, 84}, 17, -0.9f, kPi + 0.3f, 12, blue);
        p.Line({74, 70}, {64, 60}, 12, blue);
        p.Line({64, 60}, {64, 52}, 12, blue);
        p.Disc({64, 34}, 8, blue);
        return p.Finish("sign_question", kBubbleSize);
    }();
    return s;
}

engine::SpritePtr CautionSign() {
    static engine::SpritePtr s = [] {
        Painter p(128);
        p.Polygon({{64, 122}, {4, 14}, {124, 14}}, {0.55f, 0.05f, 0.05f, 1.0f});
        p.Polygon({{64, 110}, {15, 21}, {113, 21}}, {0.95f, 0.15f, 0.12f, 1.0f});
        p.Line({64, 90}, {64, 52}, 14, kWhite);
        p.Disc({64, 34}, 8, kWhite);
        return p.Finish("sign_caution", kSignSize);
    }();
    return s;
}

engine::SpritePtr Spot() {
    static engine::SpritePtr s = [] {
        Painter p(64);
        for (int i = 0; i < 8; ++i) p.Disc({32, 32}, 30.0f - float(i) * 3.5f, {1.0f, 1.0f, 1.0f, 0.14f});
        return p.Finish("spot", 0.1f);
    }();
    return s;
}

} // namespace content::marks
