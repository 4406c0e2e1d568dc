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
#include "support/EngineTest.h"

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

struct Tri {
    DrawVertex v[3];
    TexturePtr texture;
    glm::vec2 Centre() const { return (v[0].pos + v[1].pos + v[2].pos) / 3.0f; }
};

std::vector<Tri> Triangles(const DrawList& list) {
    std::vector<Tri> out;
    for (const auto& c : list.cmds)
        for (size_t i = 0; i + 2 < c.indices.size(); i += 3) {
            Tri t;
            for (int k = 0; k < 3; ++k) t.v[k] = c.vertices[static_cast<size_t>(c.indices[i + static_cast<size_t>(k)])];
            t.texture = c.texture;
            out.push_back(t);
        }
    return out;
}

float Luma(const glm::vec4& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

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
        cam->clearFlags = CameraClearFlags::Nothing;
        return cam;
    }

    MeshRenderer* MakeBox(glm::vec3 pos, glm::vec4 color = glm::vec4(1.0f), float size = 1.0f) {
        auto* go = GameObject::Create("Box");
        go->GetTransform()->SetPosition(pos);
        return MeshRenderer::Add(go, Mesh::Box(glm::vec3(size)), Material::Create(color));
    }

    std::vector<Tri> Draw() {
        Step();
        return Triangles(RenderSystem::LastDrawList());
    }
};

// ---------------------------------------------------------------- camera conversions

struct Placement {
    const char* name;
    glm::vec3 pos;
    glm::vec3 euler;
    bool ortho;
};
void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }

class CameraConversionTest : public RenderTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(CameraConversionTest, ScreenAndWorldRoundTripAndCentreIsStraightAhead) {
    const Placement& p = GetParam();
    Camera* cam = MakeCamera(p.pos, p.euler);
    cam->orthographic = p.ortho;
    glm::vec3 fwd = cam->GetTransform()->Forward();
    glm::vec3 right = cam->GetTransform()->Right();
    glm::vec3 up = cam->GetTransform()->Up();

    for (glm::vec3 local : {glm::vec3(0, 0, 5), glm::vec3(1.5f, -2.0f, 7.0f), glm::vec3(-3.0f, 4.0f, 20.0f)}) {
        glm::vec3 world = p.pos + right * local.x + up * local.y + fwd * local.z;
        glm::vec3 s = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(s.z, local.z, 1e-3f) << "z is the distance along the view axis";
        ExpectNear(cam->ScreenToWorldPoint(s), world);
        ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(world)), world);
    }

    glm::vec3 ahead = cam->WorldToScreenPoint(p.pos + fwd * 8.0f);
    EXPECT_NEAR(ahead.x, 540.0f, 1e-2f);
    EXPECT_NEAR(ahead.y, 960.0f, 1e-2f);
    // Right of the view lands right of centre, above lands above (origin bottom-left).
    glm::vec3 upRight = cam->WorldToScreenPoint(p.pos + fwd * 8.0f + right + up);
    EXPECT_GT(upRight.x, 540.0f);
    EXPECT_GT(upRight.y, 960.0f);

    Ray ray = cam->ScreenPointToRay({540.0f, 960.0f});
    ExpectNear(ray.direction, fwd);
    ExpectNear(ray.origin, p.pos + fwd * cam->nearClipPlane);
}

INSTANTIATE_TEST_SUITE_P(Placements, CameraConversionTest,
                         ::testing::Values(Placement{"perspective_at_origin", {0, 0, 0}, {0, 0, 0}, false},
                                           Placement{"perspective_turned", {3, 2, -4}, {20, 90, 0}, false},
                                           Placement{"orthographic_turned", {-1, 5, 2}, {45, -30, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, PerspectiveEdgesFollowTheVerticalFieldOfView) {
    Camera* cam = MakeCamera();
    cam->fieldOfView = 60.0f;
    float z = 10.0f, top = z * std::tan(glm::radians(30.0f));
    float aspect = 1080.0f / 1920.0f;
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, z}).y, 1920.0f, 0.05f);
    EXPECT_NEAR(cam->WorldToScreenPoint({top * aspect, 0, z}).x, 1080.0f, 0.05f);
    // The projection matrix agrees with the direct conversion.
    glm::vec4 clip = cam->ProjectionMatrix() * cam->WorldToCameraMatrix() * glm::vec4(1.0f, -2.0f, 6.0f, 1.0f);
    glm::vec3 vp = cam->WorldToViewportPoint({1.0f, -2.0f, 6.0f});
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, vp.x, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, vp.y, 1e-4f);
}

