/*
 * Decodes image bytes into RGBA textures and writes textures as PNG through SDL_image. Install
 * hands both functions to engine::ImageCodec; each first calls Img, which loads the library on
 * demand, and reports failure through its error string.
 */
#include "platform/sdl/SdlImageCodec.h"

#include <cstring>
#include <mutex>
#include <SDL.h>
#include "engine/render/ImageCodec.h"
#include "platform/sdl/SdlLate.h"

namespace platform {
namespace {

// SDL_image, loaded and started on the first image read or written.
const ImageApi* Img(std::string& error) {
    const ImageApi* api = Image(error);
    static std::once_flag once;
    // Runs once even if several threads arrive together. A failed load does not use up the flag,
    // so a later successful call still starts the library.
    if (api) std::call_once(once, [api] { api->Init(IMG_INIT_PNG); });
    return api;
}

engine::TexturePtr Decode(const std::vector<uint8_t>& bytes, std::string& error) {
    if (bytes.empty()) {
        error = "empty image data";
        return nullptr;
    }
    const ImageApi* img = Img(error);
    if (!img) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, on failure too.
    SDL_Surface* loaded = rw ? img->Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        error = std::string("cannot decode image: ") + IMG_GetError();
        return nullptr;
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("cannot convert image to RGBA: ") + SDL_GetError();
        return nullptr;
    }
    std::vector<uint8_t> px(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because the surface may pad its rows: pitch can exceed width * 4, while px
    // is packed. A 3-pixel row takes 12 bytes in px whatever the pitch.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(px.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    auto tex = engine::Texture::Create(rgba->w, rgba->h, std::move(px));
    SDL_FreeSurface(rgba);
    return tex;
}

bool WritePng(const engine::Texture& image, const std::string& path, std::string& error) {
    const ImageApi* img = Img(error);
    if (!img) return false;
    // SDL only reads through the pointer here; the surface does not outlive the call.
    auto* pixels = const_cast<uint8_t*>(image.Pixels().data());
    // Wraps the texture's own pixels without copying, which requires packed rows of width * 4
    // bytes. Freeing the surface leaves them in place.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.Width(), image.Height(), 32, image.Width() * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = std::string("cannot wrap image for writing: ") + SDL_GetError();
        return false;
    }
    int rc = img->SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = "cannot write PNG '" + path + "': " + IMG_GetError();
        return false;
    }
    return true;
}

} // namespace

void SdlImageCodec::Install() {
    engine::ImageCodec::SetDecoder(Decode);
    engine::ImageCodec::SetPngWriter(WritePng);
}

void SdlImageCodec::Uninstall() {
    engine::ImageCodec::SetDecoder({});
    engine::ImageCodec::SetPngWriter({});
}

} // namespace platform
