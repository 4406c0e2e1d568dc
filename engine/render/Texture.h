#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// How a texture's pixels are laid out.
enum class PixelFormat {
    Rgba8,  // four bytes a pixel
    Alpha8, // one byte a pixel: white, with that coverage (glyph pages); a quarter of the memory
};

// An image held in memory. Backends upload it on first use and again whenever Version()
// changes; the engine never talks to a GPU itself.
class Texture {
public:
    // Pixels of the wrong size are replaced by opaque white (Rgba8) or full coverage (Alpha8).
    Texture(int width, int height, std::vector<uint8_t> pixels = {}, PixelFormat format = PixelFormat::Rgba8);
    static std::shared_ptr<Texture> Create(int width, int height, std::vector<uint8_t> rgba = {});
    static std::shared_ptr<Texture> CreateAlpha(int width, int height, std::vector<uint8_t> coverage = {});
    // A 1x1 white texture, for untextured geometry that still wants a texture slot.
    static std::shared_ptr<Texture> White();

    int Id() const { return _id; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    PixelFormat Format() const { return _format; }
    static int BytesPerPixel(PixelFormat f) { return f == PixelFormat::Alpha8 ? 1 : 4; }
    // Rows from the top, in Format().
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    // Replace the pixels (size must match width*height*BytesPerPixel) and bump the version.
    void SetPixels(std::vector<uint8_t> pixels);
    // Change some pixels where they are, then bump the version once: for a large image that
    // gains a little at a time (a glyph page), without a copy of the whole.
    template <class F> void EditPixels(F&& edit) {
        edit(std::span<uint8_t>(_pixels));
        ++_version;
    }
    uint32_t GetPixel(int x, int y) const; // 0xRRGGBBAA, y from the top (Alpha8: white)
    int Version() const { return _version; }
    std::string name;

private:
    int _id;
    int _width, _height;
    int _version = 1;
    PixelFormat _format;
    std::vector<uint8_t> _pixels;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace engine
