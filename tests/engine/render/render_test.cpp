/*
 * Checks cameras, meshes, sprites, materials and the frame's draw list at two levels. Tests on the
 * plain fixture step the engine and read what was recorded in the last draw list, while those on
 * the GPU fixture render a frame and compare pixels of the image. Both build their scenes from a
 * camera and unit boxes, change components or settings, then run another frame to see the effect.
 * Render settings, the render system and the screen are static state, so a scene's outcome depends
 * on what was set before its frame. Mesh builders and draw list reuse are tested directly, without
 * a scene.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/gles/StaticSplit.h"
#include "support/EngineTest.h"
#include "support/GpuFrame.h"

using namespace engine;

namespace {

// Compares axis by axis, so each component may differ by just under eps; the distance between the
// points can be a little more. A failure prints both vectors.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// The one camera pass of the last frame's list (tests here have one camera).
const CameraPass* LastPass() {
    // Takes the first command that carries a camera. The pointer is borrowed from the draw list,
    // so it is fetched again after a Step rather than kept.
    for (const auto& c : RenderSystem::LastDrawList().cmds)
        if (c.camera) return c.camera.get();
    // Null means that no camera pass was recorded, so callers check the result before they read
    // the pass.
    return nullptr;
}

// Runs frames without a backend unless a test sets one; the list is built all the same, and that
// is what these tests read.
class RenderTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RenderSystem::Install();
    }

    // A camera at `pos` looking along +z unless turned; clears nothing, so the list holds
    // only what it sees.
    Camera* MakeCamera(glm::vec3 pos = {0, 0, 0}, glm::vec3 euler = {0, 0, 0}) {
        auto* go = GameObject::Create("Camera");
        go->GetTransform()->SetPosition(pos);
        go->GetTransform()->SetEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        // With a clear, the camera would add more than its meshes to the frame; tests that need
        // one set the flags themselves.
        cam->clearFlags = CameraClearFlags::Nothing;
        return cam;
    }

    // The box is centred on pos, so its near face is half of size closer: at z 5 with size 1 the
    // face is at 4.5. A colour with alpha below 1 sends the box to the transparent list.
    MeshRenderer* MakeBox(glm::vec3 pos, glm::vec4 color = glm::vec4(1.0f), float size = 1.0f) {
        auto* go = GameObject::Create("Box");
        go->GetTransform()->SetPosition(pos);
        return MeshRenderer::Add(go, Mesh::Box(glm::vec3(size)), Material::Create(color));
    }

    // The meshes the last frame's camera pass holds, opaque then transparent.
    std::vector<const MeshItem*> Drawn() {
        // Runs a whole frame on each call, so calling this twice in a row renders twice. The
        // returned pointers lead into the pass of that frame and must not be used after the next
        // one.
        Step();
        std::vector<const MeshItem*> out;
        if (const CameraPass* p = LastPass()) {
            for (const auto& m : p->opaque) out.push_back(&m);
            for (const auto& m : p->transparent) out.push_back(&m);
        }
        return out;
    }
};

// The same, drawn for real on the GPU.
class GpuRenderTest : public cstest::GpuTest {
protected:
    // Clears to a known colour, so a pixel that no mesh covers can be told apart by comparing it
    // with kBackground.
    Camera* MakeCamera(glm::vec3 pos = {0, 0, 0}, glm::vec3 euler = {0, 0, 0}) {
        auto* go = GameObject::Create("Camera");
        go->GetTransform()->SetPosition(pos);
        go->GetTransform()->SetEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = kBackground;
        return cam;
    }
    MeshRenderer* MakeBox(glm::vec3 pos, glm::vec4 color = glm::vec4(1.0f), float size = 1.0f) {
        auto* go = GameObject::Create("Box");
        go->GetTransform()->SetPosition(pos);
        auto* mr = MeshRenderer::Add(go, Mesh::Box(glm::vec3(size)), Material::Create(color));
        mr->material->unlit = true; // colours as given, so pixels can be compared
        return mr;
    }
    // A mid-grey box straight ahead, lit: ambient 0.2, a white sun at half strength.
    MeshRenderer* MakeLitGreyBox() {
        // The sun's direction is left to the caller. A face comes out as 0.5 * (0.2 + 0.5 * cos),
        // where cos is taken between the face normal and the direction back to the sun: 0.35 when
        // lit head on, 0.1 when turned away.
        auto* box = MakeBox({0, 0, 5}, {0.5f, 0.5f, 0.5f, 1.0f});
        box->material->unlit = false;
        RenderSettings::ambientLight = glm::vec3(0.2f);
        RenderSettings::sunColor = glm::vec3(1.0f);
        RenderSettings::sunIntensity = 0.5f;
        return box;
    }
    // The camera looks through the middle of the image, so this pixel shows whatever lies straight
    // ahead of an unturned camera that fills the screen.
    glm::ivec4 Centre(const Texture& image) { return cstest::PixelAt(image, image.Width() / 2, image.Height() / 2); }
    static constexpr glm::vec4 kBackground{0.0f, 0.0f, 0.0f, 1.0f};
};

// ---------------------------------------------------------------- camera conversions

struct Placement {
    const char* name;
    glm::vec3 pos;
    glm::vec3 euler;
    bool ortho;
};
// GoogleTest finds this by argument-dependent lookup and prints the name for a failed parameter
// instead of dumping the bytes of the struct.
void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }

// Joins the fixture's scene helpers with GetParam, so the body below runs once for each placement.
class CameraConversionTest : public RenderTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(CameraConversionTest, ScreenAndWorldRoundTripAndCentreIsStraightAhead) {
    const Placement& p = GetParam();
    Camera* cam = MakeCamera(p.pos, p.euler);
    cam->orthographic = p.ortho;
    // The axes come from the transform and not from the camera's conversions, which gives the
    // expected world points an independent source.
    glm::vec3 fwd = cam->GetTransform()->Forward();
    glm::vec3 right = cam->GetTransform()->Right();
    glm::vec3 up = cam->GetTransform()->Up();

    // Each point is given in the camera's own axes: x to the right, y up, z along the view. Two of
    // them lie off the axis, so a mistake in x or y cannot hide behind a centred point.
    for (glm::vec3 local : {glm::vec3(0, 0, 5), glm::vec3(1.5f, -2.0f, 7.0f), glm::vec3(-3.0f, 4.0f, 20.0f)}) {
        glm::vec3 world = p.pos + right * local.x + up * local.y + fwd * local.z;
        glm::vec3 s = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(s.z, local.z, 1e-3f) << "z is the distance along the view axis";
        // The screen point keeps its depth in z, and that is what lets the conversion be undone; x
        // and y alone would only name a ray.
        ExpectNear(cam->ScreenToWorldPoint(s), world);
        ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(world)), world);
    }

    glm::vec3 ahead = cam->WorldToScreenPoint(p.pos + fwd * 8.0f);
    // The screen is 1080 by 1920, so straight ahead is at (540, 960) at any depth and for any turn
    // of the camera.
    EXPECT_NEAR(ahead.x, 540.0f, 1e-2f);
    EXPECT_NEAR(ahead.y, 960.0f, 1e-2f);
    // Right of the view lands right of centre, above lands above (origin bottom-left).
    glm::vec3 upRight = cam->WorldToScreenPoint(p.pos + fwd * 8.0f + right + up);
    EXPECT_GT(upRight.x, 540.0f);
    EXPECT_GT(upRight.y, 960.0f);

    Ray ray = cam->ScreenPointToRay({540.0f, 960.0f});
    ExpectNear(ray.direction, fwd);
    // The ray starts on the near plane, not at the eye, in both projections.
    ExpectNear(ray.origin, p.pos + fwd * cam->nearClipPlane);
}

// The name of each placement becomes the end of the test's name, so it has to be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Placements, CameraConversionTest,
                         ::testing::Values(Placement{"perspective_at_origin", {0, 0, 0}, {0, 0, 0}, false},
                                           Placement{"perspective_turned", {3, 2, -4}, {20, 90, 0}, false},
                                           Placement{"orthographic_turned", {-1, 5, 2}, {45, -30, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, PerspectiveEdgesFollowTheVerticalFieldOfView) {
    Camera* cam = MakeCamera();
    cam->fieldOfView = 60.0f;
    // The field of view spans the full height, so half of it, 30 degrees, reaches the top edge: 10
    // * tan(30°) is about 5.77 units at distance 10. The side edge follows from the aspect,
    // 0.5625, at about 3.25 units.
    float z = 10.0f, top = z * std::tan(glm::radians(30.0f));
    float aspect = 1080.0f / 1920.0f;
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, z}).y, 1920.0f, 0.05f);
    EXPECT_NEAR(cam->WorldToScreenPoint({top * aspect, 0, z}).x, 1080.0f, 0.05f);
    // The projection matrix agrees with the direct conversion.
    glm::vec4 clip = cam->ProjectionMatrix() * cam->WorldToCameraMatrix() * glm::vec4(1.0f, -2.0f, 6.0f, 1.0f);
    glm::vec3 vp = cam->WorldToViewportPoint({1.0f, -2.0f, 6.0f});
    // Dividing by w gives -1 to 1, and halving and shifting gives the viewport's 0 to 1. For this
    // point x comes to about 0.757 and y to about 0.211.
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, vp.x, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, vp.y, 1e-4f);
}

TEST_F(RenderTest, OrthographicSizeIsHalfTheViewHeightAndRaysAreParallel) {
    Camera* cam = MakeCamera();
    cam->orthographic = true;
    // Four units up from the axis is the top edge at any distance, which the points at z 3 and z
    // 300 both confirm.
    cam->orthographicSize = 4.0f;
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 4, 3}).y, 1920.0f, 0.05f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 4, 300}).y, 1920.0f, 0.05f) << "no perspective shrink";
    Ray corner = cam->ScreenPointToRay({0.0f, 0.0f});
    ExpectNear(corner.direction, {0, 0, 1});
    // The bottom left corner is half the view away on each axis: 4 down and 4 * 1080 / 1920 = 2.25
    // to the left. The ray's origin shifts with the pixel while its direction stays the same.
    ExpectNear(corner.origin, {-4.0f * 1080.0f / 1920.0f, -4.0f, cam->nearClipPlane});
}

TEST_F(RenderTest, ViewportRectNarrowsTheCameraToItsPart) {
    Camera* cam = MakeCamera();
    // The rect is in fractions of the screen: x, y, width, height. Here it is the right half,
    // pixels 540 to 1080, so the aspect drops to 540 / 1920 and the centre moves to 540 + 270 =
    // 810.
    cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_FLOAT_EQ(cam->Aspect(), 540.0f / 1920.0f);
    glm::vec3 ahead = cam->WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(ahead.x, 810.0f, 1e-2f);
    EXPECT_NEAR(ahead.y, 960.0f, 1e-2f);
    ExpectNear(cam->ScreenToWorldPoint(ahead), {0, 0, 5});
    // What it draws is held to its half of the screen.
    MakeBox({0, 0, 5});
    Step();
    ASSERT_TRUE(LastPass());
    // The pass holds its viewport in pixels as x, y, width and height, not as corner positions.
    EXPECT_EQ(LastPass()->viewport, glm::vec4(540, 0, 540, 1920));
}

TEST_F(RenderTest, MainCameraPrefersTheTagThenTheFirstEnabled) {
    // Without any camera there is no main one, so the result can be null.
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* a = MakeCamera();
    Camera* b = MakeCamera();
    EXPECT_EQ(Camera::Main(), a);
    // The tag wins over the order of creation, but only while its camera is enabled: once b is
    // off, the untagged a is chosen again.
    b->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), a);
    // An inactive object takes its camera out of the choice just as disabling the camera does,
    // which leaves none here.
    a->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(GpuRenderTest, CamerasDrawInDepthOrderEachInsideItsClear) {
    Camera* top = MakeCamera();
    // The camera with the higher depth is made first, so the order of creation cannot give the
    // right result by chance.
    top->depth = 5;
    top->backgroundColor = {1, 0, 0, 1};
    top->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    Camera* bottom = MakeCamera();
    bottom->depth = -1;
    bottom->clearFlags = CameraClearFlags::Skybox;
    RenderSettings::skyTopColor = {0, 0, 1, 1};
    RenderSettings::skyBottomColor = {0, 1, 0, 1};
    // Lowest depth first is also the drawing order: the sky of the camera at -1 goes down before
    // the red clear of the camera at 5.
    ASSERT_EQ(Camera::AllCameras(), (std::vector<Camera*>{bottom, top}));

    auto image = Frame();
    ASSERT_TRUE(image);
    // The sky on the left: blue along the top edge, green along the bottom; the later camera's
    // clear over its right half only.
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 100, 1), {0, 0, 255, 255}, 3));
    // Image rows count from the top, unlike screen points, whose origin is at the bottom left; row
    // 1918 is thus near the lower edge.
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 100, 1918), {0, 255, 0, 255}, 3));
    // Column 1000 lies in the right half, 540 to 1080, where the later clear covers the sky.
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 1000, 960), {255, 0, 0, 255}));
}

// ---------------------------------------------------------------- meshes

TEST_F(GpuRenderTest, BoxesShowByPlacementAndTheDepthOfTheirFaces) {
    struct Case {
        const char* what;
        glm::vec3 pos;
        // False only asks that the centre is not yellow; it does not say what colour is there
        // instead.
        bool seen;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 5}, true},
        {"behind the camera", {0, 0, -5}, false},
        {"far off to the side, outside the view", {100, 0, 5}, false},
        {"beyond the far plane", {0, 0, 2000}, false},
    };
    // One camera serves all the cases, so each box has to be gone before the next is made.
    MakeCamera();
    for (const auto& c : cases) {
        auto* box = MakeBox(c.pos, {1, 1, 0, 1});
        auto image = Frame();
        ASSERT_TRUE(image);
        EXPECT_EQ(cstest::Near(Centre(*image), {255, 255, 0, 255}), c.seen) << c.what;
        Object::Destroy(box->GetGameObject());
        // A destroyed object leaves at the end of a frame, so this frame lets it go before the
        // next case is drawn.
        Step();
    }
}

TEST_F(GpuRenderTest, BackFacesAreCulledUnlessTheMaterialIsDoubleSided) {
    MakeCamera();
    auto* go = GameObject::Create("Quad");
    go->GetTransform()->SetPosition({0, 0, 5});
    go->GetTransform()->SetEulerAngles({0, 180, 0}); // its front now faces away
    auto* mr = MeshRenderer::Add(go, Mesh::Quad(1, 1), Material::Create({0, 1, 1, 1}));
    mr->material->unlit = true;
    // The quad's front normal is -z, towards the camera; half a turn about y points it to +z, so
    // only the culled back is in view.
    EXPECT_TRUE(cstest::Near(Centre(*Frame()), cstest::Bytes(kBackground)));
    mr->material->doubleSided = true;
    EXPECT_TRUE(cstest::Near(Centre(*Frame()), {0, 255, 255, 255}));
}

TEST_F(GpuRenderTest, AMirroredBoxStillShowsItsOutsideFaces) {
    MakeCamera();
    auto* box = MakeBox({0, 0, 5}, {1, 1, 0, 1});
    // A negative scale on one axis reverses the winding of the triangles on screen, while the box,
    // being symmetric, keeps its outline.
    box->GetTransform()->SetLocalScale({-1, 1, 1});
    auto image = Frame();
    ASSERT_TRUE(image);
    // Inside the near face's outline but outside the far face's: seen only if the near face
    // is drawn, not culled as if mirroring had turned it away.
    const int off = int(0.46f * Camera::Main()->PixelsPerWorldUnit(4.5f));
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 540 + off, 960), {255, 255, 0, 255}));
}

TEST_F(RenderTest, CullingMaskHidesLayers) {
    Camera* cam = MakeCamera();
    MakeBox({0, 0, 5})->GetGameObject()->SetLayer(5);
    EXPECT_EQ(Drawn().size(), 1u);
    // Bit n of the mask stands for layer n, so this clears the bit of layer 5 and leaves the other
    // layers visible.
    cam->cullingMask = ~(1 << 5);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(RenderTest, DisabledRendererOrInactiveObjectDrawsNothing) {
    MakeCamera();
    auto* box = MakeBox({0, 0, 5});
    box->SetEnabled(false);
    EXPECT_TRUE(Drawn().empty());
    // Turned on again first, so that the inactive object alone accounts for the empty list below.
    box->SetEnabled(true);
    box->GetGameObject()->SetActive(false);
    EXPECT_TRUE(Drawn().empty());
}

// A renderer draws whatever filter its object has now: one destroyed, added later or given
// another mesh, between frames.
TEST_F(RenderTest, ARendererFollowsTheFilterOnItsObject) {
    MakeCamera();
    auto* go = GameObject::Create("Late");
    go->GetTransform()->SetPosition({0, 0, 5});
    // A renderer may exist before its filter; it then has no mesh and adds nothing to the pass.
    auto* renderer = go->AddComponent<MeshRenderer>(Material::Create());
    EXPECT_TRUE(Drawn().empty()) << "no filter yet";
    MeshPtr first = Mesh::Box(glm::vec3(1.0f));
    auto* filter = go->AddComponent<MeshFilter>(first);
    ASSERT_EQ(Drawn().size(), 1u);
    // This call renders another frame, so it also shows that the mesh is still there in the frame
    // after the count was checked.
    EXPECT_EQ(Drawn()[0]->mesh, first);
    MeshPtr second = Mesh::Box(glm::vec3(2.0f));
    filter->mesh = second;
    ASSERT_EQ(Drawn().size(), 1u);
    EXPECT_EQ(Drawn()[0]->mesh, second) << "the filter's mesh is read each frame";
    Object::Destroy(filter);
    Step(); // a destroy lands at the end of the frame
    EXPECT_TRUE(Drawn().empty()) << "its filter was destroyed";
    // The renderer outlives its filter and reports a null mesh rather than holding on to the old
    // one.
    EXPECT_EQ(renderer->GetMesh(), nullptr);
    MeshPtr third = Mesh::Box(glm::vec3(3.0f));
    go->AddComponent<MeshFilter>(third);
    ASSERT_EQ(Drawn().size(), 1u);
    EXPECT_EQ(Drawn()[0]->mesh, third) << "a filter added after the first one went";
}

TEST_F(GpuRenderTest, GeometryCrossingTheNearPlaneIsCutNotMirrored) {
    MakeCamera();
    // A floor from behind the camera to far ahead, one unit below the eye, facing up.
    auto* go = GameObject::Create("Floor");
    go->GetTransform()->SetPosition({0, -1, 0});
    // A quarter turn about x lays the quad flat. Its 40 units of height then run along z from -20
    // to 20, so it passes through the near plane.
    go->GetTransform()->SetEulerAngles({90, 0, 0});
    MeshRenderer::Add(go, Mesh::Quad(4, 40), Material::Create({1, 1, 1, 1}))->material->unlit = true;
    auto image = Frame();
    ASSERT_TRUE(image);
    // Below the eye means below the horizon: the lower half is floor, the upper half is not.
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 540, 1900), {255, 255, 255, 255}));
    // Points behind the eye have a negative w, and dividing by it would flip them above the
    // horizon. Row 400 is above the middle row, 960, so uncut geometry could show there.
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 540, 400), cstest::Bytes(kBackground)));
}

TEST_F(GpuRenderTest, NearerSurfacesHideFartherOnesWhateverTheOrder) {
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near box made first" : "far box made first");
        // Each round needs an empty scene, and the reset drops the render system's state as well,
        // so the system is installed and given its backend again before anything is made.
        cstest::ResetAllStatics();
        RenderSystem::Install();
        RenderSystem::SetBackend(backend);
        MakeCamera();
        auto nearBox = [&] { MakeBox({0, 0, 5}, {1, 0, 0, 1}); };
        if (nearFirst) nearBox();
        // Bigger, so it peeks out round the near one; drawn last whatever the distance says.
        MakeBox({0, 0, 10}, {0, 0, 1, 1}, 3)->sortingOrder = 3;
        if (!nearFirst) nearBox();
        auto image = Frame();
        ASSERT_TRUE(image);
        EXPECT_TRUE(cstest::Near(Centre(*image), {255, 0, 0, 255})) << cstest::Describe(Centre(*image));
        // Beside the near box, on the far one's front face.
        const int off = int(1.3f * Camera::Main()->PixelsPerWorldUnit(8.5f));
        EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 540 + off, 960), {0, 0, 255, 255}));
    }
}

TEST_F(GpuRenderTest, TransparentMeshesBlendOverWhatIsBehindThem) {
    MakeCamera();
    MakeBox({0, 0, 10}, {1, 0, 0, 1}, 3);
    // An alpha of 0.5 is enough to make the box transparent; the flag on the material is not set
    // yet.
    auto* glass = MakeBox({0, 0, 5}, {0, 1, 0, 0.5f});
    auto image = Frame();
    ASSERT_TRUE(image);
    // Half green over red gives 127.5 in both channels. The glass blends once, as its back faces
    // are culled; blending twice would bring green to about 191.
    EXPECT_TRUE(cstest::Near(Centre(*image), {128, 128, 0, 255}, 3)) << cstest::Describe(Centre(*image));
    // Flagged transparent at full alpha it still draws after the opaque meshes, and covers them.
    glass->material->transparent = true;
    glass->material->color.a = 1.0f;
    image = Frame();
    EXPECT_TRUE(cstest::Near(Centre(*image), {0, 255, 0, 255}, 3));
    ASSERT_TRUE(LastPass());
    // The flag alone keeps the mesh in the transparent list, although its alpha is now 1.
    EXPECT_EQ(LastPass()->transparent.size(), 1u);
}

TEST_F(RenderTest, OpaqueMeshesGoFrontToBackAndTransparentOnesBackToFront) {
    MakeCamera();
    MakeBox({0, 0, 9});
    MakeBox({0, 0, 3});
    // Neither the nearest nor the farthest, so it can come first only through its sorting order.
    MakeBox({0, 0, 6})->sortingOrder = -1;
    for (float z : {4.0f, 8.0f}) MakeBox({0, 0, z}, {1, 1, 1, 0.5f});
    Step();
    // Read after the Step, since the pass belongs to the list built in that frame.
    const CameraPass* pass = LastPass();
    ASSERT_TRUE(pass);
    ASSERT_EQ(pass->opaque.size(), 3u);
    // The sorting order first, then the nearest first.
    EXPECT_EQ(pass->opaque[0].distance, 6.0f);
    EXPECT_EQ(pass->opaque[1].distance, 3.0f);
    EXPECT_EQ(pass->opaque[2].distance, 9.0f);
    ASSERT_EQ(pass->transparent.size(), 2u);
    // The farther one is drawn first, so that the nearer one blends over it.
    EXPECT_EQ(pass->transparent[0].distance, 8.0f);
    EXPECT_EQ(pass->transparent[1].distance, 4.0f);
}

TEST_F(GpuRenderTest, FacesAreFlatShadedByTheSunAndAmbient) {
    MakeCamera();
    auto* box = MakeLitGreyBox();

    struct Case {
        const char* what;
        // The way the light travels, not the way to the sun: (0, 0, 1) goes away from the camera
        // and strikes the front face, whose normal is (0, 0, -1), head on.
        glm::vec3 sun;
        bool unlit;
        // Brightness from 0 to 1, scaled to bytes for the check. At 60 degrees the cosine is 0.5,
        // so 0.5 * (0.2 + 0.25) = 0.225, or about 57.
        float expected;
    };
    const Case cases[] = {
        {"from behind the camera onto the front face", {0, 0, 1}, false, 0.5f * (0.2f + 0.5f)},
        {"from behind the box: the face sees only ambient", {0, 0, -1}, false, 0.5f * 0.2f},
        {"at 60 degrees", {0, -std::sin(glm::radians(60.0f)), 0.5f}, false, 0.5f * (0.2f + 0.5f * 0.5f)},
        {"unlit ignores the light", {0, 0, -1}, true, 0.5f},
    };
    for (const auto& c : cases) {
        RenderSettings::sunDirection = c.sun;
        box->material->unlit = c.unlit;
        glm::ivec4 px = Centre(*Frame());
        EXPECT_NEAR(px.r, c.expected * 255.0f, 2.0f) << c.what;
        // Grey under white light stays grey, so a tint in the shading would show as a difference
        // between the channels.
        EXPECT_EQ(px.r, px.g) << c.what;
    }
}

// A surface that must stay legible takes at least its least light; brighter light shades it as
// before. Checked as the face is drawn on its own right after a change, and once it has stood
// still long enough to be merged with the still meshes and cached.
TEST_F(GpuRenderTest, ALeastLightLiftsOnlyFacesLitLessThanIt) {
    MakeCamera();
    auto* box = MakeLitGreyBox();

    struct Case {
        const char* what;
        glm::vec3 sun;
        // A floor under the sum of ambient and sun, applied before the surface colour. With 0.6
        // against ambient 0.2 the face gets 0.5 * 0.6 = 0.3; against 0.7 in full sun it changes
        // nothing; 3.0 gives 1.5, which is cut to white.
        float leastLight;
        float expected;
    };
    const Case cases[] = {
        {"the sun behind the box: lifted to the least light", {0, 0, -1}, 0.6f, 0.5f * 0.6f},
        {"lit more than the least light: shaded as before", {0, 0, 1}, 0.6f, 0.5f * (0.2f + 0.5f)},
        {"a least light of 0 leaves the ambient", {0, 0, -1}, 0.0f, 0.5f * 0.2f},
        {"a least light over 1 brightens past the colour, up to white", {0, 0, -1}, 3.0f, 1.0f},
    };
    for (const auto& c : cases) {
        RenderSettings::sunDirection = c.sun;
        box->material->leastLight = c.leastLight;
        EXPECT_NEAR(Centre(*Frame()).r, c.expected * 255.0f, 2.0f) << c.what << ", drawn on its own";
        // Nothing in the scene changes during these frames, which is what lets the box count as
        // still. The next case changes the material, so its first frame draws the box on its own
        // again.
        for (int i = 0; i < 3 * platform::StaticSplit::kStillFrames; ++i) Frame();
        EXPECT_NEAR(Centre(*Frame()).r, c.expected * 255.0f, 2.0f) << c.what << ", merged with the still meshes";
    }
}

TEST_F(GpuRenderTest, AMeshEditedAfterItWasDrawnIsUploadedAgain) {
    MakeCamera();
    auto* box = MakeBox({0, 0, 5}, {1, 1, 1, 1});
    ASSERT_TRUE(cstest::Near(Centre(*Frame()), {255, 255, 255, 255}));
    // The counter runs on from earlier frames, so later checks compare with this reading and not
    // with a fixed number.
    const int uploads = backend->GetStats().meshUploads;
    Frame();
    EXPECT_EQ(backend->GetStats().meshUploads, uploads) << "an unchanged mesh stays on the GPU";
    MeshPtr mesh = box->GetMesh();
    // One colour for each vertex. The material is white, so the vertex colour reaches the screen
    // as it is.
    mesh->colors.assign(mesh->vertices.size(), glm::vec4(1, 0, 0, 1));
    // The array was edited in place, so the mesh has to be marked before the next frame, which
    // then uploads it once.
    mesh->MarkChanged();
    EXPECT_TRUE(cstest::Near(Centre(*Frame()), {255, 0, 0, 255}));
    EXPECT_EQ(backend->GetStats().meshUploads, uploads + 1);
    // A triangle naming a vertex the mesh lacks is left out, not read out of bounds.
    mesh->triangles.push_back(0);
    mesh->triangles.push_back(1);
    mesh->triangles.push_back(999);
    mesh->MarkChanged();
    EXPECT_TRUE(cstest::Near(Centre(*Frame()), {255, 0, 0, 255}));
}

// ---------------------------------------------------------------- mesh builders

TEST(MeshBuilders, ClosedShapesWindEveryTriangleOutwards) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        // Zero means that the count is not checked. The box has 6 faces with 4 vertices and 2
        // triangles each, so 24 and 12.
        size_t vertices, triangles;
    };
    const Case cases[] = {
        {"box", Mesh::Box({1, 2, 3}), 24, 12},
        {"sphere", Mesh::Sphere(2.0f, 12), 0, 0},
        {"cylinder", Mesh::Cylinder(1.0f, 3.0f, 10), 0, 0},
    };
    for (const auto& c : cases) {
        if (c.vertices) {
            EXPECT_EQ(c.mesh->vertices.size(), c.vertices) << c.name;
        }
        if (c.triangles) {
            EXPECT_EQ(size_t(c.mesh->TriangleCount()), c.triangles) << c.name;
        }
        ASSERT_GT(c.mesh->TriangleCount(), 0) << c.name;
        for (int t = 0; t < c.mesh->TriangleCount(); ++t) {
            // These shapes are convex and centred on the origin, so the centroid of a triangle
            // points outwards from the middle, and an outward normal has a positive dot product
            // with it.
            glm::vec3 centroid{0.0f};
            for (int k = 0; k < 3; ++k) {
                int i = c.mesh->triangles[static_cast<size_t>(t * 3 + k)];
                // Asserted before the index is used, so a bad one ends the test instead of reading
                // outside the vertices.
                ASSERT_GE(i, 0);
                ASSERT_LT(size_t(i), c.mesh->vertices.size());
                centroid += c.mesh->vertices[size_t(i)] / 3.0f;
            }
            glm::vec3 n = c.mesh->FaceNormal(t);
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << c.name << " triangle " << t << " is degenerate";
            EXPECT_GT(glm::dot(n, centroid), 0.0f) << c.name << " triangle " << t << " faces inwards";
        }
        EXPECT_EQ(c.mesh->normals.size(), c.mesh->vertices.size()) << c.name;
    }
    // The first argument is the radius, not the diameter, so the bounds run from -2 to 2 on each
    // axis.
    auto [lo, hi] = Mesh::Sphere(2.0f, 12)->Bounds();
    ExpectNear(lo, glm::vec3(-2.0f), 1e-3f);
    ExpectNear(hi, glm::vec3(2.0f), 1e-3f);
}

TEST(MeshBuilders, QuadFacesTheDefaultCamera) {
    auto q = Mesh::Quad(2, 4);
    ASSERT_EQ(q->TriangleCount(), 2);
    // The default camera looks along +z, so a face whose normal is -z is turned towards it.
    ExpectNear(q->FaceNormal(0), {0, 0, -1});
    ExpectNear(q->FaceNormal(1), {0, 0, -1});
    auto [lo, hi] = q->Bounds();
    // Width 2 and height 4 are full sizes around the centre, hence half of each on either side and
    // no depth.
    ExpectNear(lo, {-1, -2, 0});
    ExpectNear(hi, {1, 2, 0});
}

TEST(MeshBuilders, FanIsAFlatSectorAroundForward) {
    const float radius = 3.0f, angle = 70.0f;
    const int segments = 10;
    auto fan = Mesh::Fan(radius, angle, segments);
    // One vertex at the centre and one more on the rim than there are segments: 1 + 11 = 12 for
    // the 10 triangles.
    ASSERT_EQ(fan->vertices.size(), size_t(segments + 2));
    ASSERT_EQ(fan->TriangleCount(), segments);
    ExpectNear(fan->vertices[0], {0, 0, 0});
    glm::vec3 first = fan->vertices[1], last = fan->vertices.back();
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(glm::normalize(first), glm::normalize(last)))), angle, 1e-3f);
    // The rim takes indices 1 to 11, so the middle is 1 + 5 = 6. This works because the number of
    // segments is even; an odd number has no vertex in the middle.
    ExpectNear(fan->vertices[1 + segments / 2], {0, 0, radius}); // the middle of the rim is straight ahead
    for (size_t i = 1; i < fan->vertices.size(); ++i) {
        EXPECT_FLOAT_EQ(fan->vertices[i].y, 0.0f);
        EXPECT_NEAR(glm::length(fan->vertices[i]), radius, 1e-4f);
    }
    // The whole fan lies in the plane y = 0 with its face up, so it is seen from above.
    for (int t = 0; t < fan->TriangleCount(); ++t) ExpectNear(fan->FaceNormal(t), {0, 1, 0});
}

// ---------------------------------------------------------------- sprites

TEST_F(GpuRenderTest, SpriteDrawsItsTextureAsAWorldQuad) {
    MakeCamera();
    // Red top half, blue bottom half.
    std::vector<uint8_t> px(100 * 50 * 4);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            uint8_t* p = &px[size_t((y * 100 + x) * 4)];
            p[0] = y < 25 ? 255 : 0;
            p[2] = y < 25 ? 0 : 255;
            p[1] = x < 50 ? 0 : 255;
            p[3] = 255;
        }
    auto sprite = Sprite::FromTexture(Texture::Create(100, 50, std::move(px)));
    auto* go = GameObject::Create("Sprite");
    go->GetTransform()->SetPosition({0, 0, 5});
    auto* sr = go->AddComponent<SpriteRenderer>(sprite);
    auto image = Frame();
    ASSERT_TRUE(image);
    // The offsets below are fractions of this. The quad reaches ppw / 2 to each side and ppw / 4
    // up and down, so ppw / 4 and ppw / 8 land in the middle of a quarter.
    const int ppw = int(Camera::Main()->PixelsPerWorldUnit(5.0f));
    // One world unit wide, half as tall, centred; the texture's top row at the quad's top.
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 540 - ppw / 4, 960 - ppw / 8), {255, 0, 0, 255}, 3));
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 540 - ppw / 4, 960 + ppw / 8), {0, 0, 255, 255}, 3));
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 540 + ppw / 4, 960 + ppw / 8), {0, 255, 255, 255}, 3));
    // Three pixels beyond the left edge, and then beyond the top edge, to pin down the size of the
    // quad.
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 540 - ppw / 2 - 3, 960), cstest::Bytes(kBackground)));
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 540, 960 - ppw / 4 - 3), cstest::Bytes(kBackground)));

    // The flip brings the cyan quarter to the lower left, and half alpha over the black background
    // turns it into (0, 128, 128).
    sr->flipX = true;
    sr->color = {1, 1, 1, 0.5f};
    image = Frame();
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 540 - ppw / 4, 960 + ppw / 8), {0, 128, 128, 255}, 3))
        << cstest::Describe(cstest::PixelAt(*image, 540 - ppw / 4, 960 + ppw / 8));
}

// ---------------------------------------------------------------- the frame

class RecordingBackend : public RenderBackend {
public:
    // Copies only numbers out of the list and keeps no reference to it, since the list is emptied
    // and built again for the next frame.
    void Present(const DrawList& list, int w, int h) override {
        ++presents;
        width = w;
        height = h;
        cmds = list.cmds.size();
    }
    TexturePtr Capture() override { return nullptr; }
    int presents = 0, width = 0, height = 0;
    size_t cmds = 0;
};

TEST_F(RenderTest, BackendGetsEachFrameAndOverlaysDrawLastByKey) {
    MakeCamera();
    MakeBox({0, 0, 5});
    std::vector<int> calls;
    auto quad = [](DrawList& l, glm::vec4 color) {
        const glm::vec2 c[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        l.AddQuad(nullptr, c, uv, color);
    };
    // Added before the overlay with key -1, so a call order of -1, 10 has to come from the keys.
    // The returned id is kept to remove this one later.
    int late = RenderSystem::AddOverlay([&](DrawList& l) { calls.push_back(10); quad(l, {0, 1, 0, 1}); }, 10);
    RenderSystem::AddOverlay([&](DrawList& l) { calls.push_back(-1); quad(l, {1, 0, 1, 1}); }, -1);

    // Without a backend the list is still built: the camera's pass, then the overlays' quads
    // (one command, as they share a texture), lowest key first.
    Step();
    EXPECT_EQ(calls, (std::vector<int>{-1, 10}));
    const auto& cmds = RenderSystem::LastDrawList().cmds;
    ASSERT_EQ(cmds.size(), 2u);
    ASSERT_TRUE(cmds[0].camera);
    EXPECT_EQ(cmds[0].camera->opaque.size(), 1u);
    // Two quads of four vertices in one command: 0 to 3 are from key -1 and 4 to 7 from key 10.
    ASSERT_EQ(cmds[1].vertices.size(), 8u);
    EXPECT_EQ(cmds[1].vertices[0].color, glm::vec4(1, 0, 1, 1));
    EXPECT_EQ(cmds[1].vertices[4].color, glm::vec4(0, 1, 0, 1));

    auto backend = std::make_shared<RecordingBackend>();
    RenderSystem::SetBackend(backend);
    // A size other than the usual 1080 by 1920, which shows that Present receives the current
    // screen size.
    Screen::SetSize(720, 1280);
    Step(2);
    // Detached before the checks; the local pointer still keeps the recorder and its numbers
    // alive.
    RenderSystem::SetBackend(nullptr);
    EXPECT_EQ(backend->presents, 2);
    EXPECT_EQ(backend->width, 720);
    EXPECT_EQ(backend->height, 1280);
    EXPECT_EQ(backend->cmds, RenderSystem::LastDrawList().cmds.size());

    // The frames since the first check have added to the record too, so it is emptied before the
    // frame under test.
    calls.clear();
    RenderSystem::RemoveOverlay(late);
    Step();
    EXPECT_EQ(calls, (std::vector<int>{-1}));
}

// A list emptied for the next frame keeps its buffers, never their contents: what is built into it
// afterwards matches a new list, command for command.
TEST(DrawListReuse, AListResetHoldsWhatANewListWouldHold) {
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto quad = [&](DrawList& l, const TexturePtr& tex, float x, glm::vec4 color) {
        const glm::vec2 c[4] = {{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}};
        l.AddQuad(tex, c, uv, color);
    };
    // Two distinct textures, so that one left over in a reused command would not match the one
    // expected there.
    const TexturePtr first = Texture::Create(2, 2), second = Texture::Create(4, 4);
    DrawList reused;
    reused.clearColor = {1, 0, 0, 1};
    reused.AddCameraPass(std::make_shared<CameraPass>());
    reused.PushClip({1, 2, 3, 4}); // left pushed: a reset list is not clipped
    // Three quads on one texture put 12 vertices where later commands hold 4, so contents left
    // behind would show in the sizes.
    for (int i = 0; i < 3; ++i) quad(reused, first, float(i), {0, 0, 1, 1});
    reused.PopClip();
    quad(reused, nullptr, 50, {1, 1, 1, 1});
    // No PopClip follows this one, so Reset meets a clip that is still open.
    reused.PushClip({5, 6, 7, 8});
    quad(reused, second, 60, {0, 1, 0, 1});
    reused.Reset();

    DrawList fresh;
    // Both lists get the same calls in an order that differs from the first use: a quad now comes
    // before the camera pass, so a slot that had held a camera must have let go of it.
    for (DrawList* l : {&reused, &fresh}) {
        quad(*l, nullptr, 5, {0.5f, 0.5f, 0.5f, 1});
        l->AddCameraPass(std::make_shared<CameraPass>());
        quad(*l, second, 7, {1, 1, 0, 1});
    }
    EXPECT_EQ(reused.clearColor, fresh.clearColor);
    ASSERT_EQ(reused.cmds.size(), fresh.cmds.size());
    for (size_t i = 0; i < fresh.cmds.size(); ++i) {
        const DrawCmd &a = reused.cmds[i], &b = fresh.cmds[i];
        EXPECT_EQ(a.texture, b.texture) << "command " << i;
        EXPECT_EQ(a.clip, b.clip) << "command " << i;
        EXPECT_EQ(a.clipRect, b.clipRect) << "command " << i;
        // Each list was given its own pass object, so only the presence of a camera can be
        // compared, not the pointers.
        EXPECT_EQ(bool(a.camera), bool(b.camera)) << "command " << i;
        EXPECT_EQ(a.indices, b.indices) << "command " << i;
        // Asserted, as the loop below indexes both arrays by the length of one.
        ASSERT_EQ(a.vertices.size(), b.vertices.size()) << "command " << i;
        for (size_t k = 0; k < b.vertices.size(); ++k) {
            EXPECT_EQ(a.vertices[k].pos, b.vertices[k].pos) << "command " << i << ", vertex " << k;
            EXPECT_EQ(a.vertices[k].color, b.vertices[k].color) << "command " << i << ", vertex " << k;
        }
    }
}

TEST_F(RenderTest, PreRenderHooksRunOnceBeforeEachRenderOfTheirCamera) {
    Camera* cam = MakeCamera();
    cam->clearFlags = CameraClearFlags::SolidColor;
    int calls = 0;
    int id = cam->AddPreRender([&](Camera& c) {
        ++calls;
        // The hook runs before the viewport is worked out: half of 1080 gives the 540 expected
        // below, already in the frame that made the change.
        c.rect = {0, 0, 0.5f, 1}; // letterboxing-style change, seen by this very render
    });
    Step(3);
    EXPECT_EQ(calls, 3);
    ASSERT_TRUE(LastPass());
    EXPECT_EQ(LastPass()->viewport, glm::vec4(0, 0, 540, 1920));

    cam->SetEnabled(false);
    Step();
    EXPECT_EQ(calls, 3) << "a disabled camera does not render";
    // Enabled again before the hook is removed, so the count stays at 3 because of the removal and
    // not because the camera is off.
    cam->SetEnabled(true);
    cam->RemovePreRender(id);
    Step();
    EXPECT_EQ(calls, 3);
}

TEST_F(RenderTest, ResetDropsOverlaysAndSettings) {
    int calls = 0;
    RenderSystem::AddOverlay([&](DrawList&) { ++calls; });
    // The default must be above zero for the last check to mean something; it then shows the reset
    // without tying the test to the exact value.
    RenderSettings::sunIntensity = 0.0f;
    cstest::ResetAllStatics();
    Step();
    EXPECT_EQ(calls, 0);
    EXPECT_GT(RenderSettings::sunIntensity, 0.0f);
}

} // namespace
