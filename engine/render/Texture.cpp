#include "engine/render/Texture.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> g_nextTextureId{1};
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : _id(g_nextTextureId++), _width(width > 0 ? width : 1), _height(height > 0 ? height : 1), _rgba(std::move(rgba)) {
    if (_rgba.size() != static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4)
        _rgba.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 255);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::vector<uint8_t> rgba) {
    return std::make_shared<Texture>(width, height, std::move(rgba));
}

std::shared_ptr<Texture> Texture::White() {
    static auto white = Create(1, 1, {255, 255, 255, 255});
    return white;
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
    if (rgba.size() != _rgba.size()) return;
    _rgba = std::move(rgba);
    ++_version;
}

uint32_t Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    return (uint32_t(_rgba[i]) << 24) | (uint32_t(_rgba[i + 1]) << 16) | (uint32_t(_rgba[i + 2]) << 8) | _rgba[i + 3];
}

} // namespace engine
