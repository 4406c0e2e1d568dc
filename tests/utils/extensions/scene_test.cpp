/*
 * Checks the scene, texture, scrolling and outline helpers against small hand-built scenes whose
 * results can be worked out on paper. UI tests build their tree through `Node`, call a helper and
 * then read back positions, colours or mesh data. The scrolling tests share one fixture: `Build`
 * must run first, since it fills the pointers that the helpers and `InView` use. The outline tests
 * compare a mesh built with the effect against one built by `Plain` without it. Floats that pass
 * through rotation, trigonometry or scrolling are compared with a tolerance.
 */
#include <array>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/EngineSystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "support/EngineTest.h"
#include "utils/util/ExtensionMethods.h"
#include "utils/ui/SmoothOutline.h"
#include "utils/extensions/ImageExtensions.h"
#include "utils/extensions/RectBoundsExtension.h"
#include "utils/extensions/ScrollRectExtensions.h"
#include "utils/extensions/SpriteExtensions.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using TQUL::Extensions::RectBoundsExtension;
using TQUL::Extensions::ScrollRectExtensions;
using Vantor::VTUL::Utils::SmoothOutline;

namespace {

// The cast is unchecked, so the object must have been created with a RectTransform, as `Node` does
// through `CreateWith`.
RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->GetTransform()); }

