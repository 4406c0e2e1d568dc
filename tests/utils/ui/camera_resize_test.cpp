/*
 * Checks two ways of fitting a screen to a target size: requesting a resolution with the screen's
 * own aspect, and narrowing a camera's viewport to a centred area between bars. Tables drive the
 * static functions first; then a controller on a camera applies both through real frames and must
 * react to screen changes. The target resolution and full-screen flag are static, so these tests
 * rely on the fixture resetting them.
 */
#include <ostream>
#include <string>
#include <gtest/gtest.h>
#include <glm/gtx/string_cast.hpp>
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineTest.h"
#include "utils/ui/CameraResizeController.h"

using namespace engine;
using Vantor::VTUL::Utils::CameraResizeController;
using Size = CameraResizeController::Size;
using VRect = CameraResizeController::Rect;

namespace {

// The rect holds x, y, width and height as shares of the screen, so 1e-6 is far below one pixel.
void ExpectViewport(const Camera& cam, glm::vec4 expected) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(cam.rect[i], expected[i], 1e-6f) << "component " << i << " of " << glm::to_string(cam.rect);
}

// ---- AdjustResolution

struct ResolutionCase {
    std::string name;
    int screenW, screenH;
    Size target;
    int expectedW, expectedH;
};
// The printed name also becomes the test's suffix through PrintToStringParamName, so names must be
// unique and made of letters, digits and underscores.
void PrintTo(const ResolutionCase& c, std::ostream* os) { *os << c.name; }

class AdjustResolutionTest : public cstest::EngineTest, public testing::WithParamInterface<ResolutionCase> {};

// The larger of the two target-to-screen ratios scales both sides, so neither falls below the
// target. For 2400 x 1080 against 1280 x 720 the ratios are 0.533 and 0.667, and the second gives
// 1600 x 720.
TEST_P(AdjustResolutionTest, TheLimitingSideBecomesTheTargetsAndTheAspectStays) {
    const ResolutionCase& c = GetParam();
    Screen::SetSize(c.screenW, c.screenH);
    CameraResizeController::targetResolution = c.target;
    CameraResizeController::isFullScreen = false;
    CameraResizeController::AdjustResolution();
    // Requests are counted first, since the size compared next means something only if one was
    // made.
    ASSERT_EQ(Screen::ResolutionRequestCount(), 1);
    EXPECT_EQ(Screen::RequestedResolution(), (ScreenResolution{c.expectedW, c.expectedH, false}));
}

// The last two rows halve an odd width: 1600.5 goes to 1600 and 1601.5 to 1602, so ties go to the
// even number.
INSTANTIATE_TEST_SUITE_P(
    Screens, AdjustResolutionTest,
    testing::Values(ResolutionCase{"WiderThanTarget", 2400, 1080, Size::Landscape::HD, 1600, 720},
                    ResolutionCase{"SameAspect", 1920, 1080, Size::Landscape::HD, 1280, 720},
                    ResolutionCase{"TallerThanTarget", 1280, 1024, Size::Landscape::HD, 1280, 1024},
                    ResolutionCase{"PortraitPhone", 1080, 2340, Size::Portrait::HD, 720, 1560},
                    ResolutionCase{"PortraitFullHD", 1440, 2560, Size::Portrait::FullHD, 1080, 1920},
                    ResolutionCase{"HalfRoundsDownToEven", 3201, 1440, Size::Landscape::HD, 1600, 720},
                    ResolutionCase{"HalfRoundsUpToEven", 3203, 1440, Size::Landscape::HD, 1602, 720}),
    testing::PrintToStringParamName());

using ScreenFitGuard = cstest::EngineTest;

TEST_F(ScreenFitGuard, AnInvalidTargetAsksForNothing) {
    CameraResizeController::targetResolution = Size::Invalid;
    CameraResizeController::AdjustResolution();
    EXPECT_EQ(Screen::ResolutionRequestCount(), 0);
    // Also proves that the reset restores the default target, on which later tests depend.
    cstest::ResetAllStatics();
    EXPECT_EQ(CameraResizeController::targetResolution, Size::Landscape::HD) << "statics go back between tests";
}

