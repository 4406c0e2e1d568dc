#pragma once
#include <memory>
#include <unordered_map>
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform {

// Draws DrawLists with SDL_RenderGeometry on any SDL_Renderer: a window's, or a software
// renderer over a memory surface (screenshots with no display). Engine textures are uploaded
// on first use, again when their version changes, and released once the engine texture is gone.
class SdlRenderBackend : public engine::RenderBackend {
public:
    // Borrows `renderer`; `presentToWindow` calls SDL_RenderPresent after each frame.
    SdlRenderBackend(SDL_Renderer* renderer, bool presentToWindow);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // An off-screen backend of its own: a software renderer over a width x height RGBA
    // surface. Null (and `error` set) if SDL cannot make one.
    static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int width, int height, std::string& error);

    void Present(const engine::DrawList& list, int width, int height) override;
    // Off-screen: the surface. Window: the frame kept by KeepNextFrame(), redrawn off-screen at
    // full size (reading a window back after it was shown is not reliable); null if none.
    engine::TexturePtr Capture() override;
    // Window backends: remember the next presented frame for Capture().
    void KeepNextFrame() { _keepNext = true; }

    SDL_Renderer* Renderer() const { return _renderer; }
    int CachedTextureCount() const { return static_cast<int>(_cache.size()); }
    int UploadCount() const { return _uploads; } // uploads so far (first uses and re-uploads)
    int PostPassCount() const { return _postPasses; } // image passes run so far

private:
    struct Cached {
        std::weak_ptr<engine::Texture> owner;
        SDL_Texture* texture = nullptr;
        int version = 0;
        int width = 0, height = 0;
    };
    SDL_Texture* Upload(const engine::TexturePtr& tex);
    void Evict();
    void Draw(const engine::DrawList& list, int width, int height);
    // Reads the pass's pixels back, runs it and writes them over the frame.
    void RunPostPass(const engine::PostPass& pass, int width, int height);
    engine::TexturePtr ReadBack(int width, int height);

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr; // owned, off-screen only
    bool _ownsRenderer = false;
    bool _presentToWindow = false;
    bool _keepNext = false;
    std::unique_ptr<engine::DrawList> _kept;
    int _keptW = 0, _keptH = 0;
    int _lastW = 0, _lastH = 0;
    bool _presented = false;
    int _uploads = 0;
    SDL_Texture* _postTexture = nullptr; // streaming, the size of the last pass
    int _postW = 0, _postH = 0;
    int _postPasses = 0;
    bool _postReadFailed = false; // logged once
    std::unordered_map<int, Cached> _cache; // by engine texture id
};

} // namespace platform