// A UI node of `size` whose pivot sits at `pos` from the parent's anchor point.
RectTransform* Node(Transform* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                    glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 pivot = {0.5f, 0.5f}) {
    RectTransform* rt = Rect(GameObject::CreateWith<RectTransform>(name, parent));
    // Both anchors get the same point, so the node does not stretch with its parent and the size
    // delta set below is its real size.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// ---------------------------------------------------------------- scene tree

class SceneTreeTest : public cstest::EngineTest {};

TEST_F(SceneTreeTest, FindInChildrenComparesEachChildBeforeItsSubtree) {
    // root -> a -> deep "target"; root -> "target" (later direct child); root -> b -> "hidden"
    GameObject* root = GameObject::Create("root");
    // `a` is created before the direct child called "target", so its subtree is searched first;
    // the first expectation below depends on this order.
    GameObject* a = GameObject::Create("a", root->GetTransform());
    GameObject* deep = GameObject::Create("target", a->GetTransform());
    GameObject::Create("target", root->GetTransform());
    GameObject* b = GameObject::Create("b", root->GetTransform());
    GameObject* hidden = GameObject::Create("hidden", b->GetTransform());
    GameObject* inner = GameObject::Create("b", b->GetTransform());
    // Switching `b` off takes its whole subtree out of the active scene, so finding "hidden" and
    // `b` itself shows that the search ignores active state.
    b->SetActive(false);

    // The search goes depth first: `a` is compared, then `a`'s children, and the match there ends
    // it before the shallower "target" under the root is reached. A level-by-level search would
    // return the other object.
    EXPECT_EQ(ExtensionMethods::FindInChildren(root, "target"), deep);
    EXPECT_EQ(ExtensionMethods::FindInChildren(root->GetTransform(), "target"), deep->GetTransform());
    // The child named "b" wins over its own child of the same name; inactive ones count.
    EXPECT_EQ(ExtensionMethods::FindInChildren(root, "b"), b);
    // Started from `b`, the search skips `b` itself and so reaches the inner object of the same
    // name.
    EXPECT_EQ(ExtensionMethods::FindInChildren(b, "b"), inner);
    EXPECT_EQ(ExtensionMethods::FindInChildren(root, "hidden"), hidden);
    // Only descendants: the object itself is not compared.
    EXPECT_EQ(ExtensionMethods::FindInChildren(root, "root"), nullptr);
    EXPECT_EQ(ExtensionMethods::FindInChildren(root, "missing"), nullptr);
    // The cast picks the GameObject overload; a bare nullptr would fit the Transform one as well.
    EXPECT_EQ(ExtensionMethods::FindInChildren(static_cast<const GameObject*>(nullptr), "a"), nullptr);
}

TEST_F(SceneTreeTest, GetChildrenListsTheDirectChildrenInOrder) {
    GameObject* root = GameObject::Create("root");
    GameObject* first = GameObject::Create("1", root->GetTransform());
    GameObject* second = GameObject::Create("2", root->GetTransform());
    GameObject::Create("grandchild", first->GetTransform());
    // Reversing the siblings makes their order differ from the order of creation, so the
    // expectation below can tell the two apart.
    second->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(ExtensionMethods::GetChildren(root->GetTransform()),
              (std::vector<Transform*>{second->GetTransform(), first->GetTransform()}));
    // A leaf and a null parent both give an empty list, and the grandchild stays out of the root's
    // list above.
    EXPECT_TRUE(ExtensionMethods::GetChildren(second->GetTransform()).empty());
    EXPECT_TRUE(ExtensionMethods::GetChildren(nullptr).empty());
}

// ---------------------------------------------------------------- textures

struct ClipCase {
    const char* name;
    // Texture size, crop size, then the horizontal and vertical shift added to the centred
    // position.
    int texW, texH, width, height, padH, padV;
    engine::UiRect expected;
};
// GoogleTest finds this by argument type, and PrintToStringParamName turns its output into the
// test's name. Names must therefore be unique and hold just letters, digits and underscores.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class ClipRectTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipRectTest, CentresTheCropAndShiftsItByThePaddings) {
    const ClipCase& c = GetParam();
    engine::Texture tex(c.texW, c.texH);
    EXPECT_EQ(ExtensionMethods::ClipRectMiddleCenter(tex, c.width, c.height, c.padH, c.padV), c.expected);
    // The array form takes the same four numbers in the same order and has to agree with the form
    // taking separate arguments.
    const std::array<int, 4> clip{c.width, c.height, c.padH, c.padV};
    EXPECT_EQ(ExtensionMethods::ClipRectMiddleCenter(tex, clip), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Crops, ClipRectTest,
                         ::testing::Values(ClipCase{"Centred", 100, 80, 50, 40, 0, 0, {25, 20, 50, 40}},
                                           ClipCase{"OddHalvesRoundDown", 100, 80, 50, 41, 0, 0, {25, 19, 50, 41}},
                                           ClipCase{"Padded", 100, 80, 50, 40, 3, -2, {28, 18, 50, 40}},
                                           ClipCase{"LargerThanTexture", 10, 10, 15, 10, 0, 0, {-2, 0, 15, 10}}),
                         ::testing::PrintToStringParamName());

TEST(ClipRectClipArrayTest, MissingPaddingsAreZeroAndASizeIsRequired) {
    engine::Texture tex(64, 32);
    // (64 - 32) / 2 = 16 and (32 - 16) / 2 = 8. In the next check the third element is the
    // horizontal padding, which moves x from 16 to 20 and leaves y alone.
    EXPECT_EQ(ExtensionMethods::ClipRectMiddleCenter(tex, std::array<int, 2>{32, 16}), (engine::UiRect{16, 8, 32, 16}));
    EXPECT_EQ(ExtensionMethods::ClipRectMiddleCenter(tex, std::array<int, 3>{32, 16, 4}), (engine::UiRect{20, 8, 32, 16}));
    // With one element there is no height to centre, so the call throws instead of assuming a
    // value.
    EXPECT_THROW(ExtensionMethods::ClipRectMiddleCenter(tex, std::array<int, 1>{32}), std::invalid_argument);
}

TEST(NativeSizeSpriteTest, CoversTheTextureWithAPivotAtTheLowerLeft) {
    auto tex = engine::Texture::Create(30, 20);
    auto sprite = ExtensionMethods::CreateNativeSizeSprite(tex);
    // The sprite refers to the same texture object, not to a copy of its pixels.
    EXPECT_EQ(sprite->texture, tex);
    EXPECT_EQ(sprite->rect, glm::vec4(0, 0, 30, 20));
    EXPECT_EQ(sprite->pivot, glm::vec2(0, 0));
    // A null texture has no size to take the rect from and is refused with an exception.
    EXPECT_THROW(ExtensionMethods::CreateNativeSizeSprite(nullptr), std::invalid_argument);
}

TEST_F(SceneTreeTest, SetAlphaKeepsTheColour) {
    auto* canvas = engine::Canvas::Create();
    auto* image = Node(canvas->GetTransform(), "img", {0, 0}, {10, 10})->GetGameObject()->AddComponent<engine::Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    TQUL::Extensions::ImageExtensions::SetAlpha(image, 0.25f);
    // Compared exactly: red, green and blue must come back unchanged while alpha alone is
    // replaced.
    EXPECT_EQ(image->Color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
    auto* sprite = GameObject::Create("sprite")->AddComponent<engine::SpriteRenderer>();
    sprite->color = {0.1f, 0.2f, 0.3f, 0.9f};
    // Zero is a valid alpha here and must be written like any other value.
    TQUL::Extensions::SpriteExtensions::SetAlpha(sprite, 0.0f);
    EXPECT_EQ(sprite->color, glm::vec4(0.1f, 0.2f, 0.3f, 0.0f));
}

// ---------------------------------------------------------------- bounds and scrolling

TEST_F(SceneTreeTest, TransformBoundsToEnclosesTheCornersInTheTargetsSpace) {
    auto* canvas = engine::Canvas::Create();
    // The target and the holder share one position, so their places cancel out and the result
    // depends on the holder's scale and turn and the source's own offset.
    RectTransform* target = Node(canvas->GetTransform(), "target", {100, 50}, {10, 10});
    RectTransform* holder = Node(canvas->GetTransform(), "holder", {100, 50}, {10, 10});
    holder->SetLocalScale({2, 2, 1});
    holder->SetLocalEulerAngles({0, 0, 90});
    // 100 x 50, centred 10 to the right of the holder's origin: scaled twice and turned a
    // quarter, it spans 100 wide and 200 high, centred 20 above the target's origin.
    RectTransform* source = Node(holder, "source", {10, 0}, {100, 50});
    const auto box = RectBoundsExtension::TransformBoundsTo(source, target);
    // The tolerance absorbs the rounding of a quarter turn, whose cosine is not exactly zero in
    // floating point.
    EXPECT_NEAR(box.Size().x, 100, 1e-3f);
    EXPECT_NEAR(box.Size().y, 200, 1e-3f);
    EXPECT_NEAR(box.Center().x, 0, 1e-3f);
    EXPECT_NEAR(box.Center().y, 20, 1e-3f);

    // A null source is answered with a box of zero size at the origin, not with a failure.
    const auto none = RectBoundsExtension::TransformBoundsTo(nullptr, target);
    EXPECT_EQ(none.min, glm::vec3(0));
    EXPECT_EQ(none.max, glm::vec3(0));
}

// A 400 x 400 view over five 200-unit items: a list 1000 high pinned to the top, or a row
// 1000 wide pinned to the left. Either way 600 units can scroll.
class ScrollExtensionsTest : public cstest::EngineTest {
protected:
    // These four stay null or empty until `Build` has run, so each test calls it before anything
    // else.
    engine::ScrollRect* scroll = nullptr;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> items;

    void SetUp() override {
        EngineTest::SetUp();
        engine::InstallEngineSystems(); // tweens
    }
    // Lays out one of two scenes along a single axis. It is meant to run once per test: `items` is
    // appended to and is not cleared first.
    void Build(bool vertical) {
        auto* canvas = engine::Canvas::Create();
        view = Node(canvas->GetTransform(), "view", {0, 0}, {400, 400});
        scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
        if (vertical) {
            // Anchor and pivot both sit at the top centre, so position 0 lines the content's top
            // up with the view's top. The items hang from that edge with their centres at -100,
            // -300, -500, -700 and -900.
            content = Node(view, "content", {0, 0}, {400, 1000}, {0.5f, 1}, {0.5f, 1});
            for (int i = 0; i < 5; ++i)
                items.push_back(Node(content, "item", {0, -100.0f - 200.0f * i}, {400, 200}, {0.5f, 1}));
        } else {
            // The same layout turned on its side: the content is pinned by its left edge and the
            // item centres lie at 100, 300, 500, 700 and 900.
            content = Node(view, "content", {0, 0}, {1000, 400}, {0, 0.5f}, {0, 0.5f});
            for (int i = 0; i < 5; ++i)
                items.push_back(Node(content, "item", {100.0f + 200.0f * i, 0}, {200, 400}, {0, 0.5f}));
        }
        scroll->SetContent(content);
        scroll->SetHorizontal(!vertical);
        scroll->SetVertical(vertical);
        // Without inertia no leftover velocity moves the content after a helper has placed it, so
        // positions can be read at once or after further frames.
        scroll->SetInertia(false);
    }
    // An item's rect in the view's local space.
    RectBoundsExtension::Bounds InView(int i) const { return RectBoundsExtension::TransformBoundsTo(items[i], view); }
};

TEST_F(ScrollExtensionsTest, NormalizeScrollDistanceDividesByTheScrollableRange) {
    Build(true);
    // The range is content minus view, 1000 - 400 = 600, so 300 units are half of it. The sign of
    // the distance is kept: -150 / 600 = -0.25.
    EXPECT_FLOAT_EQ(ScrollRectExtensions::NormalizeScrollDistanceY(scroll, 300), 0.5f);
    EXPECT_FLOAT_EQ(ScrollRectExtensions::NormalizeScrollDistance(scroll, ScrollRectExtensions::VERTICAL_INDEX, -150), -0.25f);
    // Across, the content is exactly as wide as the view: nothing to scroll.
    EXPECT_EQ(ScrollRectExtensions::NormalizeScrollDistanceX(scroll, 300), 0.0f);
    // Without content the range is minus the view's size.
    scroll->SetContent(nullptr);
    // The missing content counts as size 0, which makes the range 0 - 400 = -400 and the result
    // 100 / -400 = -0.25.
    EXPECT_FLOAT_EQ(ScrollRectExtensions::NormalizeScrollDistanceY(scroll, 100), -0.25f);
}

TEST_F(ScrollExtensionsTest, ScrollToCenterYBringsTheItemToTheMiddleOrAsFarAsItGoes) {
    Build(true);
    // Vertical positions run from 1 at the top to 0 at the bottom, so a fresh list starts at 1.
    ASSERT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    // Item 2 is centred 500 below the content's top and the view's middle is 200 below its own, so
    // the content moves by 300 of 600 and the position is 1 - 0.5 = 0.5.
    ScrollRectExtensions::ScrollToCeneterY(scroll, items[2]);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_NEAR(InView(2).Center().y, 0.0f, 1e-2f);
    // Centring item 4 would take 900 - 200 = 700 units, but 600 are available, so the list stops
    // at its bottom end.
    ScrollRectExtensions::ScrollToCeneterY(scroll, items[4]);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    // Item 0 would need 100 - 200 = -100 units, which is before the start, so the list stops at
    // the top.
    ScrollRectExtensions::ScrollToCeneterY(scroll, items[0]);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST_F(ScrollExtensionsTest, ScrollToCenterXBringsTheItemToTheMiddle) {
    Build(false);
    ASSERT_NEAR(scroll->HorizontalNormalizedPosition(), 0.0f, 1e-4f);
    // Item 3 is centred at 700, so the row moves by 700 - 200 = 500 and the position is 500 / 600.
    // Horizontal positions grow from 0 at the left, the opposite sense to the vertical ones.
    ScrollRectExtensions::ScrollToCeneterX(scroll, items[3]);
    EXPECT_NEAR(InView(3).Center().x, 0.0f, 1e-2f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 5.0f / 6.0f, 1e-4f);
}

struct EdgeCase {
    const char* name;
    // Index into `items`, counted from the left.
    int item;
    // 0: centre, -1: left edge, +1: right edge
    int edge;
    float expectedPosition;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from the GoogleTest base, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second copy of that base.
class ScrollTweenTest : public ScrollExtensionsTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ScrollTweenTest, TweensTheItemToItsPlaceInTheView) {
    Build(false);
    const EdgeCase& c = GetParam();
    RectTransform* item = items[c.item];
    engine::TweenPtr tween = c.edge < 0   ? ScrollRectExtensions::DOScrollToLeftX(scroll, item, 0.5f)
                             : c.edge > 0 ? ScrollRectExtensions::DOScrollToRightX(scroll, item, 0.5f)
                                          : ScrollRectExtensions::DOScrollToCeneterX(scroll, item, 0.5f);
    ASSERT_TRUE(tween);
    // Six frames are a fraction of the half-second tween. The strict bounds below then show that
    // the content is under way, neither still at the start nor already at its goal.
    Step(6);
    const float midway = scroll->HorizontalNormalizedPosition();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, c.expectedPosition);
    // Longer than the whole tween, so it has finished whatever share had already run.
    StepSeconds(0.6);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), c.expectedPosition, 1e-3f);
    const auto box = InView(c.item);
    // The view is 400 wide with its pivot in the middle, so its local x runs from -200 to 200 and
    // an aligned item touches one of those values.
    if (c.edge < 0) EXPECT_NEAR(box.min.x, -200.0f, 0.5f);
    if (c.edge > 0) EXPECT_NEAR(box.max.x, 200.0f, 0.5f);
    if (c.edge == 0) EXPECT_NEAR(box.Center().x, 0.0f, 0.5f);
}

