/*
 * Tests how rectangles are placed from anchors, pivot, size and anchored position, and how that
 * placement reacts to change. Most tests set layout values on a small tree and compare the world
 * corners, which on these canvases are screen pixels with y up, with positions worked out by hand.
 * The later ones go the other way: they move, resize, reparent or rotate a rect and check which
 * values are kept and which are recomputed. Setters take effect immediately here, but a new screen
 * size reaches an existing canvas through a frame step.
 */
#include <cmath>
#include "UiTestSupport.h"

using namespace engine;
using uitest::Vec;

namespace {

class LayoutTest : public uitest::UiTest {};

// Compares all four corners with an upright box from lo to hi. GetWorldCorners fills them
// clockwise from the bottom-left, and z is dropped. Checking the other two corners as well catches
// a rotated or skewed rect whose diagonal happens to match.
void ExpectCorners(const RectTransform* rt, glm::vec2 lo, glm::vec2 hi, float eps = 1e-3f) {
    glm::vec3 c[4];
    rt->GetWorldCorners(c);
    glm::vec2 bl(c[0]), tl(c[1]), tr(c[2]), br(c[3]);
    EXPECT_NEAR(bl.x, lo.x, eps) << "bottom-left " << Vec(bl) << " want " << Vec(lo);
    EXPECT_NEAR(bl.y, lo.y, eps) << "bottom-left " << Vec(bl) << " want " << Vec(lo);
    EXPECT_NEAR(tr.x, hi.x, eps) << "top-right " << Vec(tr) << " want " << Vec(hi);
    EXPECT_NEAR(tr.y, hi.y, eps) << "top-right " << Vec(tr) << " want " << Vec(hi);
    EXPECT_NEAR(tl.x, lo.x, eps);
    EXPECT_NEAR(tl.y, hi.y, eps);
    EXPECT_NEAR(br.x, hi.x, eps);
    EXPECT_NEAR(br.y, lo.y, eps);
}

// The size is the anchor range in parent units plus sizeDelta, and the pivot point is the spot at
// the pivot's fraction of that range plus pos. For "stretch, shifted" the size is 1080 - 40 by
// 1920 - 100, the pivot lands on (550, 965), and the corners are (30, 55) and (1070, 1875).
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
    glm::vec2 lo, hi; // expected screen corners on the 1080 x 1920 canvas
};

TEST_F(LayoutTest, AnchorsPivotAndSizeOnTheCanvas) {
    const LayoutCase cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 200}, {490, 860}, {590, 1060}},
        {"centre offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {100, 200}, {520, 820}, {620, 1020}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850}, {1070, 1900}},
        {"top-left, centre pivot", {0, 1}, {0, 1}, {0.5f, 0.5f}, {60, -60}, {100, 100}, {10, 1810}, {110, 1910}},
        {"full stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50}, {1060, 1870}},
        {"stretch, shifted", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 5}, {-40, -100}, {30, 55}, {1070, 1875}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {0, 200}, {0, 1690}, {1080, 1890}},
        {"left column", {0, 0}, {0, 1}, {0, 0.5f}, {40, 0}, {200, -20}, {40, 10}, {240, 1910}},
        {"pivot right-bottom", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {100, 100}, {440, 960}, {540, 1060}},
        {"pivot outside the rect", {0.5f, 0.5f}, {0.5f, 0.5f}, {2, 0.5f}, {0, 0}, {100, 100}, {340, 910}, {440, 1010}},
        // Anchor range (0.25..0.75): 540 x 960; the pivot (0,0) picks the range's lower-left.
        {"quarter anchors, corner pivot", {0.25f, 0.25f}, {0.75f, 0.75f}, {0, 0}, {10, 10}, {0, 0}, {280, 490},
         {820, 1450}},
    };
    // The nodes of all the cases stay on one canvas. A rect depends on its parent and its own
    // values, not on its siblings, so they do not disturb each other.
    Canvas* canvas = MakeCanvas();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* go = GameObject::CreateWith<RectTransform>(c.name, canvas->GetTransform());
        auto* rt = Rect(go);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.pos);
        ExpectCorners(rt, c.lo, c.hi);
        // Rect() is relative to the pivot.
        UiRect r = rt->Rect();
        EXPECT_NEAR(r.width, c.hi.x - c.lo.x, 1e-3f);
        EXPECT_NEAR(r.height, c.hi.y - c.lo.y, 1e-3f);
        // The lower-left corner is minus the pivot's fraction of the size. With pivot x = 2 and a
        // width of 100, x is -200, so the whole rect lies to the left of its pivot.
        EXPECT_NEAR(r.x, -c.pivot.x * r.width, 1e-3f);
        EXPECT_NEAR(r.y, -c.pivot.y * r.height, 1e-3f);
    }
}