TEST_F(RenderTest, OrthographicSizeIsHalfTheViewHeightAndRaysAreParallel) {
    Camera* cam = MakeCamera();
    cam->orthographic = true;
    cam->orthographicSize = 4.0f;
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 4, 3}).y, 1920.0f, 0.05f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 4, 300}).y, 1920.0f, 0.05f) << "no perspective shrink";
    Ray corner = cam->ScreenPointToRay({0.0f, 0.0f});
    ExpectNear(corner.direction, {0, 0, 1});
    ExpectNear(corner.origin, {-4.0f * 1080.0f / 1920.0f, -4.0f, cam->nearClipPlane});
}

TEST_F(RenderTest, ViewportRectNarrowsTheCameraToItsPart) {
    Camera* cam = MakeCamera();
    cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_FLOAT_EQ(cam->Aspect(), 540.0f / 1920.0f);
    glm::vec3 ahead = cam->WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(ahead.x, 810.0f, 1e-2f);
    EXPECT_NEAR(ahead.y, 960.0f, 1e-2f);
    ExpectNear(cam->ScreenToWorldPoint(ahead), {0, 0, 5});
    // What it draws is clipped to its half of the screen.
    MakeBox({0, 0, 5});
    Step();
    ASSERT_FALSE(RenderSystem::LastDrawList().cmds.empty());
    for (const auto& c : RenderSystem::LastDrawList().cmds) {
        EXPECT_TRUE(c.clip);
        EXPECT_EQ(c.clipRect, glm::vec4(540, 0, 540, 1920));
    }
}

