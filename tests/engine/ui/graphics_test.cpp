/*
 * Tests what UI graphics hand to the renderer, at two levels. BuildMesh yields one graphic's
 * triangles, y up and relative to its pivot, and those tests compare areas, extents, texture
 * coordinates and vertex order with hand-worked values. BuildDrawList walks a whole canvas and
 * yields commands in screen pixels with y down, which is where draw order, group alpha and mask
 * clipping are checked. The last test steps frames to follow a tint fade. Each test builds its own
 * canvas, mostly on the fixture's 1080 x 1920 screen, where one canvas unit is one pixel.
 */
#include <cmath>
#include <set>
#include "engine/core/Time.h"
#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Shadow.h"

using namespace engine;

namespace {

class GraphicsTest : public uitest::UiTest {};

// Sums triangle areas over all parts, from half the cross product of two edges. The absolute value
// makes winding irrelevant, and overlapping triangles count twice, so a mesh that covers a region
// twice shows up as too large an area.
float MeshArea(const UiMesh& m) {
    float a = 0.0f;
    // Writing the bound as i + 2 < size avoids unsigned wrap-around on an empty index list, which
    // size() - 2 would cause.
    for (auto& p : m.parts)
        for (size_t i = 0; i + 2 < p.indices.size(); i += 3) {
            glm::vec2 x = p.vertices[size_t(p.indices[i])].pos, y = p.vertices[size_t(p.indices[i + 1])].pos,
                      z = p.vertices[size_t(p.indices[i + 2])].pos;
            a += std::abs((y.x - x.x) * (z.y - x.y) - (z.x - x.x) * (y.y - x.y)) * 0.5f;
        }
    return a;
}

// One fill setting and the shape it must give. areaFraction is the share of the whole rect: an
// eighth fill anticlockwise from the right is the triangle (0,0), (100,0), (100,50), whose area is
// 2500 of 20000.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float areaFraction;
    // Radial: every vertex but the centre lies within [angleLo, angleHi] degrees, measured in
    // the rect's normalised square (0 = right, 90 = up). Linear: the covered box.
    float angleLo, angleHi;
    glm::vec2 boxLo, boxHi; // in the 200 x 100 rect centred on its pivot
};

