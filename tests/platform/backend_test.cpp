/*
 * Draws small hand-made draw lists with the GLES backend into an offscreen frame and checks the
 * pixels read back. Each fixture test gets a backend of its own, fills a DrawList and usually goes
 * through Shot, which presents the list and then captures it; the order matters, as there is
 * nothing to capture before a first Present. Pixels are packed with red in the top byte and alpha
 * in the lowest, and rows count from the top. The last test leaves the GPU aside and follows a
 * requested resolution through HeadlessPlatform, from the request to the captured frame.
 */
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/gles/GlesRenderBackend.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The sample points are written as plain numbers against this size: 12 must lie in the right half
// and 2 in the left, so a change here means checking them all.
constexpr int kSize = 16;

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A new backend for each test starts the upload and cache counts afresh. A fatal failure
        // in SetUp keeps the test's body from running, so the bodies use `backend` without
        // checking it.
        backend = platform::GlesRenderBackend::CreateOffscreen(kSize, kSize, error);
        ASSERT_TRUE(backend) << error;
    }
    // Covers the whole frame, with corners and texture coordinates listed in the same order from
    // the top left. A null texture leaves the plain colour.
    void FullQuad(DrawList& l, const TexturePtr& tex, glm::vec4 color) {
        const glm::vec2 c[4] = {{0, 0}, {kSize, 0}, {kSize, kSize}, {0, kSize}};
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        l.AddQuad(tex, c, uv, color);
    }
    // Every call presents the list again, so two calls are two frames. A failed capture gives 0,
    // which no test here expects as a pixel.
    uint32_t Shot(const DrawList& l, int x, int y) {
        backend->Present(l, kSize, kSize);
        auto img = backend->Capture();
        return img ? img->GetPixel(x, y) : 0u;
    }
    static std::vector<uint8_t> Solid(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, 255}; }
    std::unique_ptr<platform::GlesRenderBackend> backend;
};

TEST_F(BackendTest, ClearsToTheListsColour) {
    DrawList l;
    l.clearColor = {0, 0, 1, 1};
    EXPECT_EQ(Shot(l, 3, 3), 0x0000FFFFu);
}

TEST_F(BackendTest, TexturesUploadOnceReuploadOnNewVersionAndLeaveWhenGone) {
    auto tex = Texture::Create(1, 1, Solid(255, 0, 0));
    {
        DrawList l;
        FullQuad(l, tex, {1, 1, 1, 1});
        EXPECT_EQ(Shot(l, 8, 8), 0xFF0000FFu);
        // The same list drawn a second time: the count of one below shows that this frame reused
        // the upload.
        EXPECT_EQ(Shot(l, 8, 8), 0xFF0000FFu);
        EXPECT_EQ(backend->GetStats().textureUploads, 1);
        tex->SetPixels(Solid(0, 0, 255));
        EXPECT_EQ(Shot(l, 8, 8), 0x0000FFFFu) << "a new version is uploaded again";
        EXPECT_EQ(backend->GetStats().textureUploads, 2);
        EXPECT_EQ(backend->GetStats().cachedTextures, 1);
    }
    // The list went out of scope just above, so with this reset nothing in the test holds the
    // texture any more. The cached count is read after one more frame has been presented.
    tex.reset();
    Shot(DrawList{}, 0, 0);
    EXPECT_EQ(backend->GetStats().cachedTextures, 0);
}

TEST_F(BackendTest, VertexColourTintsTheTextureAndAlphaBlends) {
    DrawList l;
    l.clearColor = {0, 0, 0, 1};
    FullQuad(l, Texture::White(), {0, 1, 0, 1});
    EXPECT_EQ(Shot(l, 4, 4), 0x00FF00FFu);

    DrawList half;
    half.clearColor = {0, 0, 0, 1};
    FullQuad(half, nullptr, {1, 1, 1, 0.5f});
    uint32_t p = Shot(half, 4, 4);
    // White at half strength over black is 0.5 * 255 = 127.5 in red, the top byte; the margin
    // allows for rounding.
    EXPECT_NEAR(double(p >> 24), 128.0, 2.0);
}

TEST_F(BackendTest, ClipRectLimitsTheCommand) {
    DrawList l;
    l.clearColor = {0, 0, 0, 1};
    l.PushClip({0, 0, kSize / 2, kSize});
    FullQuad(l, nullptr, {1, 0, 0, 1});
    l.PopClip();
    l.PushClip({0, 0, 0, 0}); // empty: shows nothing rather than everything
    FullQuad(l, nullptr, {0, 1, 0, 1});
    l.PopClip();
    backend->Present(l, kSize, kSize);
    auto img = backend->Capture();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->GetPixel(2, 8), 0xFF0000FFu);
    // Column 12 is outside the clip at 8, so it keeps the opaque black clear. Any green here would
    // mean that the empty clip let its quad through.
    EXPECT_EQ(img->GetPixel(12, 8), 0x000000FFu);
}

TEST_F(BackendTest, NothingToCaptureBeforeTheFirstFrame) { EXPECT_EQ(backend->Capture(), nullptr); }

