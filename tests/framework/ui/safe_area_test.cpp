/*
 * Fits a panel to the screen's safe area and checks the result both in canvas units and in screen
 * pixels. Build prepares the screen, the canvas and the panel, Step runs a frame in which SafeArea
 * does its work, and the tests then read the RectTransform back. The parameterised cases cover the
 * fit itself. The others cover when a refit happens, the fallback to the root canvas and the
 * lifetime of SafeArea::Inst.
 */
#include <ostream>
#include <string>
#include <gtest/gtest.h>
#include <glm/gtx/string_cast.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/SafeArea.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what << " " << glm::to_string(actual);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what << " " << glm::to_string(actual);
}

class SafeAreaFixture : public cstest::EngineTest {
protected:
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    SafeArea* safe = nullptr;

    // A screen canvas authored for `reference` with a panel that starts off-centre and odd-sized.
    void Build(int screenW, int screenH, glm::vec2 reference, ScreenRect safeArea, bool linkCanvas = true) {
        Screen::SetSize(screenW, screenH);
        Screen::SetSafeArea(safeArea);
        canvas = Canvas::Create("Canvas");
        canvas->SetReferenceResolution(reference);
        auto* go = GameObject::CreateWith<RectTransform>("Panel", canvas->GetTransform());
        // The object stays inactive until canvasRT is set, so the component first becomes active
        // with its link in place.
        go->SetActive(false);
        panel = static_cast<RectTransform*>(go->GetTransform());
        // Stretched anchors, a size delta of -40 and an offset of (13, 7) match no expected
        // result, so a passing test shows that SafeArea wrote these values itself.
        panel->SetAnchors({0, 0}, {1, 1});
        panel->SetSizeDelta({-40, -40});
        panel->SetAnchoredPosition({13, 7});
        safe = go->AddComponent<SafeArea>();
        if (linkCanvas) safe->canvasRT.Reset(canvas->GetRectTransform());
        go->SetActive(true);
    }

    // The panel's lower-left corner and size in screen pixels.
    std::pair<glm::vec2, glm::vec2> PanelPixels() const {
        glm::vec3 c[4];
        // Corners 0 and 2 are diagonal opposites, so their difference is the size as long as the
        // panel is not rotated.
        panel->GetWorldCorners(c);
        return {glm::vec2(c[0]), glm::vec2(c[2]) - glm::vec2(c[0])};
    }
};

struct SafeAreaCase {
    std::string name;
    int screenW, screenH;
    glm::vec2 reference; // the canvas's reference resolution (it scales by height)
    ScreenRect safeArea;
    // The position runs from the bottom centre of the screen to the bottom centre of the safe
    // area: x is safe.x + safe.width / 2 - screenW / 2 and y is safe.y, both times reference.y /
    // screenH.
    glm::vec2 size, anchoredPosition; // canvas units
};
// PrintToStringParamName builds the test names from this text, so a name must be unique and hold
// only letters, digits and underscores.
void PrintTo(const SafeAreaCase& c, std::ostream* os) { *os << c.name; }

class SafeAreaTest : public SafeAreaFixture, public testing::WithParamInterface<SafeAreaCase> {};

TEST_P(SafeAreaTest, ThePanelCoversExactlyTheSafeArea) {
    const SafeAreaCase& c = GetParam();
    Build(c.screenW, c.screenH, c.reference, c.safeArea);
    Step();
    EXPECT_EQ(panel->Pivot(), glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(panel->AnchorMin(), glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(panel->AnchorMax(), glm::vec2(0.5f, 0.0f));
    ExpectNear(panel->SizeDelta(), c.size, "size");
    ExpectNear(safe->GetSafeAreaSize(), c.size, "reported size");
    ExpectNear(panel->AnchoredPosition(), c.anchoredPosition, "position");
    auto [corner, pixels] = PanelPixels();
    ExpectNear(corner, {c.safeArea.x, c.safeArea.y}, "corner in pixels");
    ExpectNear(pixels, {c.safeArea.width, c.safeArea.height}, "size in pixels");
}

const float kScale = 1920.0f / 2340.0f; // canvas units per pixel of a 2340-row screen at 1920 rows

// In the one-sided case x is 132 + 2208 / 2 - 2340 / 2 = 66. On the scaled canvas the 102 pixels
// below the safe area become 102 * 1920 / 2340, about 83.7 units.
INSTANTIATE_TEST_SUITE_P(
    Screens, SafeAreaTest,
    testing::Values(
        SafeAreaCase{"NotchAtTheTop", 1080, 2340, {1080, 2340}, {0, 0, 1080, 2214}, {1080, 2214}, {0, 0}},
        SafeAreaCase{"WholeScreen", 1080, 1920, {1080, 1920}, {0, 0, 1080, 1920}, {1080, 1920}, {0, 0}},
        SafeAreaCase{"NotchAndHomeBarOnAScaledCanvas", 1080, 2340, {1080, 1920}, {0, 102, 1080, 2112},
                     {1080 * kScale, 2112 * kScale}, {0, 102 * kScale}},
        SafeAreaCase{"LandscapeNotches", 2340, 1080, {2340, 1080}, {100, 0, 2140, 1080}, {2140, 1080}, {0, 0}},
        SafeAreaCase{"OneSidedLandscapeNotch", 2340, 1080, {2340, 1080}, {132, 63, 2208, 1017}, {2208, 1017},
                     {66, 63}}),
    testing::PrintToStringParamName());

TEST_F(SafeAreaFixture, RefitsOnlyWhenTheSafeAreaChanges) {
    Build(1080, 2340, {1080, 2340}, {0, 0, 1080, 2214});
    Step();
    // The hand-set size is a marker: a refit in the next frame would overwrite it with 1080 by
    // 2214.
    panel->SetSizeDelta({10, 10});
    Step();
    ExpectNear(panel->SizeDelta(), {10, 10}, "same safe area: left alone");

    Screen::SetSafeArea({0, 90, 1080, 2124});
    Step();
    ExpectNear(panel->SizeDelta(), {1080, 2124}, "new safe area");
    ExpectNear(panel->AnchoredPosition(), {0, 90}, "new safe area");
}

TEST_F(SafeAreaFixture, WithoutACanvasRectTheRootCanvasServes) {
    Build(1080, 2340, {1080, 2340}, {0, 0, 1080, 2214}, false);
    Step();
    ExpectNear(panel->SizeDelta(), {1080, 2214}, "size");
}

TEST_F(SafeAreaFixture, InstIsTheLastCreatedAndReadsAbsentOnceDestroyed) {
    Build(1080, 1920, {1080, 1920}, {0, 0, 1080, 1920});
    EXPECT_EQ(SafeArea::Inst.Get(), safe) << "set on creation, before the first frame";
    // The step lets the destruction complete. From then on only Inst is read, not the raw `safe`
    // pointer.
    Object::Destroy(safe->GetGameObject());
    Step();
    EXPECT_EQ(SafeArea::Inst.Get(), nullptr);
}

} // namespace
