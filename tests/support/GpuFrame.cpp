/*
 * Draws the test world into an off-screen OpenGL ES surface and turns captured pixels into 0..255
 * channels for comparison. SetUp needs the base fixture's reset first, because the surface takes
 * its size from Screen.
 */
#include "support/GpuFrame.h"

#include <algorithm>
#include <cmath>
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"

namespace cstest {

void GpuTest::SetUp() {
    EngineTest::SetUp();
    engine::RenderSystem::Install();
    std::string error;
    backend = platform::GlesRenderBackend::CreateOffscreen(engine::Screen::Width(), engine::Screen::Height(), error);
    ASSERT_TRUE(backend) << error;
    engine::RenderSystem::SetBackend(backend);
}

void GpuTest::TearDown() {
    // Detaches only this fixture's backend, leaving one that a test installed itself.
    if (engine::RenderSystem::Backend() == backend.get()) engine::RenderSystem::SetBackend(nullptr);
    backend.reset();
    EngineTest::TearDown();
}

engine::TexturePtr GpuTest::Frame() {
    Step();
    return backend ? backend->Capture() : nullptr;
}

glm::ivec4 PixelAt(const engine::Texture& image, int x, int y) {
    // Out-of-range coordinates read the nearest edge pixel; the image must not be empty.
    uint32_t p = image.GetPixel(std::clamp(x, 0, image.Width() - 1), std::clamp(y, 0, image.Height() - 1));
    // Red is the top byte: 0xFF8000FF gives (255, 128, 0, 255).
    return {int(p >> 24), int((p >> 16) & 255u), int((p >> 8) & 255u), int(p & 255u)};
}

bool Near(const glm::ivec4& a, const glm::ivec4& b, int tolerance) {
    for (int k = 0; k < 4; ++k)
        if (std::abs(a[k] - b[k]) > tolerance) return false;
    return true;
}

glm::ivec4 Bytes(const glm::vec4& c) {
    // Clamped first, so 1.5 becomes 255; 0.5 gives 127.5, rounded to 128.
    glm::vec4 v = glm::clamp(c, 0.0f, 1.0f) * 255.0f;
    return {int(std::lround(v.r)), int(std::lround(v.g)), int(std::lround(v.b)), int(std::lround(v.a))};
}

std::string Describe(const glm::ivec4& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

} // namespace cstest
