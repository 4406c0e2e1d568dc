/*
 * Checks full-screen image passes by rendering real frames and reading pixels back. A test makes a
 * camera, records blits into a CommandBuffer, attaches it at AfterEverything and calls Frame,
 * which runs the list after the camera's own drawing and returns the picture. The expected colours
 * follow from the background and the shader used, with a small tolerance where values are rounded.
 * Failures are looked for in the collected logs, and reuse of programs and targets in the
 * backend's statistics.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/GpuFrame.h"

using namespace engine;

namespace {

// Inverts the colour and keeps alpha, so the default background 10, 20, 30 becomes 245, 235, 225.
// A second pass would undo the first, so the result also shows that it ran once.
ShaderPtr Negative() {
    return Shader::Create("Negative", "void main() { vec4 c = texture(_MainTex, uv); fragColor = vec4(1.0 - c.rgb, c.a); }\n");
}

// Writes the camera-space depth it reads, a tenth of a unit per 1/255 of red; white where there is none.
ShaderPtr DepthProbe() {
    // A distance of ten units gives full red, so 4.5 reads about 115 and 7 about 179. An inverse
    // depth of zero means no surface; testing for it avoids the division and gives white, which
    // the zero green and blue of a real distance cannot match.
    return Shader::Create("DepthProbe", R"(
void main() {
    float inv = InverseEyeDepth(texture(_CameraDepthTexture, uv).r);
    fragColor = inv > 0.0 ? vec4(1.0 / inv / 10.0, 0.0, 0.0, 1.0) : vec4(1.0);
}
)");
}

class ImagePassTest : public cstest::GpuTest {
protected:
    // The default background is written in 255ths, so it reads back as whole byte values.
    Camera* MakeCamera(glm::vec4 background = {10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1.0f}) {
        auto* go = GameObject::Create("Cam");
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }
    void Box(glm::vec3 pos, float size) {
        auto* go = GameObject::Create("Box");
        go->GetTransform()->SetPosition(pos);
        // Unlit, so the box comes out plain white with no light in the scene.
        MeshRenderer::Add(go, Mesh::Box(glm::vec3(size)), Material::Create())->material->unlit = true;
    }
    // The usual effect: copy the picture to a temporary and back through the material.
    CommandBufferPtr Through(Camera* cam, MaterialPtr material) {
        // The blits are only recorded here and run during Frame. The temporary must be obtained
        // before the first blit and released after the last that names it. The list is returned so
        // that a test can remove it again.
        auto cb = std::make_shared<CommandBuffer>();
        cb->name = "fx";
        cb->GetTemporaryRT("tmp");
        cb->Blit(RenderTargetIdentifier::CurrentActive(), "tmp");
        cb->Blit("tmp", RenderTargetIdentifier::CurrentActive(), std::move(material));
        cb->ReleaseTemporaryRT("tmp");
        cam->AddCommandBuffer(CameraEvent::AfterEverything, cb);
        return cb;
    }
    glm::ivec4 Centre(const Texture& t) { return cstest::PixelAt(t, t.Width() / 2, t.Height() / 2); }
};

// ---------------------------------------------------------------- command lists

TEST_F(ImagePassTest, CopyToATemporaryAndBackThroughAShader) {
    Through(MakeCamera(), Material::Create(Negative()));
    auto image = Frame();
    ASSERT_TRUE(image);
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 3, 1), {245, 235, 225, 255}, 1));
    // The message is streamed only when the check fails, and then there is a first log line to
    // read.
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(ImagePassTest, ABlitWithoutAShaderCopiesAndResamples) {
    Camera* cam = MakeCamera();
    auto cb = std::make_shared<CommandBuffer>();
    // The background is one flat colour, so shrinking it to a single pixel and stretching it back
    // must not change it.
    cb->GetTemporaryRT("a", 1, 1); // down to one pixel and up again
    cb->Blit(RenderTargetIdentifier::CurrentActive(), "a");
    cb->Blit("a", RenderTargetIdentifier::CurrentActive(), Material::Create()); // no shader
    cam->AddCommandBuffer(CameraEvent::AfterEverything, cb);
    EXPECT_TRUE(cstest::Near(Centre(*Frame()), {10, 20, 30, 255}, 1));
}

TEST_F(ImagePassTest, ABlitOntoItsOwnSourceReadsTheImageAsItWas) {
    Camera* cam = MakeCamera();
    auto cb = std::make_shared<CommandBuffer>();
    // Source and target are the same image, so each pixel has to be computed from its old value,
    // as if a copy had been taken first.
    cb->Blit(RenderTargetIdentifier::CurrentActive(), RenderTargetIdentifier::CurrentActive(), Material::Create(Negative()));
    cam->AddCommandBuffer(CameraEvent::AfterEverything, cb);
    EXPECT_TRUE(cstest::Near(Centre(*Frame()), {245, 235, 225, 255}, 1));
}

// One faulty command list: build records it, and logged is a piece of the message it must cause.
struct BadList {
    const char* name;
    const char* logged;
    std::function<void(CommandBuffer&)> build;
};
// Found by googletest through overload lookup, so a failing case is printed by name instead of as
// raw bytes.
void PrintTo(const BadList& c, std::ostream* os) { *os << c.name; }

class ImagePassErrors : public ImagePassTest, public ::testing::WithParamInterface<BadList> {};

TEST_P(ImagePassErrors, AreLoggedOnceAndTheFrameStillDraws) {
    Camera* cam = MakeCamera();
    Box({0, 0, 5}, 1.0f);
    auto cb = std::make_shared<CommandBuffer>();
    cb->name = "fx";
    GetParam().build(*cb);
    cam->AddCommandBuffer(CameraEvent::AfterEverything, cb);
    auto image = Frame();
    ASSERT_TRUE(image);
    // The camera's own drawing is there, without the pass.
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 2, 2), {10, 20, 30, 255}, 1));
    // The white box is still white; had the negative been applied, the centre would be black.
    EXPECT_TRUE(cstest::Near(Centre(*image), {255, 255, 255, 255}, 1));
    EXPECT_TRUE(HasLog(GetParam().logged)) << "nothing logged";
    size_t lines = logs.size();
    Frame();
    // Compared by name, so it must match the BadList entry below. The log count after the second
    // frame must equal that after the first; the other cases make no claim about repeats.
    if (std::string(GetParam().name) == "ShaderDoesNotCompile") EXPECT_EQ(logs.size(), lines) << "a broken program is reported once";
}

// The last argument names each instance after its case; googletest accepts only letters, digits
// and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImagePassErrors,
    ::testing::Values(
        BadList{"NeverObtained", "command buffer \"fx\": blit names the temporary \"nope\"",
                [](CommandBuffer& cb) { cb.Blit("nope", RenderTargetIdentifier::CurrentActive(), Material::Create(Negative())); }},
        BadList{"UsedAfterRelease", "which it does not hold",
                [](CommandBuffer& cb) {
                    cb.GetTemporaryRT("t");
                    // From here the list no longer holds "t", so the blit that follows names a
                    // temporary that was valid a moment ago.
                    cb.ReleaseTemporaryRT("t");
                    cb.Blit("t", RenderTargetIdentifier::CurrentActive(), Material::Create(Negative()));
                }},
        BadList{"ShaderDoesNotCompile", "shader \"Broken\" does not compile",
                [](CommandBuffer& cb) {
                    // The undeclared identifier makes compilation fail, while creating the Shader
                    // object itself goes through.
                    auto bad = Shader::Create("Broken", "void main() { fragColor = vec4(undeclared); }\n");
                    cb.Blit(RenderTargetIdentifier::CurrentActive(), RenderTargetIdentifier::CurrentActive(),
                            Material::Create(bad));
                }}),
    [](const ::testing::TestParamInfo<BadList>& i) { return std::string(i.param.name); });

TEST_F(ImagePassTest, TheCompilerLogComesWithABrokenProgram) {
    Camera* cam = MakeCamera();
    auto cb = std::make_shared<CommandBuffer>();
    cb->Blit(RenderTargetIdentifier::CurrentActive(), RenderTargetIdentifier::CurrentActive(),
             Material::Create(Shader::Create("Broken", "void main() { fragColor = vec4(undeclared); }\n")));
    cam->AddCommandBuffer(CameraEvent::AfterEverything, cb);
    Frame();
    // The identifier from the shader source can reach the log only through the compiler's own
    // message or the quoted source.
    EXPECT_TRUE(HasLog("undeclared")) << "the log names what the compiler found";
}

// ---------------------------------------------------------------- cameras and their depth

TEST_F(ImagePassTest, DepthHoldsTheNearestOpaqueSurface) {
    Camera* cam = MakeCamera();
    // Asks for the depth texture the probe reads.
    cam->depthTextureMode = DepthTextureMode::Depth;
    Box({0, 0, 8}, 2.0f); // front face at 7
    Box({0, 0, 5}, 1.0f); // front face at 4.5, in front of the first
    Through(cam, Material::Create(DepthProbe()));
    auto image = Frame();
    ASSERT_TRUE(image);
    // The centre looks at both boxes and must hold the nearer front face: 4.5 / 10 * 255, about
    // 115.
    EXPECT_NEAR(Centre(*image).r, 4.5f / 10.0f * 255.0f, 1.5f);
    // Just outside the small box, inside the big one.
    int off = static_cast<int>(image->Height() * 0.5f * (0.5f / 4.5f) / std::tan(glm::radians(30.0f))) + 3;
    // The offset projects the small box's half size, 0.5 at distance 4.5, with a half field of
    // view of 30 degrees, and adds three pixels. In an image 240 high the small box ends about 23
    // pixels from the centre and the big one about 29, so row 26 sees the face at 7. The image
    // must be tall enough for three pixels to fit between the two edges.
    EXPECT_NEAR(cstest::PixelAt(*image, image->Width() / 2, image->Height() / 2 + off).r, 7.0f / 10.0f * 255.0f, 1.5f);
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 0, 0), {255, 255, 255, 255})) << "no surface, no depth";
}

TEST_F(ImagePassTest, NoDepthUnlessTheCameraAsksForIt) {
    Camera* cam = MakeCamera();
    Box({0, 0, 5}, 1.0f);
    Through(cam, Material::Create(DepthProbe()));
    // The box lies at the centre, so a depth texture would give a dark red there; white means that
    // the probe found none.
    EXPECT_TRUE(cstest::Near(Centre(*Frame()), {255, 255, 255, 255}));
}

TEST_F(ImagePassTest, ARemovedListNoLongerRunsAndTheCameraDrawsAsBefore) {
    Camera* cam = MakeCamera();
    auto cb = Through(cam, Material::Create(Negative()));
    ASSERT_TRUE(cstest::Near(Centre(*Frame()), {245, 235, 225, 255}, 1));
    // Takes the event and the same list that were passed when it was added.
    cam->RemoveCommandBuffer(CameraEvent::AfterEverything, cb);
    EXPECT_TRUE(cstest::Near(Centre(*Frame()), {10, 20, 30, 255}, 1));
}

TEST_F(ImagePassTest, APartialViewportPassesOnlyItsOwnRect) {
    // The lower depth makes this camera draw first, so the red one covers its quarter afterwards.
    MakeCamera({0, 1, 0, 1})->depth = -1; // green behind everything
    Camera* cam = MakeCamera({1, 0, 0, 1});
    cam->rect = {0.5f, 0.0f, 0.5f, 0.5f}; // bottom-right quarter
    Through(cam, Material::Create(Negative()));
    auto image = Frame();
    ASSERT_TRUE(image);
    const int w = image->Width(), h = image->Height();
    // The rect counts y from the bottom and the image from the top, so the lower right quarter is
    // at three quarters of both sizes. Red turns to cyan there; the other quarters stay green,
    // where a pass over the whole picture would leave magenta.
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, w * 3 / 4, h * 3 / 4), {0, 255, 255, 255}));
    for (auto [x, y] : {std::pair{w / 4, h * 3 / 4}, {w * 3 / 4, h / 4}, {w / 4, h / 4}})
        EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, x, y), {0, 255, 0, 255})) << x << "," << y;
}

TEST_F(ImagePassTest, AShaderMadeAgainWithTheSameSourceIsNotCompiledAgain) {
    Camera* cam = MakeCamera();
    auto cb = Through(cam, Material::Create(Negative()));
    ASSERT_TRUE(cstest::Near(Centre(*Frame()), {245, 235, 225, 255}, 1));
    // Read after a frame has run, since that is when the program has been compiled.
    const int compiled = backend->GetStats().programsCompiled;
    EXPECT_EQ(compiled, 1);
    // As a scene loaded again builds its effect: a new shader object, the same program.
    cam->RemoveCommandBuffer(CameraEvent::AfterEverything, cb);
    Through(cam, Material::Create(Negative()));
    EXPECT_TRUE(cstest::Near(Centre(*Frame()), {245, 235, 225, 255}, 1));
    EXPECT_EQ(backend->GetStats().programsCompiled, compiled);
}

TEST_F(ImagePassTest, TemporariesComeFromAPoolNotFreshEachFrame) {
    Through(MakeCamera(), Material::Create(Negative()));
    Frame();
    // The first frame fills the pool; five more must get by with the same targets.
    const int pooled = backend->GetStats().pooledTargets;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(backend->GetStats().pooledTargets, pooled);
    // Without this a pool that was never used would pass, with zero equal to zero.
    EXPECT_GT(pooled, 0);
}

} // namespace
