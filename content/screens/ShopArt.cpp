/*
 * Paints the shop's pictures in code and keeps them for the rest of the run. A shape is a
 * yes-or-no test over a square from -1 to 1; Paint asks it at each pixel centre and lays one fill
 * over another, so later calls cover earlier ones. Each kind of goods has a drawing function,
 * chosen by tab number. Pictures and Picture share the same slots, so whichever asks first has the
 * item painted and the other reuses it. Coin and Outline keep their own single sprites.
 */
#include "content/screens/ShopArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include "content/classroom/DeskSkins.h"
#include "engine/render/Texture.h"

namespace content::screens::shopart {

namespace {

// One picture takes 128 * 128 * 4 = 65536 bytes. A pixel is 2 / 128, about 0.016, wide in shape
// units, so much thinner details can slip between pixel centres.
constexpr int kSize = 128;
constexpr float kPi = 3.14159265f;

using Shape = std::function<bool(float x, float y)>; // x, y in -1..1, y up
using Rgb = std::array<float, 3>;

// Takes 0xRRGGBB: 0xFF8000 gives 1, about 0.502 and 0.
Rgb Hex(uint32_t c) { return {((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f}; }
// A `k` above 1 brightens and may push a channel past 1; Set clamps it when the pixel is written.
Rgb Shade(Rgb c, float k) { return {c[0] * k, c[1] * k, c[2] * k}; }

// A picture being painted: RGBA, y down as textures are.
struct Paint {
    // All zero to begin with, so whatever is not painted stays transparent.
    std::vector<uint8_t> px = std::vector<uint8_t>(static_cast<size_t>(kSize * kSize * 4), 0);

    // Samples pixel centres: column 0 is at -0.996 and column 127 at 0.996. Y is flipped, so row 0
    // is the top at 0.996.
    static float X(int i) { return (i + 0.5f) / kSize * 2.0f - 1.0f; }
    static float Y(int j) { return 1.0f - (j + 0.5f) / kSize * 2.0f; }
    // Lays a colour over what is there, with alpha kept separate from colour. Half-covering red on
    // opaque blue gives out = 0.5 + 1 * 0.5 = 1 and an even mix of the two; on an empty pixel the
    // new colour is kept whole. The test on `out` avoids dividing by zero when both alphas are 0.
    // `i` and `j` have to be within 0..127, as they are not checked.
    void Set(int i, int j, Rgb c, float a = 1.0f) {
        uint8_t* p = &px[(static_cast<size_t>(j) * kSize + static_cast<size_t>(i)) * 4];
        const float under = p[3] / 255.0f, out = a + under * (1.0f - a);
        for (int k = 0; k < 3; ++k) {
            const float v = out > 0.0f ? (c[static_cast<size_t>(k)] * a + p[k] / 255.0f * under * (1.0f - a)) / out : 0.0f;
            p[k] = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
        }
        p[3] = static_cast<uint8_t>(out * 255.0f);
    }
    // The shape in fill, with a darker rim so it reads on any background.
    void Fill(const Shape& s, Rgb fill, float rim = 0.06f) {
        for (int j = 0; j < kSize; ++j)
            for (int i = 0; i < kSize; ++i) {
                const float x = X(i), y = Y(j);
                if (!s(x, y)) continue;
                // A point is on the rim when a step of `rim` left, right, up or down leaves the
                // shape. The rim thus lies inside the outline: 0.06 is about 4 pixels, and a part
                // narrower than 0.12 turns all rim. A rim of 0 skips the four extra tests.
                const bool edge = rim > 0.0f && (!s(x + rim, y) || !s(x - rim, y) || !s(x, y + rim) || !s(x, y - rim));
                Set(i, j, edge ? Shade(fill, 0.62f) : fill);
            }
    }
    // Only where `clip` holds too.
    void FillIn(const Shape& clip, const Shape& s, Rgb fill, float a = 1.0f) {
        for (int j = 0; j < kSize; ++j)
            for (int i = 0; i < kSize; ++i)
                if (clip(X(i), Y(j)) && s(X(i), Y(j))) Set(i, j, fill, a);
    }
    engine::SpritePtr Sprite(const std::string& name) {
        // Moves the pixels out, so this has to be the last call on a Paint.
        auto s = engine::Sprite::FromTexture(engine::Texture::Create(kSize, kSize, std::move(px)), name);
        return s;
    }
};

// ---- shapes
Shape Box(float cx, float cy, float hw, float hh) {
    return [=](float x, float y) { return std::abs(x - cx) <= hw && std::abs(y - cy) <= hh; };
}
// Measures how far the point lies beyond an inner box that is `r` smaller on each side; only in
// the corners do both distances count. With half sizes 0.8 and 0.5 and r = 0.12, the point (0.79,
// 0.49) gives 0.11 and 0.11, and 0.0242 > 0.0144 cuts it off. Keep `r` no larger than either half
// size.
Shape RoundBox(float cx, float cy, float hw, float hh, float r) {
    return [=](float x, float y) {
        const float dx = std::max(std::abs(x - cx) - (hw - r), 0.0f), dy = std::max(std::abs(y - cy) - (hh - r), 0.0f);
        return std::abs(x - cx) <= hw && std::abs(y - cy) <= hh && dx * dx + dy * dy <= r * r;
    };
}
Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
// The heart curve (u² + v² - 1)³ = u²v³, filled: u = v = 1 gives 1 - 1 = 0, right on the edge.
// Adding 0.1 to y moves the heart down by that much.
Shape Heart(float s) {
    return [=](float x, float y) {
        const float u = x / s, v = (y + 0.1f) / s;
        const float a = u * u + v * v - 1.0f;
        return a * a * a - u * u * v * v * v <= 0.0f;
    };
}
Shape Star(float outer, float inner, int points = 5) {
    // Inside the inner circle or beyond the tips the angle cannot change the answer, and it is the
    // dear part; both tests round as the full one does.
    const float tips = inner + (outer - inner);
    return [=](float x, float y) {
        const float r = std::hypot(x, y);
        if (r <= inner) return true;
        if (r > tips) return false;
        // atan2 takes x first here, so the angle starts at straight up and one tip points upwards.
        // The added full turn keeps it positive, because fmod keeps the sign of its input.
        float a = std::atan2(x, y) + 2.0f * kPi;
        const float sector = 2.0f * kPi / static_cast<float>(points);
        const float k = std::fmod(a, sector) / sector; // 0 and 1 at a point
        // `t` is 1 at a tip and 0 midway between two; squaring it makes the arms slender. For
        // Star(0.9, 0.42) a quarter of the way through a sector, t = 0.5 and the limit is 0.42 +
        // 0.48 * 0.25 = 0.54.
        const float t = std::abs(k - 0.5f) * 2.0f;
        return r <= inner + (outer - inner) * t * t;
    };
}
// Slightly taller than wide: a size of 0.75 reaches 0.75 sideways and about 0.86 up and down.
Shape Diamond(float s) {
    return [=](float x, float y) { return std::abs(x) / s + std::abs(y) / (s * 1.15f) <= 1.0f; };
}
// The base is at -0.6s, the tip at 0.8s and the sides fall by 1.9 per unit of x. For s = 0.95 that
// is -0.57, 0.76 and a base reaching 0.7 either side.
Shape Triangle(float s) {
    return [=](float x, float y) { return y >= -0.6f * s && y <= 0.8f * s - 2.0f * std::abs(x) * 0.95f; };
}
Shape Moon(float r) {
    // The bite is moved up and to the right far enough to cross the outer circle, which leaves a
    // crescent open on that side.
    const Shape outer = Circle(0, 0, r), bite = Circle(0.35f * r, 0.2f * r, r * 0.82f);
    return [=](float x, float y) { return outer(x, y) && !bite(x, y); };
}
Shape Drop(float r) {
    const Shape bottom = Circle(0, -0.2f, r);
    // The cone is exactly as wide as the circle at its centre height, since (0.85 + 0.2) / 1.05 =
    // 1, and narrows to nothing at y = 0.85.
    return [=](float x, float y) { return bottom(x, y) || (y >= -0.2f && y <= 0.85f && std::abs(x) <= r * (0.85f - y) / 1.05f); };
}
Shape Hexagon(float r) {
    return [=](float x, float y) {
        // 0.866 is half the square root of 3. The flat sides are at the top and bottom and two
        // corners lie at x = -r and r.
        const float ax = std::abs(x), ay = std::abs(y);
        return ay <= r * 0.866f && ax * 0.866f + ay * 0.5f <= r * 0.866f;
    };
}
Shape Cloud() {
    // The box reaches down to -0.45, just below the circles, and so gives the cloud its flat
    // underside.
    const Shape a = Circle(-0.35f, -0.05f, 0.38f), b = Circle(0.1f, 0.18f, 0.45f), c = Circle(0.45f, -0.1f, 0.33f),
                base = RoundBox(0.05f, -0.2f, 0.75f, 0.25f, 0.25f);
    return [=](float x, float y) { return a(x, y) || b(x, y) || c(x, y) || base(x, y); };
}
Shape Flower() {
    return [](float x, float y) {
        const float r = std::hypot(x, y);
        // As with the star: the petals' angle matters only between the heart and the tips.
        if (r <= 0.55f) return true;
        if (r > 0.55f + 0.3f) return false;
        const float a = std::atan2(y, x);
        // The absolute cosine repeats every 72 degrees, which makes five petals. It is 0 at both
        // ends of atan2's range, so no seam shows on the left.
        return r <= 0.55f + 0.3f * std::abs(std::cos(2.5f * a));
    };
}
Shape And(Shape a, Shape b) {
    return [=](float x, float y) { return a(x, y) && b(x, y); };
}

// ---- the goods

engine::SpritePtr Eraser(int i) {
    // look.shape is an index into this list, wrapped at 12, so 13 picks the second entry.
    // Reordering the list changes how existing erasers look.
    static const std::vector<Shape> shapes{RoundBox(0, 0, 0.8f, 0.5f, 0.12f), RoundBox(0, 0, 0.8f, 0.5f, 0.4f), Circle(0, 0, 0.75f),
                                           Heart(0.72f), Star(0.9f, 0.42f), Triangle(0.95f), Diamond(0.75f), Moon(0.8f),
                                           Drop(0.55f), Hexagon(0.8f), Cloud(), Flower()};
    const deskskins::EraserLook look = deskskins::Eraser(i);
    Paint p;
    const Shape& s = shapes[static_cast<size_t>(look.shape) % shapes.size()];
    p.Fill(s, Hex(look.rubber));
    // The paper sleeve across the middle.
    p.FillIn(s, Box(0.15f, 0, 0.28f, 1.0f), Hex(look.sleeve));
    p.FillIn(s, Box(0.15f, 0, 0.06f, 1.0f), Hex(0xFFFFFF));
    return p.Sprite("eraser" + std::to_string(i));
}

engine::SpritePtr PencilCase(int i) {
    const Rgb c = Hex(deskskins::CaseShell(i));
    Paint p;
    const Shape body = RoundBox(0, -0.05f, 0.9f, 0.5f, 0.28f);
    p.Fill(body, c);
    p.FillIn(body, Box(0, 0.2f, 1.0f, 0.045f), Shade(c, 0.55f)); // the zip
    // Fourteen teeth, from -0.8 to 0.76. They are taller than the band, 0.07 against 0.045, so
    // they stick out above and below it.
    for (float x = -0.8f; x < 0.8f; x += 0.12f) p.FillIn(body, Box(x, 0.2f, 0.025f, 0.07f), Hex(0xCFD8DC));
    p.Fill(RoundBox(0.62f, 0.05f, 0.09f, 0.17f, 0.08f), Hex(0xB0BEC5), 0.04f); // the pull
    p.FillIn(body, Box(0, -0.3f, 0.9f, 0.05f), Shade(c, 1.25f));
    return p.Sprite("case" + std::to_string(i));
}

engine::SpritePtr NotePaper(int i) {
    const deskskins::NoteLook look = deskskins::Note(i);
    const Rgb paper = Hex(look.paper);
    const Rgb ink = Hex(look.ink);
    // Patterns 0 to 5 have rulings of their own; another number leaves a plain sheet with the ring
    // holes.
    const int pattern = look.pattern;
    Paint p;
    const Shape sheet = RoundBox(0, 0, 0.7f, 0.9f, 0.06f);
    p.Fill(sheet, paper, 0.03f);
    // Steps from -0.7 to 0.7 in eight lines. The limit is 0.71 because repeated adding of 0.2 may
    // end a hair above 0.7 and lose the last line; the other loops here allow for the same.
    for (float y = -0.7f; y <= 0.71f; y += 0.2f) {
        if (pattern == 0 || pattern == 3) p.FillIn(sheet, Box(0, y, 0.62f, 0.012f), ink);             // lined
        if (pattern == 1) p.FillIn(sheet, Box(0, y, 0.62f, 0.01f), ink);                                // grid
        if (pattern == 2)
            for (float x = -0.6f; x <= 0.61f; x += 0.2f) p.FillIn(sheet, Circle(x, y, 0.025f), ink);   // dotted
        // Leaves out the line at 0.7, so the letter keeps a clear top.
        if (pattern == 4 && y < 0.6f) p.FillIn(sheet, Box(0.05f, y, 0.45f, 0.012f), ink);              // letter
    }
    // The upright half of the grid, drawn once, outside the loop that made the level lines.
    if (pattern == 1)
        for (float x = -0.6f; x <= 0.61f; x += 0.2f) p.FillIn(sheet, Box(x, 0, 0.01f, 0.8f), ink);
    if (pattern == 3) p.FillIn(sheet, Box(-0.45f, 0, 0.012f, 0.85f), Hex(0xE57373)); // margin
    if (pattern == 4) p.Fill(Star(0.18f, 0.08f), Hex(0xFFCA28), 0.0f);
    if (pattern == 5)
        for (float y = -0.6f; y <= 0.61f; y += 0.3f)
            for (float dy = -0.08f; dy <= 0.081f; dy += 0.04f) p.FillIn(sheet, Box(0, y + dy, 0.62f, 0.006f), ink); // staves
    // Ring holes down the side.
    for (float y = -0.7f; y <= 0.71f; y += 0.35f) p.FillIn(sheet, Circle(-0.6f, y, 0.05f), Hex(0x9E9E9E));
    return p.Sprite("note" + std::to_string(i));
}

engine::SpritePtr Pencil(int i) {
    const Rgb c = Hex(deskskins::PencilBody(i));
    // Drawn along x, then read with a 45-degree turn so the pencil lies diagonally.
    auto turned = [](const Shape& s) {
        // Turns the point that is looked up, not the shape. The picture's (0.67, 0.67) reads the
        // pencil at about x = 0.95, so the tip points to the upper right. Along the diagonal there
        // is room up to about 1.41, which is why the eraser end can lie at -1.08.
        return [s](float x, float y) { return s((x + y) * 0.7071f, (y - x) * 0.7071f); };
    };
    Paint p;
    p.Fill(turned(Box(-0.1f, 0, 0.7f, 0.16f)), c, 0.04f);                                  // body
    p.FillIn(turned(Box(-0.1f, 0, 0.7f, 0.16f)), turned(Box(-0.1f, 0.05f, 0.7f, 0.03f)), Shade(c, 1.3f));
    p.Fill(turned(Box(-0.86f, 0, 0.07f, 0.16f)), Hex(0xB0BEC5), 0.03f);                    // ferrule
    p.Fill(turned(RoundBox(-1.0f, 0, 0.08f, 0.16f, 0.07f)), Hex(0xF48FB1), 0.03f);         // eraser end
    // Starts at the body's half width of 0.16 at x = 0.6 and narrows to a point at 0.95. The lead
    // repeats the same cone from 0.85 on, so their sides line up.
    p.Fill(turned([](float x, float y) { return x >= 0.6f && x <= 0.95f && std::abs(y) <= 0.16f * (0.95f - x) / 0.35f; }),
           Hex(0xF3D9A4), 0.03f); // wood
    p.Fill(turned([](float x, float y) { return x >= 0.85f && x <= 0.95f && std::abs(y) <= 0.16f * (0.95f - x) / 0.35f; }),
           Hex(0x37474F), 0.0f); // lead
    return p.Sprite("pencil" + std::to_string(i));
}

engine::SpritePtr Sticker(int i) {
    // Also indexed by look.shape and wrapped, here at six. The third entry, number 2, is the
    // circle that gets the face below.
    static const std::vector<Shape> shapes{Star(0.85f, 0.4f), Heart(0.7f), Circle(0, 0, 0.72f), Flower(), Diamond(0.72f), Cloud()};
    const deskskins::StickerLook look = deskskins::Sticker(i);
    Paint p;
    const Shape& s = shapes[static_cast<size_t>(look.shape) % shapes.size()];
    // A white cut edge around the picture, as stickers have.
    const Shape grown = [s](float x, float y) { return s(x * 0.86f, y * 0.86f); };
    // `grown` looks up the shape at 0.86 of the distance, which makes it 1 / 0.86, about 1.16
    // times as large. The star's tips go from 0.85 to 0.99 and still fit the picture.
    p.Fill(grown, Hex(0xFFFFFF), 0.03f);
    p.Fill(s, Hex(look.colour));
    if (look.shape == 2) { // a smile
        p.Fill(Circle(-0.25f, 0.18f, 0.09f), Hex(0x3E2723), 0.0f);
        p.Fill(Circle(0.25f, 0.18f, 0.09f), Hex(0x3E2723), 0.0f);
        // The mouth is a dark cap with a yellow one laid over it, set higher and smaller. The dark
        // bottom is at -0.40 and the yellow one at -0.28, which leaves a smile 0.12 thick. The
        // yellow is fixed, so it blends in only on a sticker of that same colour.
        p.Fill(And(Circle(0, 0.05f, 0.45f), [](float, float y) { return y < -0.12f; }), Hex(0x3E2723), 0.0f);
        p.Fill(And(Circle(0, 0.12f, 0.4f), [](float, float y) { return y < -0.1f; }), Hex(0xFFEB3B), 0.0f);
    }
    return p.Sprite("sticker" + std::to_string(i));
}

} // namespace

const std::vector<Tab>& Tabs() {
    using namespace deskskins;
    // The order is the tab number used everywhere here, and has to match kDraw. The counts come
    // from deskskins, so items added there get slots without a change here.
    static const std::vector<Tab> tabs{{"ERASERS", ItemCount(Erasers)}, {"CASES", ItemCount(Cases)}, {"NOTES", ItemCount(Notes)},
                                       {"PENCILS", ItemCount(Pencils)}, {"STICKERS", ItemCount(Stickers)}};
    return tabs;
}

namespace {

// Each picture is painted when first asked for: the desk wants one sticker, and the five tabs
// together hold about 4 MB of pixels.
using Draw = engine::SpritePtr (*)(int);
// Indexed by tab. A new tab needs an entry both here and in Tabs; Slots refuses a number that only
// one of them has.
constexpr Draw kDraw[] = {Eraser, PencilCase, NotePaper, Pencil, Sticker};

// Gives the tab's cache, one slot per item with null for those not painted yet, or null for an
// unknown tab. The resize does its work on the first call; later ones ask for the same size, so
// references handed out earlier stay valid.
std::vector<engine::SpritePtr>* Slots(int tab) {
    static std::vector<std::vector<engine::SpritePtr>> all(std::size(kDraw));
    if (tab < 0 || tab >= static_cast<int>(std::min(Tabs().size(), std::size(kDraw)))) return nullptr;
    auto& slots = all[static_cast<size_t>(tab)];
    slots.resize(static_cast<size_t>(Tabs()[static_cast<size_t>(tab)].items));
    return &slots;
}

// Paints the item if its slot is empty and returns the slot itself. It checks neither index, so
// callers have to get the slots from Slots and keep `item` below their size.
engine::SpritePtr& Painted(int tab, std::vector<engine::SpritePtr>& slots, size_t item) {
    engine::SpritePtr& s = slots[item];
    if (!s) s = kDraw[tab](static_cast<int>(item));
    return s;
}

} // namespace

const std::vector<engine::SpritePtr>& Pictures(int tab) {
    static const std::vector<engine::SpritePtr> none;
    std::vector<engine::SpritePtr>* slots = Slots(tab);
    if (!slots) return none;
    // Fills only the gaps: items that Picture has already painted are kept.
    for (size_t i = 0; i < slots->size(); ++i) Painted(tab, *slots, i);
    return *slots;
}

engine::SpritePtr Picture(int tab, int item) {
    std::vector<engine::SpritePtr>* slots = Slots(tab);
    if (!slots || item < 0 || static_cast<size_t>(item) >= slots->size()) return nullptr;
    return Painted(tab, *slots, static_cast<size_t>(item));
}

const engine::SpritePtr& Coin() {
    static engine::SpritePtr coin;
    if (!coin) {
        Paint p;
        p.Fill(Circle(0, 0, 0.95f), Hex(0xCC8A0D), 0.0f);
        p.Fill(Circle(0, 0, 0.75f), Hex(0xFCC729), 0.0f);
        // A ring from radius 0.27 to 0.45, with a gap on the right where x > 0.1 and y is within
        // 0.2 of the middle.
        p.Fill(And(Circle(0, 0, 0.45f), [](float x, float y) { return !(std::hypot(x, y) < 0.27f) && !(x > 0.1f && std::abs(y) < 0.2f); }),
               Hex(0xCC8A0D), 0.0f); // a "C"
        coin = p.Sprite("coin");
    }
    return coin;
}

const engine::SpritePtr& Outline() {
    static engine::SpritePtr outline;
    if (!outline) {
        constexpr int n = 64, r = 24, w = 8;
        // White everywhere, with only alpha written below, so a tint gives the frame its colour.
        std::vector<uint8_t> px(static_cast<size_t>(n * n * 4), 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The nearest point of an inner square from 24 to 40. From there the distance is
                // straight along the sides and round in the corners, so one formula covers both.
                const float cx = std::clamp(x + 0.5f, float(r), float(n - r)), cy = std::clamp(y + 0.5f, float(r), float(n - r));
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // Opaque between distances 16 and 24, fading over one pixel at either side: 16
                // gives 0.5, 15.5 gives 0, and the centre comes out clear.
                const float a = std::clamp(std::min(float(r) - d + 0.5f, d - float(r - w) + 0.5f), 0.0f, 1.0f);
                px[(static_cast<size_t>(y) * n + static_cast<size_t>(x)) * 4 + 3] = static_cast<uint8_t>(a * 255.0f);
            }
        outline = engine::Sprite::FromTexture(engine::Texture::Create(n, n, std::move(px)), "outline");
        // The border equals the corner radius, so the corners keep their shape and the middle 64 -
        // 48 = 16 pixels stretch.
        outline->border = glm::vec4(float(r));
    }
    return outline;
}

} // namespace content::screens::shopart