TEST_F(RenderTest, MainCameraPrefersTheTagThenTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* a = MakeCamera();
    Camera* b = MakeCamera();
    EXPECT_EQ(Camera::Main(), a);
    b->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), a);
    a->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(RenderTest, CamerasDrawInDepthOrderEachInsideItsClear) {
    Camera* top = MakeCamera();
    top->depth = 5;
    top->clearFlags = CameraClearFlags::SolidColor;
    top->backgroundColor = {1, 0, 0, 1};
    Camera* bottom = MakeCamera();
    bottom->depth = -1;
    bottom->clearFlags = CameraClearFlags::Skybox;
    RenderSettings::skyTopColor = {0, 0, 1, 1};
    RenderSettings::skyBottomColor = {0, 1, 0, 1};
    ASSERT_EQ(Camera::AllCameras(), (std::vector<Camera*>{bottom, top}));

    auto tris = Draw();
    ASSERT_EQ(tris.size(), 4u);
    // The sky first: blue along the top edge, green along the bottom.
    for (int i = 0; i < 2; ++i)
        for (const auto& v : tris[static_cast<size_t>(i)].v)
            EXPECT_EQ(v.color, v.pos.y < 1.0f ? glm::vec4(0, 0, 1, 1) : glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(tris[2].v[0].color, glm::vec4(1, 0, 0, 1));
}

// ---------------------------------------------------------------- meshes

TEST_F(RenderTest, BoxesAreCulledByPlacementAndBackFaces) {
    struct Case {
        const char* what;
        glm::vec3 pos;
        size_t triangles;
    };
    const Case cases[] = {
        {"straight ahead: only the face towards the camera", {0, 0, 5}, 2},
        {"up and to the right: front, left and bottom faces", {2, 2, 6}, 6},
        {"behind the camera", {0, 0, -5}, 0},
        {"far off to the side, outside the view", {100, 0, 5}, 0},
        {"beyond the far plane", {0, 0, 2000}, 0},
    };
    MakeCamera();
    for (const auto& c : cases) {
        auto* box = MakeBox(c.pos);
        EXPECT_EQ(Draw().size(), c.triangles) << c.what;
        Object::Destroy(box->GetGameObject());
        Step();
    }
}

TEST_F(RenderTest, CullingMaskHidesLayers) {
    Camera* cam = MakeCamera();
    MakeBox({0, 0, 5})->GetGameObject()->SetLayer(5);
    EXPECT_EQ(Draw().size(), 2u);
    cam->cullingMask = ~(1 << 5);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(RenderTest, DisabledRendererOrInactiveObjectDrawsNothing) {
    MakeCamera();
    auto* box = MakeBox({0, 0, 5});
    box->SetEnabled(false);
    EXPECT_TRUE(Draw().empty());
    box->SetEnabled(true);
    box->GetGameObject()->SetActive(false);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(RenderTest, GeometryCrossingTheNearPlaneIsCutNotMirrored) {
    MakeCamera();
    // A floor from behind the camera to far ahead, one unit below the eye, facing up.
    auto* go = GameObject::Create("Floor");
    go->GetTransform()->SetPosition({0, -1, 0});
    go->GetTransform()->SetEulerAngles({90, 0, 0});
    MeshRenderer::Add(go, Mesh::Quad(4, 40), Material::Create());
    auto tris = Draw();
    ASSERT_FALSE(tris.empty());
    for (const auto& t : tris)
        for (const auto& v : t.v) {
            EXPECT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y));
            // Below the eye means below the horizon (the lower half, y grows downwards).
            EXPECT_GE(v.pos.y, 960.0f - 0.01f);
        }
}

TEST_F(RenderTest, PainterOrderIsBackToFrontAndTransparentLast) {
    MakeCamera();
    MakeBox({0, 0, 5}, {1, 0, 0, 1});     // near, red
    MakeBox({0, 0, 10}, {0, 0, 1, 1}, 3); // far, blue, bigger so it peeks out
    auto tris = Draw();
    ASSERT_EQ(tris.size(), 4u);
    EXPECT_GT(tris[0].v[0].color.b, tris[0].v[0].color.r) << "far box first";
    EXPECT_GT(tris[3].v[0].color.r, tris[3].v[0].color.b) << "near box last";

    // A transparent box waits for every opaque one, however far it is.
    auto* glass = MakeBox({0, 0, 20}, {0, 1, 0, 0.5f}, 8);
    tris = Draw();
    ASSERT_EQ(tris.size(), 6u);
    EXPECT_FLOAT_EQ(tris[5].v[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(tris[0].v[0].color.a, 1.0f);
    glass->material->transparent = true;
    glass->material->color.a = 1.0f;
    tris = Draw();
    EXPECT_GT(tris[5].v[0].color.g, tris[5].v[0].color.r) << "flagged transparent at full alpha";
}

TEST_F(RenderTest, FloorGoesBehindWhatStandsOnItAndSortingOrderWins) {
    Camera* cam = MakeCamera({0, 3, -8});
    cam->GetTransform()->LookAt({0, 0, 0});
    auto* floor = GameObject::Create("Floor");
    floor->GetTransform()->SetPosition({0, -1, 0});
    floor->GetTransform()->SetEulerAngles({90, 0, 0});
    auto* floorRenderer = MeshRenderer::Add(floor, Mesh::Quad(12, 30), Material::Create({0, 0, 1, 1}));
    MakeBox({0, -0.25f, 3}, {1, 0, 0, 1}, 1.5f); // standing on the floor, beyond its middle
    auto tris = Draw();
    ASSERT_GT(tris.size(), 2u);
    auto isFloor = [](const Tri& t) { return t.v[0].color.b > t.v[0].color.r; };
    // The floor (cut at the near plane into a few triangles) all comes first, though its
    // middle is nearer than the box.
    size_t floorCount = 0;
    while (floorCount < tris.size() && isFloor(tris[floorCount])) ++floorCount;
    EXPECT_GE(floorCount, 2u);
    for (size_t i = floorCount; i < tris.size(); ++i) EXPECT_FALSE(isFloor(tris[i])) << i;

    // A far wall put in front of the order draws first regardless of depth.
    floorRenderer->sortingOrder = 1;
    tris = Draw();
    EXPECT_TRUE(isFloor(tris[tris.size() - 1]));
}

TEST_F(RenderTest, FacesAreFlatShadedByTheSunAndAmbient) {
    MakeCamera();
    auto* box = MakeBox({0, 0, 5}, {0.5f, 0.5f, 0.5f, 1.0f});
    RenderSettings::ambientLight = glm::vec3(0.2f);
    RenderSettings::sunColor = glm::vec3(1.0f);
    RenderSettings::sunIntensity = 0.5f;

    RenderSettings::sunDirection = {0, 0, 1}; // shining from behind the camera onto the front face
    glm::vec4 lit = Draw().at(0).v[0].color;
    EXPECT_NEAR(lit.r, 0.5f * (0.2f + 0.5f), 1e-5f);

    RenderSettings::sunDirection = {0, 0, -1}; // from behind the box: the face sees only ambient
    glm::vec4 away = Draw().at(0).v[0].color;
    EXPECT_NEAR(away.r, 0.5f * 0.2f, 1e-5f);
    EXPECT_GT(Luma(lit), Luma(away));

    box->material->unlit = true;
    EXPECT_EQ(Draw().at(0).v[0].color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(RenderTest, DoubleSidedMaterialShowsBackFaces) {
    MakeCamera();
    auto* go = GameObject::Create("Quad");
    go->GetTransform()->SetPosition({0, 0, 5});
    go->GetTransform()->SetEulerAngles({0, 180, 0}); // its front now faces away
    auto* mr = MeshRenderer::Add(go, Mesh::Quad(1, 1), Material::Create());
    EXPECT_TRUE(Draw().empty());
    mr->material->doubleSided = true;
    EXPECT_EQ(Draw().size(), 2u);
}

// ---------------------------------------------------------------- mesh builders

TEST(MeshBuilders, ClosedShapesWindEveryTriangleOutwards) {
    struct Case {
        const char* name;
        MeshPtr mesh;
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
            glm::vec3 centroid{0.0f};
            for (int k = 0; k < 3; ++k) {
                int i = c.mesh->triangles[static_cast<size_t>(t * 3 + k)];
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
    auto [lo, hi] = Mesh::Sphere(2.0f, 12)->Bounds();
    ExpectNear(lo, glm::vec3(-2.0f), 1e-3f);
    ExpectNear(hi, glm::vec3(2.0f), 1e-3f);
}

TEST(MeshBuilders, QuadFacesTheDefaultCamera) {
    auto q = Mesh::Quad(2, 4);
    ASSERT_EQ(q->TriangleCount(), 2);
    ExpectNear(q->FaceNormal(0), {0, 0, -1});
    ExpectNear(q->FaceNormal(1), {0, 0, -1});
    auto [lo, hi] = q->Bounds();
    ExpectNear(lo, {-1, -2, 0});
    ExpectNear(hi, {1, 2, 0});
}

TEST(MeshBuilders, FanIsAFlatSectorAroundForward) {
    const float radius = 3.0f, angle = 70.0f;
    const int segments = 10;
    auto fan = Mesh::Fan(radius, angle, segments);
    ASSERT_EQ(fan->vertices.size(), size_t(segments + 2));
    ASSERT_EQ(fan->TriangleCount(), segments);
    ExpectNear(fan->vertices[0], {0, 0, 0});
    glm::vec3 first = fan->vertices[1], last = fan->vertices.back();
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(glm::normalize(first), glm::normalize(last)))), angle, 1e-3f);
    ExpectNear(fan->vertices[1 + segments / 2], {0, 0, radius}); // the middle of the rim is straight ahead
    for (size_t i = 1; i < fan->vertices.size(); ++i) {
        EXPECT_FLOAT_EQ(fan->vertices[i].y, 0.0f);
        EXPECT_NEAR(glm::length(fan->vertices[i]), radius, 1e-4f);
    }
    for (int t = 0; t < fan->TriangleCount(); ++t) ExpectNear(fan->FaceNormal(t), {0, 1, 0});
}

// ---------------------------------------------------------------- sprites

TEST_F(RenderTest, SpriteDrawsItsTextureAsAWorldQuad) {
    MakeCamera();
    auto tex = Texture::Create(100, 50);
    auto sprite = Sprite::FromTexture(tex);
    auto* go = GameObject::Create("Sprite");
    go->GetTransform()->SetPosition({0, 0, 5});
    auto* sr = go->AddComponent<SpriteRenderer>(sprite);
    sr->color = {1, 1, 1, 0.5f};
    auto tris = Draw();
    ASSERT_EQ(tris.size(), 2u);
    float ppw = Camera::Main()->PixelsPerWorldUnit(5.0f);
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (const auto& t : tris) {
        EXPECT_EQ(t.texture, tex);
        for (const auto& v : t.v) {
            lo = glm::min(lo, v.pos);
            hi = glm::max(hi, v.pos);
            EXPECT_FLOAT_EQ(v.color.a, 0.5f);
            // Texture v runs from the top: the quad's top edge samples v = 0.
            EXPECT_FLOAT_EQ(v.uv.y, v.pos.y < 960.0f ? 0.0f : 1.0f);
        }
    }
    EXPECT_NEAR(hi.x - lo.x, 1.0f * ppw, 0.05f);
    EXPECT_NEAR(hi.y - lo.y, 0.5f * ppw, 0.05f);
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 540.0f, 0.05f);

    sr->flipX = true;
    for (const auto& t : Draw())
        for (const auto& v : t.v) EXPECT_FLOAT_EQ(v.uv.x, v.pos.x < 540.0f ? 1.0f : 0.0f);
}

// ---------------------------------------------------------------- the frame

class RecordingBackend : public RenderBackend {
public:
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
    int late = RenderSystem::AddOverlay([&](DrawList& l) { calls.push_back(10); quad(l, {0, 1, 0, 1}); }, 10);
    RenderSystem::AddOverlay([&](DrawList& l) { calls.push_back(-1); quad(l, {1, 0, 1, 1}); }, -1);

    // Without a backend the list is still built.
    auto tris = Draw();
    EXPECT_EQ(calls, (std::vector<int>{-1, 10}));
    ASSERT_EQ(tris.size(), 2u + 4u);
    EXPECT_EQ(tris[2].v[0].color, glm::vec4(1, 0, 1, 1));
    EXPECT_EQ(tris[4].v[0].color, glm::vec4(0, 1, 0, 1));

    auto backend = std::make_shared<RecordingBackend>();
    RenderSystem::SetBackend(backend);
    Screen::SetSize(720, 1280);
    Step(2);
    RenderSystem::SetBackend(nullptr);
    EXPECT_EQ(backend->presents, 2);
    EXPECT_EQ(backend->width, 720);
    EXPECT_EQ(backend->height, 1280);
    EXPECT_EQ(backend->cmds, RenderSystem::LastDrawList().cmds.size());

    calls.clear();
    RenderSystem::RemoveOverlay(late);
    Step();
    EXPECT_EQ(calls, (std::vector<int>{-1}));
}

TEST_F(RenderTest, PreRenderHooksRunOnceBeforeEachRenderOfTheirCamera) {
    Camera* cam = MakeCamera();
    cam->clearFlags = CameraClearFlags::SolidColor;
    int calls = 0;
    int id = cam->AddPreRender([&](Camera& c) {
        ++calls;
        c.rect = {0, 0, 0.5f, 1}; // letterboxing-style change, seen by this very render
    });
    Step(3);
    EXPECT_EQ(calls, 3);
    ASSERT_FALSE(RenderSystem::LastDrawList().cmds.empty());
    EXPECT_EQ(RenderSystem::LastDrawList().cmds[0].clipRect, glm::vec4(0, 0, 540, 1920));

    cam->SetEnabled(false);
    Step();
    EXPECT_EQ(calls, 3) << "a disabled camera does not render";
    cam->SetEnabled(true);
    cam->RemovePreRender(id);
    Step();
    EXPECT_EQ(calls, 3);
}

TEST_F(RenderTest, ResetDropsOverlaysAndSettings) {
    int calls = 0;
    RenderSystem::AddOverlay([&](DrawList&) { ++calls; });
    RenderSettings::sunIntensity = 0.0f;
    cstest::ResetAllStatics();
    Step();
    EXPECT_EQ(calls, 0);
    EXPECT_GT(RenderSettings::sunIntensity, 0.0f);
}

} // namespace
