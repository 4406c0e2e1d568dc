/*
 * Turns a DrawList into SDL geometry calls, either on a borrowed window renderer or on a software
 * renderer over a surface it owns. Present drives a frame: Draw walks the commands in order,
 * Upload supplies cached textures, RunPostPass edits pixels already drawn, and Evict then frees
 * textures whose engine owner is gone. Capture reads the surface directly when there is one;
 * otherwise it replays the kept list through a temporary off-screen backend.
 */
#include "platform/sdl/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <SDL.h>
#include "engine/core/Debug.h"

namespace platform {
namespace {

// Clamping comes first because a value outside 0..1 would wrap in the cast. 0.5 gives 127.5, which
// rounds to 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, bool presentToWindow)
    : _renderer(renderer), _presentToWindow(presentToWindow) {}

// Order matters: textures go before their renderer, and the renderer before the surface it draws
// on. A borrowed renderer is left alone, but must still be alive here for the textures to be
// destroyed.
SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, c] : _cache)
        if (c.texture) SDL_DestroyTexture(c.texture);
    _cache.clear();
    if (_postTexture) SDL_DestroyTexture(_postTexture);
    if (_ownsRenderer && _renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot create a ") + std::to_string(width) + "x" + std::to_string(height) +
                " drawing surface: " + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = std::string("cannot create a software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The constructor only borrows the renderer, so ownership of it and of the surface is handed
    // over afterwards.
    auto b = std::make_unique<SdlRenderBackend>(renderer, false);
    b->_surface = surface;
    b->_ownsRenderer = true;
    return b;
}

// Returns the SDL copy of an engine texture, sending pixels only when the id is new or the version
// changed. The result belongs to the cache; null means SDL could not create it.
SDL_Texture* SdlRenderBackend::Upload(const engine::TexturePtr& tex) {
    auto it = _cache.find(tex->Id());
    if (it != _cache.end() && it->second.version == tex->Version()) return it->second.texture;
    if (it == _cache.end()) it = _cache.emplace(tex->Id(), Cached{}).first;
    Cached& c = it->second;
    // An SDL texture cannot be resized, so a new size needs a new one; with the same size only the
    // pixels are replaced.
    if (c.texture && (c.width != tex->Width() || c.height != tex->Height())) {
        SDL_DestroyTexture(c.texture);
        c.texture = nullptr;
    }
    if (!c.texture) {
        c.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tex->Width(),
                                      tex->Height());
        if (!c.texture) {
            // No entry without a texture stays behind, so the next draw tries again.
            _cache.erase(it);
            return nullptr;
        }
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        c.width = tex->Width();
        c.height = tex->Height();
    }
    SDL_UpdateTexture(c.texture, nullptr, tex->Pixels().data(), tex->Width() * 4);
    // Held weakly, so the cache does not keep the engine texture alive and Evict can see when it
    // is gone.
    c.owner = tex;
    c.version = tex->Version();
    ++_uploads;
    return c.texture;
}

