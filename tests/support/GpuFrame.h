#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <glm/glm.hpp>
#include "engine/render/Texture.h"
#include "platform/gles/GlesRenderBackend.h"
#include "support/EngineTest.h"

namespace cstest {

// A world drawn for real: an off-screen OpenGL ES backend (EGL, no display) installed for the
// test, at the screen's size. Frame() steps the world once and reads the picture back.
class GpuTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps one frame and returns what it drew (top row first).
    engine::TexturePtr Frame();
    std::shared_ptr<platform::GlesRenderBackend> backend;
};

// The pixel at x, y (y from the top) as 0..255 channels.
glm::ivec4 PixelAt(const engine::Texture& image, int x, int y);
// Whether two pixels differ by at most `tolerance` in every channel.
bool Near(const glm::ivec4& a, const glm::ivec4& b, int tolerance = 2);
// The colour as 0..255 channels, for comparing with PixelAt.
glm::ivec4 Bytes(const glm::vec4& color);
std::string Describe(const glm::ivec4& c);

} // namespace cstest
