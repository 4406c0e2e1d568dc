#include <cmath>
#include <limits>
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

std::vector<uint8_t> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    return px;
}

// A shader that turns the picture to its negative.
ShaderPtr Negative() {
    return Shader::Create("Negative", [](const ShaderInputs&, std::vector<uint8_t>& dest) {
        for (size_t i = 0; i < dest.size(); i += 4)
            for (size_t k = 0; k < 3; ++k) dest[i + k] = static_cast<uint8_t>(255 - dest[i + k]);
    });
}

// ---------------------------------------------------------------- command lists

class CommandBufferTest : public cstest::EngineTest {};

TEST_F(CommandBufferTest, CopyToATemporaryAndBackThroughAShader) {
    Texture target(4, 2, Solid(4, 2, 10, 20, 30));
    CommandBuffer cb;
    cb.GetTemporaryRT("tmp");
    cb.Blit(RenderTargetIdentifier::CurrentActive(), "tmp");
    cb.Blit("tmp", RenderTargetIdentifier::CurrentActive(), Material::Create(Negative()));
    cb.ReleaseTemporaryRT("tmp");
    cb.Execute(target, nullptr);
    EXPECT_EQ(target.GetPixel(3, 1), 0xF5EBE1FFu);
    EXPECT_TRUE(logs.empty());
}

TEST_F(CommandBufferTest, ABlitWithoutMaterialOrShaderCopies) {
    Texture target(2, 2, Solid(2, 2, 1, 2, 3));
    CommandBuffer cb;
    cb.GetTemporaryRT("a", 1, 1); // resampled down and up again
    cb.Blit(RenderTargetIdentifier::CurrentActive(), "a");
    cb.Blit("a", RenderTargetIdentifier::CurrentActive(), Material::Create()); // no shader
    cb.Execute(target, nullptr);
    EXPECT_EQ(target.GetPixel(1, 1), 0x010203FFu);
}

struct BadList {
    const char* name;
    std::function<void(CommandBuffer&)> build;
};
void PrintTo(const BadList& c, std::ostream* os) { *os << c.name; }

class CommandBufferErrors : public CommandBufferTest, public ::testing::WithParamInterface<BadList> {};

TEST_P(CommandBufferErrors, AreLoggedAndLeaveThePictureAlone) {
    Texture target(2, 2, Solid(2, 2, 9, 9, 9));
    CommandBuffer cb;
    cb.name = "fx";
    GetParam().build(cb);
    cb.Execute(target, nullptr);
    EXPECT_EQ(target.GetPixel(0, 0), 0x090909FFu);
    EXPECT_TRUE(HasLog("command buffer \"fx\"") || HasLog("shader")) << "nothing logged";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandBufferErrors,
    ::testing::Values(BadList{"NeverObtained", [](CommandBuffer& cb) { cb.Blit("nope", RenderTargetIdentifier::CurrentActive(), Material::Create(Negative())); }},
                      BadList{"UsedAfterRelease",
                              [](CommandBuffer& cb) {
                                  cb.GetTemporaryRT("t");
                                  cb.Blit(RenderTargetIdentifier::CurrentActive(), "t", Material::Create(Negative()));
                                  cb.ReleaseTemporaryRT("t");
                                  cb.Blit("t", RenderTargetIdentifier::CurrentActive());
                              }},
                      BadList{"ShaderWritesTheWrongSize",
                              [](CommandBuffer& cb) {
                                  auto bad = Shader::Create("Short", [](const ShaderInputs&, std::vector<uint8_t>& d) {
                                      d.assign(4, 0);
                                  });
                                  cb.Blit(RenderTargetIdentifier::CurrentActive(), RenderTargetIdentifier::CurrentActive(),
                                          Material::Create(bad));
                              }}),
    [](const ::testing::TestParamInfo<BadList>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- cameras run their lists

class CameraPassTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RenderSystem::Install();
    }
    Camera* MakeCamera() {
        auto* go = GameObject::Create("Cam");
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        return cam;
    }
    void Box(glm::vec3 pos, float size) {
        auto* go = GameObject::Create("Box");
        go->GetTransform()->SetPosition(pos);
        MeshRenderer::Add(go, Mesh::Box(glm::vec3(size)), Material::Create());
    }
    // Adds a list to `cam` whose shader keeps the depth it was given.
    CommandBufferPtr Recorder(Camera* cam, std::shared_ptr<DepthImage> seen, std::shared_ptr<int> runs) {
        auto cb = std::make_shared<CommandBuffer>();
        cb->Blit(RenderTargetIdentifier::CurrentActive(), RenderTargetIdentifier::CurrentActive(),
                 Material::Create(Shader::Create("Rec", [seen, runs](const ShaderInputs& in, std::vector<uint8_t>&) {
                     ++*runs;
                     *seen = in.depth ? *in.depth : DepthImage{};
                 })));
        cam->AddCommandBuffer(CameraEvent::AfterEverything, cb);
        return cb;
    }
    // Builds the frame and runs its image passes on blank pictures of the pass's size.
    int RunPasses() {
        Step();
        int passes = 0;
        for (const auto& c : RenderSystem::LastDrawList().cmds) {
            if (!c.post) continue;
            ++passes;
            lastRect = c.post->rect;
            Texture px(int(c.post->rect.z), int(c.post->rect.w));
            c.post->apply(px);
        }
        return passes;
    }
    glm::vec4 lastRect{0.0f};
};

