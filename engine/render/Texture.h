#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 image held in memory. Backends upload it on first use and again whenever
// Version() changes; the engine never talks to a GPU itself.
class Texture {
public:
    Texture(int width, int height, std::vector<uint8_t> rgba = {});
    static std::shared_ptr<Texture> Create(int width, int height, std::vector<uint8_t> rgba = {});
    // A 1x1 white texture, for untextured geometry that still wants a texture slot.
    static std::shared_ptr<Texture> White();

    int Id() const { return _id; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<uint8_t>& Pixels() const { return _rgba; }
    // Replace the pixels (size must match width*height*4) and bump the version.
    void SetPixels(std::vector<uint8_t> rgba);
    // Change some pixels where they are, then bump the version once: for a large image that
    // gains a little at a time (a glyph page), without a copy of the whole.
    template <class F> void EditPixels(F&& edit) {
        edit(std::span<uint8_t>(_rgba));
        ++_version;
    }
    uint32_t GetPixel(int x, int y) const; // 0xRRGGBBAA, y from the top
    int Version() const { return _version; }
    std::string name;

private:
    int _id;
    int _width, _height;
    int _version = 1;
    std::vector<uint8_t> _rgba;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace engine