// Position is the distance moved over 600. Item 2's left edge lies at 400, giving 400 / 600. Item
// 3's right edge at 800 needs 800 - 400 = 400, the same place. Item 1's centre needs 300 - 200 =
// 100, and item 4's right edge needs 1000 - 400 = 600, the very end of the range.
INSTANTIATE_TEST_SUITE_P(Edges, ScrollTweenTest,
                         ::testing::Values(EdgeCase{"LeftEdge", 2, -1, 2.0f / 3.0f},
                                           EdgeCase{"RightEdge", 3, 1, 2.0f / 3.0f},
                                           EdgeCase{"Centre", 1, 0, 1.0f / 6.0f},
                                           EdgeCase{"RightEdgeClamped", 4, 1, 1.0f}),
                         ::testing::PrintToStringParamName());

TEST_F(ScrollExtensionsTest, TheTweenDiesWithTheView) {
    Build(false);
    engine::TweenPtr tween = ScrollRectExtensions::DOScrollToCeneterX(scroll, items[3], 1.0f);
    Step(2);
    engine::Object::Destroy(view->GetGameObject());
    // Four frames in all are far short of the one-second duration, so an inactive tween here was
    // ended by the destruction and did not simply run out.
    Step(2);
    EXPECT_FALSE(tween->IsActive());
}

