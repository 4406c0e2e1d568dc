/*
 * Gives the engine one place to decode image files and write PNGs without depending on an image
 * library: the work is supplied as callbacks, and both kinds report problems through an error
 * string.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "engine/render/Texture.h"

namespace engine {

// Decoding and encoding images; the platform installs SDL_image-backed functions.
class ImageCodec {
public:
    using Decoder = std::function<TexturePtr(const std::vector<uint8_t>& fileBytes, std::string& error)>;
    using PngWriter = std::function<bool(const Texture& image, const std::string& path, std::string& error)>;
    static void SetDecoder(Decoder d);
    static void SetPngWriter(PngWriter w);
    static TexturePtr Decode(const std::vector<uint8_t>& bytes, std::string& error);
    static bool WritePng(const Texture& image, const std::string& path, std::string& error);
};

} // namespace engine