// The scale is the screen height over 1920, so the canvas is 1920 units high on each of these
// screens and only its width varies. For 1080 x 2340 the scale is 1.21875 and the width 1080 /
// 1.21875, about 886.15 units.
struct ScreenCase {
    int w, h;
    float scale;          // pixels per canvas unit
    glm::vec2 canvasSize; // canvas units
};

TEST_F(LayoutTest, CanvasScalesByScreenHeight) {
    const ScreenCase cases[] = {
        {1080, 1920, 1.0f, {1080, 1920}},
        {540, 960, 0.5f, {1080, 1920}},
        {1080, 2340, 1.21875f, {886.1538f, 1920}},
        {1440, 2560, 4.0f / 3.0f, {1080, 1920}},
        {1536, 2048, 16.0f / 15.0f, {1440, 1920}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSize(c.w, c.h);
        Canvas* canvas = MakeCanvas();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        glm::vec2 size = canvas->GetRectTransform()->Size();
        EXPECT_NEAR(size.x, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(size.y, c.canvasSize.y, 1e-2f);
        // The canvas covers the screen exactly.
        ExpectCorners(canvas->GetRectTransform(), {0, 0}, {float(c.w), float(c.h)}, 1e-2f);
        // A 100-unit square in the top-right corner is 100 * scale pixels.
        auto* corner = Rect(GameObject::CreateWith<RectTransform>("corner", canvas->GetTransform()));
        corner->SetAnchors({1, 1}, {1, 1});
        corner->SetPivot({1, 1});
        corner->SetSizeDelta({100, 100});
        // On the 1080 x 2340 screen the square is 121.875 pixels wide, so its lower-left corner is
        // at (958.125, 2218.125).
        float px = 100.0f * c.scale;
        ExpectCorners(corner, {c.w - px, c.h - px}, {float(c.w), float(c.h)}, 1e-2f);
        // A stretched child follows the canvas.
        auto* full = Rect(GameObject::CreateWith<RectTransform>("full", canvas->GetTransform()));
        full->SetAnchors({0, 0}, {1, 1});
        full->SetSizeDelta({0, 0});
        ExpectCorners(full, {0, 0}, {float(c.w), float(c.h)}, 1e-2f);
        // Each screen size gets a fresh canvas, so this test covers the layout at creation;
        // resizing a live canvas has a test of its own.
        Object::Destroy(canvas->GetGameObject());
        Step();
    }
}

// No setter is called after the resize, so the new size must travel from the canvas through the
// panel to the badge. At half scale the panel is 540 x 480 pixels and the 50 unit badge 25 pixels
// wide, still in the panel's top-right corner.
TEST_F(LayoutTest, ScreenResizeRelaysTheWholeTree) {
    Canvas* canvas = MakeCanvas();
    auto* panel = Rect(GameObject::CreateWith<RectTransform>("panel", canvas->GetTransform()));
    panel->SetAnchors({0, 0}, {1, 0.5f}); // bottom half
    panel->SetSizeDelta({0, 0});
    auto* badge = Rect(GameObject::CreateWith<RectTransform>("badge", panel));
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    badge->SetSizeDelta({50, 50});
    ExpectCorners(badge, {1030, 910}, {1080, 960});
    Screen::SetSize(540, 960);
    Step(); // the event system refreshes canvases before updates
    ExpectCorners(panel, {0, 0}, {540, 480});
    ExpectCorners(badge, {515, 455}, {540, 480});
}

TEST_F(LayoutTest, SizeAndOffsetSetters) {
    Canvas* canvas = MakeCanvas();
    auto* rt = Rect(GameObject::CreateWith<RectTransform>("r", canvas->GetTransform()));
    rt->SetAnchors({0.25f, 0}, {0.75f, 1}); // 540 wide, full height
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({0, 0});

    // The anchors stay where they are, so the wanted size is reached through sizeDelta: 300 - 540
    // = -240. The rect resizes about its pivot, which stays at (540, 960).
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_NEAR(rt->Size().x, 300, 1e-3f);
    EXPECT_NEAR(rt->SizeDelta().x, -240, 1e-3f);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
    EXPECT_NEAR(rt->Size().y, 100, 1e-3f);
    ExpectCorners(rt, {390, 910}, {690, 1010});

    // Offsets are the corners relative to their anchors; setting them moves only that corner.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_NEAR(rt->OffsetMin().x, 10, 1e-3f);
    EXPECT_NEAR(rt->OffsetMax().y, -40, 1e-3f);
    ExpectCorners(rt, {280, 20}, {780, 1880});

    // The inset counts inwards from the parent's edge, not from the current anchors: the top lies
    // at 1920 - 15 and the right side at 1080 - 5. Each call places one axis and leaves the other
    // alone, so both results hold at the end.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 80);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 5, 200);
    ExpectCorners(rt, {875, 1825}, {1075, 1905});
}

// The anchored position is the local position minus the anchor point, so writing either one must
// update the other.
TEST_F(LayoutTest, MovingTheTransformUpdatesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    auto* parent = Rect(GameObject::CreateWith<RectTransform>("parent", canvas->GetTransform()));
    parent->SetAnchors({0, 0}, {0, 0});
    parent->SetPivot({0, 0});
    parent->SetSizeDelta({400, 400});
    parent->SetAnchoredPosition({100, 100});
    auto* child = Rect(GameObject::CreateWith<RectTransform>("child", parent));
    child->SetAnchors({1, 1}, {1, 1});
    child->SetSizeDelta({20, 20});
    // Local space is relative to the parent's pivot: its top-right anchor is (400, 400).
    EXPECT_EQ(child->LocalPosition(), glm::vec3(400, 400, 0));
    // The anchor is at (400, 400), so (350, 380) reads back as an anchored position of (-50, -20).
    child->SetLocalPosition({350, 380, 0});
    EXPECT_EQ(child->AnchoredPosition(), glm::vec2(-50, -20));
    // The parent's lower-left corner is at (100, 100), so this is local (200, 200), which is 200
    // short of the anchor on both axes.
    child->SetPosition({300, 300, 0}); // world = screen pixels
    EXPECT_NEAR(child->AnchoredPosition().x, -200, 1e-3f);
    EXPECT_NEAR(child->AnchoredPosition().y, -200, 1e-3f);
    // A parent resize keeps the anchored position and moves the child with its anchor.
    parent->SetSizeDelta({600, 600});
    EXPECT_NEAR(child->Position().x, 100 + 600 - 200, 1e-3f);
    // Scale and rotation of the parent carry into the world corners.
    parent->SetLocalScale({2, 2, 1});
    // The child's centre is at local (400, 400) with 10 units on either side. The parent scales
    // about its pivot at (100, 100), so both the distance and the child's size double.
    ExpectCorners(child, {100 + 2 * 390.0f, 100 + 2 * 390.0f}, {100 + 2 * 410.0f, 100 + 2 * 410.0f});
}

// The lower-left corners of a and b are at (150, 150) and (650, 650), because MakeNode places them
// by their centres.
TEST_F(LayoutTest, ReparentingKeepsLocalValuesOrWorldPosition) {
    Canvas* canvas = MakeCanvas();
    auto* a = Rect(MakeNode(canvas->GetTransform(), "a", {200, 200}, {100, 100}));
    auto* b = Rect(MakeNode(canvas->GetTransform(), "b", {800, 800}, {300, 300}));
    auto* child = Rect(GameObject::CreateWith<RectTransform>("child", a));
    child->SetAnchors({0, 0}, {0, 0});
    child->SetPivot({0, 0});
    child->SetSizeDelta({10, 10});
    child->SetAnchoredPosition({5, 5});
    ExpectCorners(child, {155, 155}, {165, 165});

    child->SetParent(b, false); // layout values kept: same place relative to the new parent
    EXPECT_EQ(child->AnchoredPosition(), glm::vec2(5, 5));
    ExpectCorners(child, {655, 655}, {665, 665});

    // To stay at 655 on screen under a, whose corner is at 150, the anchored position has to
    // change from 5 to 505.
    child->SetParent(a, true); // world position kept
    ExpectCorners(child, {655, 655}, {665, 665});
    EXPECT_NEAR(child->AnchoredPosition().x, 505, 1e-3f);
}

TEST_F(LayoutTest, ScreenPointToLocalPointFollowsRotationAndScale) {
    Canvas* canvas = MakeCanvas();
    auto* rt = Rect(MakeNode(canvas->GetTransform(), "r", {540, 960}, {200, 100}));
    glm::vec2 local;
    // The point is the rect's top-right corner, so the local result is half the size. The assert
    // stops the test on failure, before the output is read.
    ASSERT_TRUE(rt->ScreenPointToLocalPoint({640, 1010}, local));
    EXPECT_NEAR(local.x, 100, 1e-3f);
    EXPECT_NEAR(local.y, 50, 1e-3f);
    rt->SetLocalEulerAngles({0, 0, 90}); // now 100 wide, 200 tall on screen
    // The two points are chosen to swap results under rotation: an unrotated 200 x 100 rect would
    // miss the first and contain the second.
    EXPECT_TRUE(rt->ContainsScreenPoint({540 + 45, 960 + 95}));
    EXPECT_FALSE(rt->ContainsScreenPoint({540 + 95, 960 + 45}));
    // At zero scale the transform cannot be inverted. The point tested is the pivot itself, which
    // a rect of any visible size here would contain.
    rt->SetLocalScale({0, 0, 1}); // collapsed: nothing can be hit
    EXPECT_FALSE(rt->ContainsScreenPoint({540, 960}));
}

} // namespace