// ---------------------------------------------------------------- outline

class SmoothOutlineTest : public cstest::EngineTest {
protected:
    engine::Image* image = nullptr;
    SmoothOutline* outline = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        auto* canvas = engine::Canvas::Create();
        image = Node(canvas->GetTransform(), "img", {0, 0}, {100, 100})->GetGameObject()->AddComponent<engine::Image>();
        // Half alpha makes the faded outline, 0.8 x 0.5 = 0.4, distinguishable from the effect's
        // own 0.8.
        image->SetColor({1, 1, 1, 0.5f});
        outline = image->GetGameObject()->AddComponent<SmoothOutline>();
        outline->SetEffectColor({1, 0, 0, 0.8f});
        // The two distances differ so that a mix-up of x and y would show in the vertex positions.
        outline->SetEffectDistance({2, 3});
    }
    // Builds the image's mesh with the effect switched off, as the reference for the other meshes.
    // The outline is enabled again before returning, so tests may call this before or after
    // setting its options.
    engine::UiMesh Plain() {
        outline->SetEnabled(false);
        engine::UiMesh mesh;
        image->BuildMesh(mesh);
        outline->SetEnabled(true);
        return mesh;
    }
};

TEST_F(SmoothOutlineTest, DrawsOffsetCopiesAroundTheCircleBehindTheGraphic) {
    const engine::UiMesh plain = Plain();
    ASSERT_EQ(plain.parts.size(), 1u);
    const auto& orig = plain.parts[0];
    const size_t n = orig.vertices.size();
    outline->_effectCount = 4;
    engine::UiMesh mesh;
    image->BuildMesh(mesh);
    ASSERT_EQ(mesh.parts.size(), 1u);
    const auto& part = mesh.parts[0];
    // Four copies plus the original make five blocks of n vertices, stored one after another.
    ASSERT_EQ(part.vertices.size(), n * 5);
    ASSERT_EQ(part.indices.size(), orig.indices.size() * 5);
    // Copies are spread evenly from angle 0: each lies at (2 cos a, 3 sin a), with a = 0, 90, 180
    // and 270 degrees.
    const glm::vec2 offsets[4] = {{2, 0}, {0, 3}, {-2, 0}, {0, -3}};
    for (size_t copy = 0; copy < 4; ++copy)
        for (size_t v = 0; v < n; ++v) {
            const auto& got = part.vertices[copy * n + v];
            EXPECT_NEAR(got.pos.x, orig.vertices[v].pos.x + offsets[copy].x, 1e-4f) << "copy " << copy;
            EXPECT_NEAR(got.pos.y, orig.vertices[v].pos.y + offsets[copy].y, 1e-4f) << "copy " << copy;
            // The effect colour, faded with the graphic.
            EXPECT_NEAR(got.color.a, 0.8f * 0.5f, 1e-5f);
            EXPECT_EQ(glm::vec3(got.color), glm::vec3(1, 0, 0));
        }
    // The original is the last block, unmoved and in its own colour. Being last in the index
    // order, it is painted over the copies.
    for (size_t v = 0; v < n; ++v) {
        EXPECT_EQ(part.vertices[4 * n + v].pos, orig.vertices[v].pos);
        EXPECT_EQ(part.vertices[4 * n + v].color, orig.vertices[v].color);
    }
    // Each block's indices are raised by the vertices before it; without that shift, every block
    // would draw the first copy again.
    for (size_t copy = 0; copy < 5; ++copy)
        for (size_t i = 0; i < orig.indices.size(); ++i)
            EXPECT_EQ(part.indices[copy * orig.indices.size() + i], orig.indices[i] + static_cast<int>(copy * n));
}

