#include <gtest/gtest.h>
#include "engine/render/DrawList.h"
#include "platform/sdl/SdlRenderBackend.h"

using namespace engine;

namespace {

constexpr int kSize = 16;

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        backend = platform::SdlRenderBackend::CreateOffscreen(kSize, kSize, error);
        ASSERT_TRUE(backend) << error;
    }
    void FullQuad(DrawList& l, const TexturePtr& tex, glm::vec4 color) {
        const glm::vec2 c[4] = {{0, 0}, {kSize, 0}, {kSize, kSize}, {0, kSize}};
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        l.AddQuad(tex, c, uv, color);
    }
    uint32_t Shot(const DrawList& l, int x, int y) {
        backend->Present(l, kSize, kSize);
        auto img = backend->Capture();
        return img ? img->GetPixel(x, y) : 0u;
    }
    static std::vector<uint8_t> Solid(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, 255}; }
    std::unique_ptr<platform::SdlRenderBackend> backend;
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
        EXPECT_EQ(Shot(l, 8, 8), 0xFF0000FFu);
        EXPECT_EQ(backend->UploadCount(), 1);
        tex->SetPixels(Solid(0, 0, 255));
        EXPECT_EQ(Shot(l, 8, 8), 0x0000FFFFu) << "a new version is uploaded again";
        EXPECT_EQ(backend->UploadCount(), 2);
        EXPECT_EQ(backend->CachedTextureCount(), 1);
    }
    tex.reset();
    Shot(DrawList{}, 0, 0);
    EXPECT_EQ(backend->CachedTextureCount(), 0);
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
    EXPECT_EQ(img->GetPixel(12, 8), 0x000000FFu);
}

TEST_F(BackendTest, NothingToCaptureBeforeTheFirstFrame) { EXPECT_EQ(backend->Capture(), nullptr); }

} // namespace