// A coverage texture (a glyph page) is white with that alpha, on a UI quad and on a mesh alike:
// the GPU holds it in one channel, which the programs must not read as red.
TEST_F(BackendTest, ACoverageTextureDrawsWhiteWithItsCoverage) {
    // 128 is 0x80, so the single texel reads back as white with alpha 0x80.
    const TexturePtr coverage = Texture::CreateAlpha(1, 1, {128});
    ASSERT_EQ(coverage->GetPixel(0, 0), 0xFFFFFF80u);
    struct Case {
        const char* name;
        bool onMesh;
        glm::vec4 tint;
        // Over black each channel comes to tint * 128: white gives 128 in all three, green gives
        // 0, 128, 0.
        glm::ivec3 expected;
    } cases[] = {
        {"a quad, untinted", false, {1, 1, 1, 1}, {128, 128, 128}},
        {"a quad, tinted", false, {0, 1, 0, 1}, {0, 128, 0}},
        {"a mesh, untinted", true, {1, 1, 1, 1}, {128, 128, 128}},
        {"a mesh, tinted", true, {0, 0, 1, 1}, {0, 0, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList l;
        l.clearColor = {0, 0, 0, 1};
        if (c.onMesh) {
            auto pass = std::make_shared<CameraPass>();
            pass->viewport = {0, 0, kSize, kSize};
            pass->clear = PassClear::Solid;
            // The pass clears to the same opaque black as the list, so quad and mesh blend over
            // equal ground and can share their expected values.
            pass->clearTop = pass->clearBottom = {0, 0, 0, 1};
            MeshItem item;
            item.mesh = Mesh::Quad(4.0f, 4.0f); // past the edges of clip space, which the identity projection keeps
            item.material = Material::Create(c.tint);
            item.material->texture = coverage;
            // Unlit keeps lights out of the colour, and double-sided keeps the quad from being
            // culled whichever way it faces.
            item.material->unlit = true;
            item.material->doubleSided = true;
            item.model = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 0.5f});
            pass->opaque.push_back(item);
            l.AddCameraPass(pass);
        } else {
            FullQuad(l, coverage, c.tint);
        }
        const uint32_t p = Shot(l, 8, 8);
        const glm::ivec3 got{int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF)};
        // Alpha is not compared, only the three colour channels.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.expected[k], 2) << "channel " << k;
    }
}

} // namespace

TEST_F(BackendTest, OverlaysDrawOverACameraPassThatComesBeforeThem) {
    DrawList l;
    auto pass = std::make_shared<CameraPass>();
    pass->viewport = {0, 0, kSize / 2, kSize}; // the left half
    pass->clear = PassClear::Solid;
    pass->clearTop = pass->clearBottom = {0, 0, 1, 1};
    l.AddCameraPass(pass);
    // The strip is two pixels high, so row 0 lies inside it and row 8 shows what is beneath.
    const glm::vec2 c[4] = {{0, 0}, {kSize, 0}, {kSize, 2}, {0, 2}};
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    l.AddQuad(nullptr, c, uv, {0, 1, 0, 1}); // a green strip along the top, after the pass
    EXPECT_EQ(Shot(l, 2, 8), 0x0000FFFFu) << "the camera's half";
    EXPECT_EQ(Shot(l, 12, 8), 0x000000FFu) << "outside its viewport";
    EXPECT_EQ(Shot(l, 2, 0), 0x00FF00FFu) << "drawn after the pass";
}

TEST_F(BackendTest, TheFrameFollowsTheSizeItIsGiven) {
    DrawList l;
    l.clearColor = {1, 0, 0, 1};
    backend->Present(l, 8, 4);
    auto img = backend->Capture();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->Width(), 8);
    EXPECT_EQ(img->Height(), 4);
    // The far corner of the 8 by 4 frame: red here shows that the clear reached the edge of the
    // new size.
    EXPECT_EQ(img->GetPixel(7, 3), 0xFF0000FFu);
}

TEST(HeadlessResolution, ARequestedResolutionBecomesTheFrameSizeAtTheNextFrame) {
    // Screen's size is static and outlives a test, so the statics are reset both before and after.
    cstest::ResetAllStatics();
    platform::HeadlessPlatform p;
    p.width = 64;
    p.height = 32;
    std::string error;
    ASSERT_TRUE(p.Open(error)) << error;
    p.BeginFrame(1);
    ASSERT_EQ(Screen::Width(), 64);
    EXPECT_FALSE(Screen::SetResolution(0, 10, true)) << "a size of nothing is refused";
    ASSERT_TRUE(Screen::SetResolution(32, 16, true));
    // The accepted request is still waiting here; the next BeginFrame applies it.
    EXPECT_EQ(Screen::Width(), 64) << "not before the platform takes it up";
    p.BeginFrame(2);
    EXPECT_EQ(Screen::Width(), 32);
    EXPECT_EQ(Screen::Height(), 16);
    EXPECT_EQ(Screen::SafeArea().width, 32.0f);
    // Called ahead of World::Frame, so the capture is prepared before the frame it is to show.
    p.PrepareCapture();
    RenderSystem::Install();
    World::Frame(1.0f / 60.0f);
    auto shot = p.Capture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 32);
    EXPECT_EQ(shot->Height(), 16);
    p.Close();
    cstest::ResetAllStatics();
}