void SdlRenderBackend::Evict() {
    for (auto it = _cache.begin(); it != _cache.end();) {
        if (it->second.owner.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _cache.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderBackend::Draw(const engine::DrawList& list, int width, int height) {
    // A clip left set would also cut the background fill below.
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Black first so letterbox bars stay black, then the frame's clear colour over the game area.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    const glm::vec4& cc = list.clearColor;
    SDL_SetRenderDrawColor(_renderer, ToByte(cc.r), ToByte(cc.g), ToByte(cc.b), ToByte(cc.a));
    SDL_Rect full{0, 0, width, height};
    SDL_RenderFillRect(_renderer, &full);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);

    std::vector<SDL_Vertex> verts;
    for (const auto& cmd : list.cmds) {
        // Passes run in their place in the list, so one sees what earlier commands drew and later
        // commands draw over its result.
        if (cmd.post) {
            RunPostPass(*cmd.post, width, height);
            continue;
        }
        if (cmd.vertices.empty() || cmd.indices.size() < 3) continue;
        if (cmd.clip) {
            // Rounds outwards so partly covered pixels stay visible: x 10.4 with width 5.2 spans
            // 10.4 to 15.6 and becomes 10 to 16.
            int x0 = static_cast<int>(std::floor(cmd.clipRect.x)), y0 = static_cast<int>(std::floor(cmd.clipRect.y));
            int x1 = static_cast<int>(std::ceil(cmd.clipRect.x + cmd.clipRect.z));
            int y1 = static_cast<int>(std::ceil(cmd.clipRect.y + cmd.clipRect.w));
            // SDL reads an empty clip rect as "no clipping"; an empty clip shows nothing.
            if (x1 <= x0 || y1 <= y0) continue;
            SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderSetClipRect(_renderer, &r);
        } else {
            SDL_RenderSetClipRect(_renderer, nullptr);
        }
        SDL_Texture* tex = cmd.texture ? Upload(cmd.texture) : nullptr;
        // A failed upload skips the command; drawing on with a null texture would show plain
        // coloured shapes instead.
        if (cmd.texture && !tex) continue;
        verts.resize(cmd.vertices.size());
        for (size_t i = 0; i < cmd.vertices.size(); ++i) {
            const auto& v = cmd.vertices[i];
            verts[i].position = {v.pos.x, v.pos.y};
            verts[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
            verts[i].tex_coord = {v.uv.x, v.uv.y};
        }
        // Only whole triangles are passed on: 8 indices become 6.
        size_t n = cmd.indices.size() - cmd.indices.size() % 3;
        SDL_RenderGeometry(_renderer, tex, verts.data(), static_cast<int>(verts.size()), cmd.indices.data(),
                           static_cast<int>(n));
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void SdlRenderBackend::RunPostPass(const engine::PostPass& pass, int width, int height) {
    if (!pass.apply) return;
    // The pass works on whole pixels of the frame; what lies outside it is left alone.
    int x0 = std::clamp(static_cast<int>(std::floor(pass.rect.x)), 0, width);
    int y0 = std::clamp(static_cast<int>(std::floor(pass.rect.y)), 0, height);
    // The far edge is floored like the near one, so passes sharing an edge neither overlap nor
    // leave a gap. x 10.6 with width 20 covers 10 to 30.
    int x1 = std::clamp(static_cast<int>(std::floor(pass.rect.x + pass.rect.z)), 0, width);
    int y1 = std::clamp(static_cast<int>(std::floor(pass.rect.y + pass.rect.w)), 0, height);
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Rect logical{x0, y0, x1 - x0, y1 - y0};
    // A window draws the logical frame scaled into its letterbox: the pass runs on the pixels
    // as shown, which reading back takes in output pixels.
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(_renderer, &sx, &sy);
    SDL_Rect view;
    SDL_RenderGetViewport(_renderer, &view);
    // The viewport offset is in logical units, so it is added before scaling: offset 100, x0 40
    // and scale 0.5 give output pixel 70. The size is at least 1, as a thin strip in a small
    // window could round to 0.
    SDL_Rect out{static_cast<int>(std::lround((view.x + x0) * sx)), static_cast<int>(std::lround((view.y + y0) * sy)),
                 std::max(1, static_cast<int>(std::lround(logical.w * sx))),
                 std::max(1, static_cast<int>(std::lround(logical.h * sy)))};
    SDL_RenderSetClipRect(_renderer, nullptr);
    std::vector<uint8_t> px(static_cast<size_t>(out.w) * static_cast<size_t>(out.h) * 4);
    if (SDL_RenderReadPixels(_renderer, &out, SDL_PIXELFORMAT_RGBA32, px.data(), out.w * 4) != 0) {
        if (!_postReadFailed)
            engine::Debug::LogError(std::string("image pass skipped: cannot read the frame back: ") + SDL_GetError());
        _postReadFailed = true;
        return;
    }
    // The image takes over the pixel buffer; the pass changes it in place and the result is read
    // from it below.
    engine::Texture image(out.w, out.h, std::move(px));
    pass.apply(image);
    // Kept between passes and remade only when the output size changes. After a failed creation
    // the pointer is null, so the next pass tries again.
    if (!_postTexture || _postW != out.w || _postH != out.h) {
        if (_postTexture) SDL_DestroyTexture(_postTexture);
        _postTexture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, out.w, out.h);
        _postW = out.w;
        _postH = out.h;
        if (!_postTexture) return;
        // The pass result replaces the frame's pixels, alpha included, instead of being mixed with
        // them.
        SDL_SetTextureBlendMode(_postTexture, SDL_BLENDMODE_NONE);
        // Pixel for pixel back where it came from: no filtering.
        SDL_SetTextureScaleMode(_postTexture, SDL_ScaleModeNearest);
    }
    SDL_UpdateTexture(_postTexture, nullptr, image.Pixels().data(), out.w * 4);
    // The target is the logical rectangle because the renderer applies its scale and viewport
    // again.
    SDL_RenderCopy(_renderer, _postTexture, nullptr, &logical);
    ++_postPasses;
}

void SdlRenderBackend::Present(const engine::DrawList& list, int width, int height) {
    Draw(list, width, height);
    _lastW = width;
    _lastH = height;
    _presented = true;
    // The list is copied because the caller's may change before Capture. The request covers one
    // frame, and the copy stays until another is kept.
    if (_keepNext) {
        _kept = std::make_unique<engine::DrawList>(list);
        _keptW = width;
        _keptH = height;
        _keepNext = false;
    }
    if (_presentToWindow) SDL_RenderPresent(_renderer);
    // Runs after drawing, so textures dropped since the last frame are freed here.
    Evict();
}

// Reads from the top left corner in output pixels; null if SDL cannot read.
engine::TexturePtr SdlRenderBackend::ReadBack(int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    SDL_Rect r{0, 0, width, height};
    if (SDL_RenderReadPixels(_renderer, &r, SDL_PIXELFORMAT_RGBA32, px.data(), width * 4) != 0) return nullptr;
    return engine::Texture::Create(width, height, std::move(px));
}

engine::TexturePtr SdlRenderBackend::Capture() {
    // A surface that was never drawn to yields null, not a blank picture.
    if (_surface) return _presented ? ReadBack(_surface->w, _surface->h) : nullptr;
    if (!_kept) return nullptr;
    std::string error;
    auto off = CreateOffscreen(_keptW, _keptH, error);
    if (!off) return nullptr;
    // The temporary backend has its own empty cache, so textures are uploaded again and image
    // passes run again, now at logical size. It owns a surface, so its Capture takes the first
    // branch and goes no deeper.
    off->Present(*_kept, _keptW, _keptH);
    return off->Capture();
}

} // namespace platform