// ---- AdjustCameraViewportRect

struct ViewportCase {
    std::string name;
    int screenW, screenH;
    Size target;
    // The area to show, in the target's own pixels; expected holds the matching shares of the real
    // screen.
    VRect rect;
    glm::vec4 expected;
};
void PrintTo(const ViewportCase& c, std::ostream* os) { *os << c.name; }

class ViewportTest : public cstest::EngineTest, public testing::WithParamInterface<ViewportCase> {};

// Here the smaller ratio wins, so the whole target fits. On 2400 x 1080 the factor is 1.5, the
// used area is 1920 x 1080, and each side bar is 240 wide, or 0.1 of the screen.
TEST_P(ViewportTest, TheTargetScreenKeepsItsProportionsCentredBetweenEqualBars) {
    const ViewportCase& c = GetParam();
    Screen::SetSize(c.screenW, c.screenH);
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    CameraResizeController::AdjustCameraViewportRect(cam, c.target, c.rect);
    ExpectViewport(*cam, c.expected);
}

// A partial rect is scaled and then shifted by the bar. The right half starts at 240 + 640 * 1.5 =
// 1200 of 2400, or 0.5, and is 960 wide, or 0.4. In the letterboxed row the rounding affects the
// bar alone; the height stays 607.5 / 1920.
INSTANTIATE_TEST_SUITE_P(
    Screens, ViewportTest,
    testing::Values(
        ViewportCase{"PillarboxedOnAWideScreen", 2400, 1080, Size::Landscape::HD, {0, 0, 1280, 720}, {0.1f, 0, 0.8f, 1}},
        ViewportCase{"NoBarsAtTheSameAspect", 1920, 1080, Size::Landscape::HD, {0, 0, 1280, 720}, {0, 0, 1, 1}},
        // 0.84375 * 720 = 607.5 used rows, rounded to 608: bars of 656 rows.
        ViewportCase{"LetterboxedOnAPortraitScreen", 1080, 1920, Size::Landscape::HD, {0, 0, 1280, 720},
                     {0, 656.0f / 1920.0f, 1, 0.31640625f}},
        ViewportCase{"RightHalfOfTheTarget", 2400, 1080, Size::Landscape::HD, {640, 0, 640, 720}, {0.5f, 0, 0.4f, 1}},
        ViewportCase{"LowerQuarterOfATallTarget", 1080, 2340, Size::Portrait::HD, {0, 0, 720, 320},
                     {0, (2340.0f - 1920.0f) * 0.5f / 2340.0f, 1, 480.0f / 2340.0f}}),
    testing::PrintToStringParamName());

TEST_F(ScreenFitGuard, NoCameraOrAnInvalidTargetSizeChangesNothing) {
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    // A rect unlike the default makes any write visible.
    cam->rect = {0.25f, 0.25f, 0.5f, 0.5f};
    CameraResizeController::AdjustCameraViewportRect(nullptr, Size::Landscape::HD, {0, 0, 1280, 720});
    CameraResizeController::AdjustCameraViewportRect(cam, Size::Invalid, {0, 0, 1280, 720});
    // One zero side is enough for a size to be refused.
    CameraResizeController::AdjustCameraViewportRect(cam, Size{1280, 0}, {0, 0, 1280, 720});
    ExpectViewport(*cam, {0.25f, 0.25f, 0.5f, 0.5f});
}

// ---- the controller on a camera, through real frames

class CameraResizeControllerTest : public cstest::EngineTest {
protected:
    Camera* cam = nullptr;
    CameraResizeController* fit = nullptr;