TEST_F(SmoothOutlineTest, TheStartAngleTurnsTheCirleAndOwnAlphaCanBeKept) {
    outline->_effectCount = 2;
    // Two copies lie 180 degrees apart, so a start of 90 puts them at 90 and 270 degrees: straight
    // up and straight down by the y distance 3.
    outline->_startAngle = 90.0f;
    outline->SetUseGraphicAlpha(false);
    const engine::UiMesh plain = Plain();
    engine::UiMesh mesh;
    image->BuildMesh(mesh);
    const auto& part = mesh.parts[0];
    const size_t n = plain.parts[0].vertices.size();
    EXPECT_NEAR(part.vertices[0].pos.x, plain.parts[0].vertices[0].pos.x, 1e-4f);
    EXPECT_NEAR(part.vertices[0].pos.y, plain.parts[0].vertices[0].pos.y + 3, 1e-4f);
    // Index n is the first vertex of the second copy.
    EXPECT_NEAR(part.vertices[n].pos.y, plain.parts[0].vertices[0].pos.y - 3, 1e-4f);
    // With the graphic's alpha left out, the effect keeps its 0.8 and is not halved by the image.
    EXPECT_FLOAT_EQ(part.vertices[0].color.a, 0.8f);
}

TEST_F(SmoothOutlineTest, NoCopiesLeaveTheGraphicAsItIsAndANegativeCountBecomesZero) {
    const engine::UiMesh plain = Plain();
    outline->_effectCount = -3;
    engine::UiMesh mesh;
    image->BuildMesh(mesh);
    // The count was written straight into the field, and the mesh build is what resets it, so this
    // check has to come after BuildMesh.
    EXPECT_EQ(outline->_effectCount, 0);
    EXPECT_EQ(mesh.VertexCount(), plain.VertexCount());
}

