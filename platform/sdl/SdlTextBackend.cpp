#include "platform/sdl/SdlTextBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>
#include <SDL.h>
#include <SDL_ttf.h>
#include "engine/core/Application.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& p) {
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

// Candidate files for a family, best first: the game's own copy, then the system's.
std::vector<std::string> Candidates(const std::string& font, bool bold) {
    const std::string assets = engine::Application::AssetsPath() + "/fonts/";
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    std::vector<std::string> files;
    auto add = [&](const std::string& name, const std::vector<std::string>& systemDirs) {
        files.push_back(assets + name);
        for (const auto& d : systemDirs) files.push_back(d + name);
    };
    if (font == "cjk") {
        const std::vector<std::string> noto = {"/usr/share/fonts/opentype/noto/", "/usr/share/opentype/noto/"};
        if (bold) add("NotoSansCJK-Bold.ttc", noto);
        add("NotoSansCJK-Regular.ttc", noto);
    } else if (font != "default" && !font.empty()) {
        files.push_back(assets + font);
        files.push_back(font);
    }
    if (bold) add("DejaVuSans-Bold.ttf", {dejavu});
    add("DejaVuSans.ttf", {dejavu});
    return files;
}

int PixelSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

bool IsBoldFile(const std::string& path) { return path.find("Bold") != std::string::npos; }

} // namespace

std::shared_ptr<SdlTextBackend> SdlTextBackend::Create(std::string& error) {
    // SDL_ttf counts its starts, so several backends (tests) may live side by side.
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
        return nullptr;
    }
    std::shared_ptr<SdlTextBackend> b(new SdlTextBackend());
    b->_ttfStarted = true;
    if (!b->Font(engine::FontStyle{})) {
        error = "no usable font: install fonts-dejavu-core or put DejaVuSans.ttf under " +
                engine::Application::AssetsPath() + "/fonts/";
        return nullptr;
    }
    return b;
}

SdlTextBackend::~SdlTextBackend() {
    for (auto& [key, f] : _fonts)
        if (f) TTF_CloseFont(f);
    _fonts.clear();
    if (_ttfStarted) TTF_Quit();
}

std::string SdlTextBackend::FontFile(const engine::FontStyle& style) const {
    for (const auto& f : Candidates(style.font, style.bold))
        if (Exists(f)) return f;
    return {};
}

TTF_Font* SdlTextBackend::Font(const engine::FontStyle& style) {
    std::string file = FontFile(style);
    if (file.empty()) return nullptr;
    int px = PixelSize(style.size);
    auto key = std::make_tuple(file, px, style.bold);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), px);
    if (f && style.bold && !IsBoldFile(file)) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    // A failed open is remembered too, so a broken file is not retried every frame.
    _fonts[key] = f;
    return f;
}

glm::vec2 SdlTextBackend::Measure(const std::string& utf8, const engine::FontStyle& style) {
    TTF_Font* f = Font(style);
    if (!f) return {0.0f, 0.0f};
    int w = 0, h = 0;
    if (!utf8.empty() && TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) w = 0;
    return {float(w), float(TTF_FontHeight(f))};
}

float SdlTextBackend::LineHeight(const engine::FontStyle& style) {
    TTF_Font* f = Font(style);
    return f ? float(TTF_FontLineSkip(f)) : style.size * 1.2f;
}

float SdlTextBackend::Ascent(const engine::FontStyle& style) {
    TTF_Font* f = Font(style);
    return f ? float(TTF_FontAscent(f)) : style.size * 0.9f;
}

engine::TexturePtr SdlTextBackend::Rasterize(const std::string& utf8, const engine::FontStyle& style) {
    if (utf8.empty()) return nullptr;
    TTF_Font* f = Font(style);
    if (!f) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    std::vector<uint8_t> px(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(px.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    auto tex = engine::Texture::Create(rgba->w, rgba->h, std::move(px));
    SDL_FreeSurface(rgba);
    tex->name = "text:" + utf8.substr(0, 32);
    return tex;
}

} // namespace platform