// Area alone would accept the right amount of fill in the wrong place, so each case also checks
// where the vertices lie: by angle for radial fills, by bounding box for linear ones.
TEST_F(GraphicsTest, FillGeometry) {
    using M = Image::FillMethod;
    const FillCase cases[] = {
        {"radial empty", M::Radial360, Image::kOrigin360Top, true, 0.0f, 0.0f, 0, 0, {}, {}},
        {"radial quarter from top, clockwise", M::Radial360, Image::kOrigin360Top, true, 0.25f, 0.25f, 0, 90, {}, {}},
        {"radial quarter from top, anticlockwise", M::Radial360, Image::kOrigin360Top, false, 0.25f, 0.25f, 90, 180,
         {}, {}},
        {"radial half from bottom, clockwise", M::Radial360, Image::kOrigin360Bottom, true, 0.5f, 0.5f, 90, 270, {}, {}},
        {"radial eighth from right, anticlockwise", M::Radial360, Image::kOrigin360Right, false, 0.125f, 0.125f, 0, 45,
         {}, {}},
        {"radial full", M::Radial360, Image::kOrigin360Left, true, 1.0f, 1.0f, -360, 360, {}, {}},
        {"horizontal empty", M::Horizontal, Image::kOriginLeft, true, 0.0f, 0.0f, 0, 0, {}, {}},
        {"horizontal 30% from left", M::Horizontal, Image::kOriginLeft, true, 0.3f, 0.3f, 0, 0, {-100, -50}, {-40, 50}},
        {"horizontal 30% from right", M::Horizontal, Image::kOriginRight, true, 0.3f, 0.3f, 0, 0, {40, -50}, {100, 50}},
        {"vertical half from top", M::Vertical, Image::kOriginTop, true, 0.5f, 0.5f, 0, 0, {-100, 0}, {100, 50}},
    };
    // One image serves all the cases, so every fill property is set again on each pass and nothing
    // carries over from the case before.
    Canvas* canvas = MakeCanvas();
    Image* img = Make(canvas->GetTransform(), "fill", {540, 960}, {200, 100});
    img->SetType(Image::Type::Filled);
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillClockwise(c.clockwise);
        img->SetFillAmount(c.amount);
        UiMesh mesh;
        img->BuildMesh(mesh);
        EXPECT_NEAR(MeshArea(mesh), c.areaFraction * 200 * 100, 1.0f);
        // An empty fill must give no triangles. The loop moves on here because the checks below
        // need a part with vertices to look at.
        if (c.amount == 0.0f) {
            EXPECT_EQ(mesh.TriangleCount(), 0);
            continue;
        }
        ASSERT_EQ(mesh.parts.size(), 1u);
        const auto& verts = mesh.parts[0].vertices;
        if (c.method == M::Radial360) {
            float lo = 1e9f, hi = -1e9f;
            bool sawCentre = false;
            for (auto& v : verts) {
                // Dividing by the half size maps the rect to a square from -1 to 1, so its corner
                // (100, 50) sits at 45 degrees instead of about 27, and equal angles there match
                // the fill fractions.
                glm::vec2 n(v.pos.x / 100.0f, v.pos.y / 50.0f);
                // The centre has no meaningful angle, so it is only noted as present and left out
                // of the range.
                if (glm::length(n) < 1e-4f) {
                    sawCentre = true;
                    continue;
                }
                // atan2 gives -180 to 180, while a case may run past that. For the range 90 to 270
                // a lower-left corner at -135 becomes 225. A vertex that is really outside, say
                // -45 for the range 0 to 90, ends at 315 and fails the upper check.
                float a = glm::degrees(std::atan2(n.y, n.x));
                // Keep the angles continuous around the case's range.
                while (a < c.angleLo - 1e-3f) a += 360.0f;
                while (a > c.angleHi + 1e-3f && a - 360.0f >= c.angleLo - 1e-3f) a -= 360.0f;
                lo = std::min(lo, a);
                hi = std::max(hi, a);
            }
            EXPECT_TRUE(sawCentre);
            // A full circle has no start or end edge to compare, so that case relies on the area
            // and the centre vertex.
            if (c.amount < 1.0f) {
                EXPECT_NEAR(lo, c.angleLo, 1e-2f);
                EXPECT_NEAR(hi, c.angleHi, 1e-2f);
            }
        } else {
            // The bounds start inverted so that the first vertex sets both. A 30% fill of the 200
            // wide rect covers 60 units: -100 to -40 from the left, 40 to 100 from the right.
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (auto& v : verts) {
                lo = glm::min(lo, v.pos);
                hi = glm::max(hi, v.pos);
            }
            EXPECT_NEAR(lo.x, c.boxLo.x, 1e-3f);
            EXPECT_NEAR(lo.y, c.boxLo.y, 1e-3f);
            EXPECT_NEAR(hi.x, c.boxHi.x, 1e-3f);
            EXPECT_NEAR(hi.y, c.boxHi.y, 1e-3f);
        }
    }
}

// A quarter fill must show the left quarter of the texture, so the largest u is 0.25. Squeezing
// the whole sprite into the smaller quad would leave it at 1.
TEST_F(GraphicsTest, PartialFillCutsTheSpriteInsteadOfSqueezingIt) {
    Canvas* canvas = MakeCanvas();
    Image* img = Make(canvas->GetTransform(), "bar", {540, 960}, {200, 100});
    img->SetSprite(Sprite::FromTexture(Texture::Create(64, 32)));
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillAmount(0.25f);
    UiMesh mesh;
    img->BuildMesh(mesh);
    ASSERT_EQ(mesh.parts.size(), 1u);
    EXPECT_EQ(mesh.parts[0].texture, img->GetSprite()->texture);
    float uMax = 0.0f;
    for (auto& v : mesh.parts[0].vertices) uMax = std::max(uMax, v.uv.x);
    EXPECT_NEAR(uMax, 0.25f, 1e-5f);
    img->SetFillAmount(2.0f); // clamped
    EXPECT_EQ(img->FillAmount(), 1.0f);
}