TEST_F(SmoothOutlineTest, WithSeveralTexturesEveryCopyIsDrawnBeforeEveryOriginal) {
    auto texA = engine::Texture::Create(1, 1);
    auto texB = engine::Texture::Create(1, 1);
    engine::UiMesh mesh;
    // Each vertex is given just a position; its other members keep their defaults.
    const engine::UiVertex quad[4] = {{{0, 0}}, {{0, 1}}, {{1, 1}}, {{1, 0}}};
    mesh.AddQuad(texA, quad);
    mesh.AddQuad(texB, quad);
    outline->_effectCount = 3;
    // Called directly on a hand-made mesh, because this case needs two textures in one mesh.
    outline->ModifyMesh(mesh);
    // The expected order is copies of A, copies of B, original A, original B. If each texture's
    // copies were followed at once by its original, B's outline could cover A's graphic. Each copy
    // part holds 3 x 4 = 12 vertices.
    ASSERT_EQ(mesh.parts.size(), 4u);
    EXPECT_EQ(mesh.parts[0].texture, texA);
    EXPECT_EQ(mesh.parts[0].vertices.size(), 12u);
    EXPECT_EQ(mesh.parts[1].texture, texB);
    EXPECT_EQ(mesh.parts[1].vertices.size(), 12u);
    EXPECT_EQ(mesh.parts[2].texture, texA);
    EXPECT_EQ(mesh.parts[2].vertices.size(), 4u);
    EXPECT_EQ(mesh.parts[3].texture, texB);
    EXPECT_EQ(mesh.parts[3].vertices[1].pos, glm::vec2(0, 1));
}

} // namespace
