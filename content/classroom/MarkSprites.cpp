/*
 * Paints the marks, signs and the soft spot in code, with no image files. Each function draws on a
 * Painter canvas at its first call, keeps the finished sprite in a static and returns that same
 * sprite from then on. Coordinates are canvas pixels with y growing upwards, so eyes sit at higher
 * numbers than mouths. Later shapes cover earlier ones, which is why outlines are drawn first and
 * slightly larger.
 */
#include "content/classroom/MarkSprites.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <glm/glm.hpp>
#include "content/Painter.h"

namespace content::marks {
namespace {

constexpr float kPi = 3.14159265f;
// Straight pieces an arc is drawn with.
constexpr int kArcSteps = 24;

constexpr glm::vec4 kInk{0.18f, 0.12f, 0.10f, 1.0f};
constexpr glm::vec4 kYellow{1.0f, 0.84f, 0.22f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kOutline{0.55f, 0.36f, 0.08f, 1.0f};
// Marks are 4 cm across on the desk; signs over the watcher 30 cm.
constexpr float kMarkSize = 0.04f;
constexpr float kSignSize = 0.3f;
constexpr float kBubbleSize = 0.5f;

// The smaller disc leaves a 5 pixel rim of the outline colour. It has to come before the features,
// or it would cover them.
void FaceBase(Painter& p) {
    p.Disc({64, 64}, 58, kOutline);
    p.Disc({64, 64}, 53, kYellow);
}

} // namespace

engine::SpritePtr Star() {
    static engine::SpritePtr s = [] {
        Painter p(128, 128);
        std::vector<glm::vec2> outer, inner;
        // Ten corners, 36 degrees apart, alternate between tip and notch, starting straight up: i
        // = 0 lands at (64, 122), i = 1 at about (49, 82). The inner star has both radii 7
        // shorter, which leaves the dark edge.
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
    // Clamping comes before the array is touched: -1 shows face 0 and 7 shows face 2. Each face is
    // painted when it is first asked for.
    which = std::clamp(which, 0, 2);
    if (faces[which]) return faces[which];
    Painter p(128, 128);
    FaceBase(p);
    if (which == 0) {
        // Grinning: happy closed eyes, wide open smile.
        p.Arc({44, 76}, 10, 0.2f, kPi - 0.2f, 6, kInk, kArcSteps);
        p.Arc({84, 76}, 10, 0.2f, kPi - 0.2f, 6, kInk, kArcSteps);
        p.Polygon({{34, 56}, {94, 56}, {64, 24}}, kInk);
        p.Ellipse({64, 36}, {14, 7}, {0.95f, 0.35f, 0.35f, 1.0f});
    } else if (which == 1) {
        // Tongue out, one eye winking.
        p.Disc({46, 76}, 7, kInk);
        p.Line({74, 76}, {94, 76}, 6, kInk);
        // Angles from pi to 2 pi run along the lower half of the circle, which makes a smile; the
        // closed eyes above use 0 to pi and arch upwards.
        p.Arc({64, 58}, 22, kPi + 0.4f, 2 * kPi - 0.4f, 6, kInk, kArcSteps);
        p.Ellipse({70, 33}, {10, 13}, {0.95f, 0.35f, 0.40f, 1.0f});
        p.Line({70, 40}, {70, 28}, 2, {0.7f, 0.15f, 0.2f, 1.0f});
    } else {
        // Smug: half-lidded eyes, a crooked smirk.
        p.Line({32, 80}, {54, 78}, 6, kInk);
        p.Line({74, 78}, {96, 80}, 6, kInk);
        p.Disc({44, 72}, 5, kInk);
        p.Disc({86, 72}, 5, kInk);
        // The ends are trimmed unevenly, 0.6 on the left and 0.2 on the right, so the right corner
        // of the mouth sits about 7 pixels higher.
        p.Arc({72, 56}, 18, kPi + 0.6f, 2 * kPi - 0.2f, 6, kInk, kArcSteps);
    }
    faces[which] = p.Finish(which == 0 ? "mark_face1" : which == 1 ? "mark_face2" : "mark_face3", kMarkSize);
    return faces[which];
}

engine::SpritePtr Poop() {
    static engine::SpritePtr s = [] {
        Painter p(128, 128);
        const glm::vec4 dark{0.36f, 0.22f, 0.12f, 1.0f}, brown{0.55f, 0.34f, 0.18f, 1.0f};
        // Each tier is a dark ellipse under a smaller brown one raised by a pixel, so the edge is
        // thicker below (5 pixels) than above (3), like a shadow.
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
        p.Arc({64, 40}, 10, kPi + 0.3f, 2 * kPi - 0.3f, 4, kInk, kArcSteps);
        return p.Finish("mark_poop", kMarkSize);
    }();
    return s;
}

engine::SpritePtr QuestionBubble() {
    static engine::SpritePtr s = [] {
        Painter p(128, 128);
        // The tail goes first, so that the bubble's discs hide its flat top edge.
        p.Polygon({{40, 22}, {58, 22}, {30, 4}}, {0.2f, 0.2f, 0.25f, 1.0f});
        p.Disc({64, 66}, 58, {0.2f, 0.2f, 0.25f, 1.0f});
        p.Disc({64, 66}, 53, kWhite);
        // The question mark: a hook, its stem and the dot.
        const glm::vec4 blue{0.15f, 0.35f, 0.85f, 1.0f};
        // The hook starts at angle -0.9, near (75, 71), where the first stem line picks it up;
        // moving one means moving the other.
        p.Arc({64, 84}, 17, -0.9f, kPi + 0.3f, 12, blue, kArcSteps);
        p.Line({74, 70}, {64, 60}, 12, blue);
        p.Line({64, 60}, {64, 52}, 12, blue);
        p.Disc({64, 34}, 8, blue);
        return p.Finish("sign_question", kBubbleSize);
    }();
    return s;
}

engine::SpritePtr CautionSign() {
    static engine::SpritePtr s = [] {
        Painter p(128, 128);
        p.Polygon({{64, 122}, {4, 14}, {124, 14}}, {0.55f, 0.05f, 0.05f, 1.0f});
        // Drawn inside the dark triangle to leave a border round the sign.
        p.Polygon({{64, 110}, {15, 21}, {113, 21}}, {0.95f, 0.15f, 0.12f, 1.0f});
        p.Line({64, 90}, {64, 52}, 14, kWhite);
        p.Disc({64, 34}, 8, kWhite);
        return p.Finish("sign_caution", kSignSize);
    }();
    return s;
}

engine::SpritePtr Spot() {
    static engine::SpritePtr s = [] {
        Painter p(64, 64);
        // Faint discs with radii from 30 down to 5.5 pile up: the middle lies under all eight and
        // the rim under one, which gives a soft edge.
        for (int i = 0; i < 8; ++i) p.Disc({32, 32}, 30.0f - float(i) * 3.5f, {1.0f, 1.0f, 1.0f, 0.14f});
        return p.Finish("spot", 0.1f);
    }();
    return s;
}

} // namespace content::marks