// Borders keep their own size while the middle stretches. In a 300 x 200 rect the cuts fall 10
// units in from the sides and 20 from the bottom and top, which makes a grid of nine quads.
TEST_F(GraphicsTest, SlicedKeepsBordersAndCanDropTheCentre) {
    Canvas* canvas = MakeCanvas();
    Image* img = Make(canvas->GetTransform(), "panel", {540, 960}, {300, 200});
    auto sprite = Sprite::FromTexture(Texture::Create(60, 60));
    sprite->border = {10, 20, 10, 20}; // left, bottom, right, top
    img->SetSprite(sprite);
    img->SetType(Image::Type::Sliced);
    UiMesh mesh;
    img->BuildMesh(mesh);
    EXPECT_EQ(mesh.TriangleCount(), 9 * 2);
    // Sets reduce the vertices to their distinct coordinates. The comparison is exact, so
    // neighbouring cells must meet at identical values, not just close ones.
    std::set<float> xs, ys;
    for (auto& v : mesh.parts[0].vertices) {
        xs.insert(v.pos.x);
        ys.insert(v.pos.y);
    }
    EXPECT_EQ(xs, (std::set<float>{-150, -140, 140, 150}));
    EXPECT_EQ(ys, (std::set<float>{-100, -80, 80, 100}));
    EXPECT_NEAR(MeshArea(mesh), 300 * 200, 1.0f);
    img->SetFillCenter(false);
    // The same mesh object is passed again. The count of 16 triangles holds only if BuildMesh
    // replaces the old contents instead of adding to them. The dropped centre is 280 x 160, which
    // leaves 15200 of 60000.
    img->BuildMesh(mesh);
    EXPECT_EQ(mesh.TriangleCount(), 8 * 2);
    EXPECT_NEAR(MeshArea(mesh), 300 * 200 - 280 * 160, 1.0f);
}