    // The camera is added before the controller, which takes it as its target without being told.
    void SetUp() override {
        cstest::EngineTest::SetUp();
        RenderSystem::Install();
        Screen::SetSize(2400, 1080);
        GameObject* go = GameObject::Create("Main Camera");
        cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        fit = go->AddComponent<CameraResizeController>();
    }
};

TEST_F(CameraResizeControllerTest, DefaultsFitTheLandscapeHdScreenBeforeTheFirstRender) {
    EXPECT_EQ(fit->targetCamera.Get(), cam);
    // Invalid matches no real screen, so the first frame sees a change and adjusts.
    EXPECT_EQ(fit->screenSize, Size::Invalid);
    EXPECT_EQ(fit->targetScreenSize, Size::Landscape::HD);
    Step();
    ExpectViewport(*cam, {0.1f, 0, 0.8f, 1});
    EXPECT_EQ(Screen::RequestedResolution(), (ScreenResolution{1600, 720, true}));
    EXPECT_EQ(fit->screenSize, (Size{2400, 1080}));
    ASSERT_FALSE(RenderSystem::LastDrawList().cmds.empty());
    ASSERT_TRUE(RenderSystem::LastDrawList().cmds[0].camera);
    EXPECT_EQ(RenderSystem::LastDrawList().cmds[0].camera->viewport, glm::vec4(240, 0, 1920, 1080))
        << "the camera draws in the central 1920 x 1080, seen by that very render";
}

TEST_F(CameraResizeControllerTest, AdjustsAgainOnlyWhenTheScreenChangesOrSetResolutionIsCalled) {
    Step(3);
    EXPECT_EQ(Screen::ResolutionRequestCount(), 1) << "same screen, no new request";

    cam->rect = {0, 0, 1, 1};
    Step();
    ExpectViewport(*cam, {0, 0, 1, 1}); // nothing re-checks the camera while the screen is the same

    // SetResolution forgets the remembered screen size; the work itself happens in the next frame.
    fit->SetResolution(Size::Landscape::HD, true);
    EXPECT_EQ(fit->screenSize, Size::Invalid);
    Step();
    EXPECT_EQ(Screen::ResolutionRequestCount(), 2) << "the same values still re-adjust";
    ExpectViewport(*cam, {0.1f, 0, 0.8f, 1});

    fit->SetResolution(Size::Landscape::FullHD, false);
    Step();
    EXPECT_EQ(CameraResizeController::targetResolution, Size::Landscape::FullHD);
    // 2400 x 1080 already has the target's height, so the request keeps the screen's size and
    // carries the new full-screen flag.
    EXPECT_EQ(Screen::RequestedResolution(), (ScreenResolution{2400, 1080, false}));

    Screen::SetSize(1920, 1080);
    Step();
    // The requests so far: first frame, two SetResolution calls, and this screen change.
    EXPECT_EQ(Screen::ResolutionRequestCount(), 4);
    ExpectViewport(*cam, {0, 0, 1, 1});
}

TEST_F(CameraResizeControllerTest, ADisabledControllerLeavesTheCameraAlone) {
    Step();
    fit->SetEnabled(false);
    Screen::SetSize(1080, 1920);
    Step();
    ExpectViewport(*cam, {0.1f, 0, 0.8f, 1});
    fit->SetEnabled(true);
    // The size remembered from before differs from the new screen, so the missed change is caught
    // up once the controller runs again.
    Step();
    ExpectViewport(*cam, {0, 656.0f / 1920.0f, 1, 0.31640625f});
}

TEST_F(CameraResizeControllerTest, AnotherCameraCanBeTheTarget) {
    Camera* other = GameObject::Create("Other")->AddComponent<Camera>();
    other->depth = 1.0f;
    fit->targetCamera.Reset(other);
    Step();
    ExpectViewport(*other, {0.1f, 0, 0.8f, 1});
    // The controller's own camera keeps its full rect, so following the target replaces the
    // default rather than adding to it.
    ExpectViewport(*cam, {0, 0, 1, 1});
}

} // namespace