TEST_F(CameraPassTest, DepthHoldsTheNearestOpaqueSurfaceAndInfinityElsewhere) {
    Camera* cam = MakeCamera();
    cam->depthTextureMode = DepthTextureMode::Depth;
    Box({0, 0, 8}, 2.0f);   // front face at 7, drawn first
    Box({0, 0, 5}, 1.0f);   // front face at 4.5, in front of the first
    auto seen = std::make_shared<DepthImage>();
    auto runs = std::make_shared<int>(0);
    Recorder(cam, seen, runs);
    ASSERT_EQ(RunPasses(), 1);
    EXPECT_EQ(*runs, 1);
    EXPECT_EQ(lastRect, glm::vec4(0, 0, Screen::Width(), Screen::Height()));
    ASSERT_EQ(seen->width, Screen::Width());
    ASSERT_EQ(seen->height, Screen::Height());
    int cx = seen->width / 2, cy = seen->height / 2;
    EXPECT_NEAR(seen->At(cx, cy), 4.5f, 1e-3f);
    // Just outside the small box, inside the big one.
    int off = static_cast<int>(seen->height * 0.5f * (0.5f / 4.5f) / std::tan(glm::radians(30.0f))) + 3;
    EXPECT_NEAR(seen->At(cx, cy + off), 7.0f, 1e-3f);
    EXPECT_TRUE(std::isinf(seen->At(0, 0)));
}

TEST_F(CameraPassTest, ADivisorBuildsACoarserDepthOfTheSameView) {
    Camera* cam = MakeCamera();
    cam->depthTextureMode = DepthTextureMode::Depth;
    cam->depthTextureDivisor = 2;
    Box({0, 0, 5}, 1.0f);
    auto seen = std::make_shared<DepthImage>();
    auto runs = std::make_shared<int>(0);
    Recorder(cam, seen, runs);
    ASSERT_EQ(RunPasses(), 1);
    EXPECT_EQ(seen->width, (Screen::Width() + 1) / 2);
    EXPECT_EQ(seen->height, (Screen::Height() + 1) / 2);
    EXPECT_NEAR(seen->At(seen->width / 2, seen->height / 2), 4.5f, 1e-3f);
    EXPECT_TRUE(std::isinf(seen->At(0, 0)));
    ASSERT_TRUE(cam->LastDepth());
    EXPECT_EQ(cam->LastDepth()->width, seen->width);
}

TEST_F(CameraPassTest, NoDepthUnlessTheCameraAsksForIt) {
    Camera* cam = MakeCamera();
    Box({0, 0, 5}, 1.0f);
    auto seen = std::make_shared<DepthImage>();
    seen->width = 99;
    auto runs = std::make_shared<int>(0);
    Recorder(cam, seen, runs);
    ASSERT_EQ(RunPasses(), 1);
    EXPECT_EQ(*runs, 1);
    EXPECT_TRUE(seen->Empty());
}

TEST_F(CameraPassTest, ARemovedListNoLongerRunsAndTheCameraDrawsAsBefore) {
    Camera* cam = MakeCamera();
    auto seen = std::make_shared<DepthImage>();
    auto runs = std::make_shared<int>(0);
    auto cb = Recorder(cam, seen, runs);
    ASSERT_EQ(cam->GetCommandBuffers(CameraEvent::AfterEverything).size(), 1u);
    cam->RemoveCommandBuffer(CameraEvent::AfterEverything, cb);
    EXPECT_EQ(RunPasses(), 0);
    EXPECT_EQ(*runs, 0);
}

TEST_F(CameraPassTest, APartialViewportPassesOnlyItsOwnRect) {
    Camera* cam = MakeCamera();
    cam->rect = {0.5f, 0.0f, 0.5f, 0.5f}; // bottom-right quarter
    auto seen = std::make_shared<DepthImage>();
    auto runs = std::make_shared<int>(0);
    Recorder(cam, seen, runs);
    ASSERT_EQ(RunPasses(), 1);
    float w = float(Screen::Width()), h = float(Screen::Height());
    EXPECT_EQ(lastRect, glm::vec4(std::round(w / 2), std::round(h / 2), std::round(w / 2), std::round(h / 2)));
}

} // namespace