TEST_F(GraphicsTest, NativeSizeAndPreserveAspect) {
    Canvas* canvas = MakeCanvas();
    Image* img = Make(canvas->GetTransform(), "icon", {540, 960}, {10, 10});
    img->SetSprite(Sprite::FromTexture(Texture::Create(120, 40)));
    img->SetNativeSize();
    EXPECT_EQ(img->GetRectTransform()->Size(), glm::vec2(120, 40));
    img->GetSprite()->pixelsPerUnit = 200.0f; // a double-resolution sprite
    // Changing the sprite's density does not resize the rect by itself in this test; the size is
    // asked for again and comes out halved, from 120 x 40 to 60 x 20.
    img->SetNativeSize();
    EXPECT_EQ(img->GetRectTransform()->Size(), glm::vec2(60, 20));

    img->GetRectTransform()->SetSizeDelta({100, 100});
    // The sprite is 3:1 and the rect square, so width is the limit: 100 wide and 100 / 3 high,
    // with the spare height split evenly above and below.
    img->SetPreserveAspect(true);
    UiMesh mesh;
    img->BuildMesh(mesh);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (auto& v : mesh.parts[0].vertices) {
        lo = glm::min(lo, v.pos);
        hi = glm::max(hi, v.pos);
    }
    EXPECT_NEAR(hi.x - lo.x, 100, 1e-3f);
    EXPECT_NEAR(hi.y - lo.y, 100.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(lo.y + hi.y, 0.0f, 1e-3f) << "centred by the pivot";
}

// The image's lower edge touches the screen bottom, so flipping y sends it to the largest y. At
// 1080 x 1920 its 50 units span 1870 to 1920; at 540 x 960 the scale is 0.5 and they span 935 to
// 960.
TEST_F(GraphicsTest, DrawListIsInScreenPixelsWithTopLeftOrigin) {
    struct Case {
        int w, h;
        glm::vec2 lo, hi; // expected DrawList bounds of a 100 x 50 image at the bottom-left
    };
    for (const Case& c : {Case{1080, 1920, {0, 1870}, {100, 1920}}, Case{540, 960, {0, 935}, {50, 960}}}) {
        SCOPED_TRACE(c.w);
        // The size is set before the canvas is made, so each case lays out for its own screen from
        // the start.
        Screen::SetSize(c.w, c.h);
        Canvas* canvas = MakeCanvas();
        Image* img = Make(canvas->GetTransform(), "corner", {50, 25}, {100, 50});
        img->SetColor({1, 0, 0, 1});
        DrawList list;
        canvas->BuildDrawList(list);
        ASSERT_EQ(list.cmds.size(), 1u);
        // An image without a sprite draws as plain colour: no texture, and two triangles for the
        // quad.
        EXPECT_EQ(list.cmds[0].texture, nullptr);
        EXPECT_EQ(list.cmds[0].indices.size(), 6u);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (auto& v : list.cmds[0].vertices) {
            lo = glm::min(lo, v.pos);
            hi = glm::max(hi, v.pos);
            EXPECT_EQ(v.color, glm::vec4(1, 0, 0, 1));
        }
        EXPECT_NEAR(lo.x, c.lo.x, 1e-3f);
        EXPECT_NEAR(lo.y, c.lo.y, 1e-3f);
        EXPECT_NEAR(hi.x, c.hi.x, 1e-3f);
        EXPECT_NEAR(hi.y, c.hi.y, 1e-3f);
        Object::Destroy(canvas->GetGameObject());
        Step();
    }
}

TEST_F(GraphicsTest, DrawOrderFollowsTheHierarchyAndSkipsHiddenGraphics) {
    Canvas* canvas = MakeCanvas();
    // Gives each graphic its own named texture, so that the commands can be told apart by name.
    auto tex = [](const char* name) {
        auto t = Texture::Create(1, 1);
        t->name = name;
        return t;
    };
    auto* a = Make<RawImage>(canvas->GetTransform(), "a", {100, 100}, {10, 10});
    auto* aChild = Make<RawImage>(a->GetTransform(), "a.child", {0, 0}, {10, 10});
    auto* b = Make<RawImage>(canvas->GetTransform(), "b", {200, 100}, {10, 10});
    auto* hidden = Make<RawImage>(canvas->GetTransform(), "hidden", {300, 100}, {10, 10});
    auto* disabled = Make<RawImage>(canvas->GetTransform(), "disabled", {300, 100}, {10, 10});
    a->SetTexture(tex("a"));
    aChild->SetTexture(tex("a.child"));
    b->SetTexture(tex("b"));
    hidden->SetTexture(tex("hidden"));
    disabled->SetTexture(tex("disabled"));
    // The two ways to hide a graphic are tested separately: switching off its object, and
    // disabling only the component.
    hidden->GetGameObject()->SetActive(false);
    disabled->SetEnabled(false);
    // Moving b first draws it first.
    b->GetTransform()->SetAsFirstSibling();
    auto* group = a->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);

    DrawList list;
    canvas->BuildDrawList(list);
    std::vector<std::string> order;
    for (auto& cmd : list.cmds) order.push_back(cmd.texture->name);
    // A parent is drawn before its child and siblings follow hierarchy order. Creation order would
    // have given a, a.child, b.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "a.child"}));
    EXPECT_FLOAT_EQ(list.cmds[1].vertices[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(list.cmds[2].vertices[0].color.a, 0.5f) << "group alpha reaches children";
    EXPECT_FLOAT_EQ(list.cmds[0].vertices[0].color.a, 1.0f);
}

// The canvases are created as 10, -5, 0, so a list in creation order would not pass.
TEST_F(GraphicsTest, CanvasesAreListedBySortingOrderAndMasksClip) {
    Canvas* top = MakeCanvas(10, "top");
    Canvas* bottom = MakeCanvas(-5, "bottom");
    Canvas* middle = MakeCanvas(0, "middle");
    Canvas* off = MakeCanvas(20, "off");
    off->SetEnabled(false);
    EXPECT_EQ(Canvas::AllCanvases(), (std::vector<Canvas*>{bottom, middle, top}));
    // A canvas under another canvas is part of it, not a canvas of its own.
    auto* nested = GameObject::CreateWith<RectTransform>("nested", middle->GetTransform())->AddComponent<Canvas>();
    // With 99 it would come last in the list if it counted as a root, so the count of three shows
    // that it is left out.
    nested->SetSortingOrder(99);
    EXPECT_EQ(Canvas::AllCanvases().size(), 3u);

    auto* viewport = MakeNode(middle->GetTransform(), "viewport", {500, 500}, {100, 100});
    viewport->AddComponent<RectMask2D>();
    Make(viewport->GetTransform(), "inside", {0, 0}, {300, 300}); // overhangs the mask
    DrawList list;
    middle->BuildDrawList(list);
    ASSERT_EQ(list.cmds.size(), 1u);
    EXPECT_TRUE(list.cmds[0].clip);
    // The clip rect is x, top, width and height with y down. The viewport spans 450 to 550 from
    // the bottom, so its top edge is at 1920 - 550 = 1370.
    EXPECT_EQ(list.cmds[0].clipRect, glm::vec4(450, 1920 - 550, 100, 100));
}

TEST_F(GraphicsTest, ShadowDrawsAnOffsetCopyBehind) {
    Canvas* canvas = MakeCanvas();
    Image* img = Make(canvas->GetTransform(), "label", {540, 960}, {100, 100});
    img->SetColor({1, 1, 1, 0.5f});
    auto* shadow = img->GetGameObject()->AddComponent<Shadow>();
    shadow->SetEffectDistance({3, -4});
    UiMesh mesh;
    img->BuildMesh(mesh);
    ASSERT_EQ(mesh.parts.size(), 1u);
    // The shadow's four vertices come first and the graphic's own four after them, so the shadow
    // is painted underneath. Indices 0 and 4 are the same corner in the two copies.
    ASSERT_EQ(mesh.parts[0].vertices.size(), 8u);
    EXPECT_EQ(mesh.TriangleCount(), 4);
    const auto& v = mesh.parts[0].vertices;
    EXPECT_EQ(v[0].pos, v[4].pos + glm::vec2(3, -4));
    // The graphic's alpha is 0.5 and the shadow's colour is left at its default, so 0.25 also pins
    // that default alpha at 0.5.
    EXPECT_FLOAT_EQ(v[0].color.a, 0.25f) << "shadow alpha times the graphic's";
    EXPECT_EQ(v[4].color, glm::vec4(1, 1, 1, 0.5f));
    shadow->SetEnabled(false);
    img->BuildMesh(mesh);
    EXPECT_EQ(mesh.parts[0].vertices.size(), 4u);
}

TEST_F(GraphicsTest, CrossFadeReachesItsTargetInUnscaledTime) {
    Canvas* canvas = MakeCanvas();
    Image* img = Make(canvas->GetTransform(), "img", {540, 960}, {100, 100});
    Time::SetTimeScale(0.0f); // paused game: UI fades still run
    img->CrossFadeColor({0.5f, 0.5f, 0.5f, 1}, 0.1f, true);
    // Starting a timed fade leaves the tint alone; it changes only as frames run.
    EXPECT_EQ(img->Tint(), glm::vec4(1.0f));
    // The step counts depend on the frame length: the 0.1 second fade must still be running after
    // three steps and be over after seven.
    Step(3);
    float mid = img->Tint().r;
    EXPECT_LT(mid, 1.0f);
    EXPECT_GT(mid, 0.5f);
    Step(4);
    EXPECT_EQ(img->Tint(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // A duration of zero applies at once, with no step in between, and keeps the red, green and
    // blue that the colour fade left.
    img->CrossFadeAlpha(0.0f, 0.0f);
    EXPECT_EQ(img->Tint(), glm::vec4(0.5f, 0.5f, 0.5f, 0)) << "alpha only";
}

} // namespace
