/*
 * Keeps an image's bytes at exactly the length its size and format call for, from construction
 * through every replacement, so pixel reads need only check coordinates. Ids tell textures apart,
 * and the version moves only when new pixels are accepted.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace engine {
namespace {
// Atomic, so textures made on different threads still get different ids.
std::atomic<int> g_nextTextureId{1};
}

Texture::Texture(int width, int height, std::vector<uint8_t> pixels, PixelFormat format)
    : _id(g_nextTextureId++), _width(width > 0 ? width : 1), _height(height > 0 ? height : 1), _format(format),
      _pixels(std::move(pixels)) {
    // Uses the clamped members, not the arguments: a 0x5 request becomes 1x5.
    const size_t size = static_cast<size_t>(_width) * static_cast<size_t>(_height) * size_t(BytesPerPixel(_format));
    // Omitted pixels also land here, so Create(4, 4) gives 64 bytes of 255.
    if (_pixels.size() != size) _pixels.assign(size, 255);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::vector<uint8_t> rgba) {
    return std::make_shared<Texture>(width, height, std::move(rgba));
}

std::shared_ptr<Texture> Texture::CreateAlpha(int width, int height, std::vector<uint8_t> coverage) {
    return std::make_shared<Texture>(width, height, std::move(coverage), PixelFormat::Alpha8);
}

std::shared_ptr<Texture> Texture::White() {
    static auto white = Create(1, 1, {255, 255, 255, 255});
    return white;
}

void Texture::SetPixels(std::vector<uint8_t> pixels) {
    // A wrong size changes nothing, the version included, so no new upload is triggered.
    if (pixels.size() != _pixels.size()) return;
    _pixels = std::move(pixels);
    ++_version;
}

uint32_t Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x);
    // Coverage 0x80 reads as 0xFFFFFF80.
    if (_format == PixelFormat::Alpha8) return 0xFFFFFF00u | _pixels[at];
    const size_t i = at * 4;
    return (uint32_t(_pixels[i]) << 24) | (uint32_t(_pixels[i + 1]) << 16) | (uint32_t(_pixels[i + 2]) << 8) | _pixels[i + 3];
}

} // namespace engine
