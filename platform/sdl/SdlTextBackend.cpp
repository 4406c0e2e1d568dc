#include "platform/sdl/SdlTextBackend.h"

#include <algorithm>
#include <cmath>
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

// What SDL_ttf's own decoder turns code points UTF-8 cannot carry into.
char32_t Drawable(char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF || cp > 0x10FFFF) return 0xFFFD;
    return cp;
}

std::string Utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

struct Metrics {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
};

bool GlyphMetrics(TTF_Font* f, char32_t cp, Metrics& m) {
    return TTF_GlyphMetrics32(f, cp, &m.minx, &m.maxx, &m.miny, &m.maxy, &m.advance) == 0;
}

// The w x h block at (x, y) of a surface as white RGBA with the surface's alpha; outside the
// surface is transparent.
std::vector<uint8_t> WhiteRgba(SDL_Surface* s, int x, int y, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return px;
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int r = std::max(0, -y); r < h && y + r < rgba->h; ++r)
        for (int c = std::max(0, -x); c < w && x + c < rgba->w; ++c)
            px[(static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c)) * 4 + 3] =
                src[static_cast<size_t>(y + r) * static_cast<size_t>(rgba->pitch) + static_cast<size_t>(x + c) * 4 + 3];
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return px;
}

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
    // Resolving a family looks at several files: remember the answer (per assets folder, which
    // tests change) since text asks for its font many times a frame.
    auto fileKey = std::make_tuple(engine::Application::AssetsPath(), style.font, style.bold);
    auto known = _files.find(fileKey);
    if (known == _files.end()) known = _files.emplace(fileKey, FontFile(style)).first;
    const std::string& file = known->second;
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
    auto tex = engine::Texture::Create(s->w, s->h, WhiteRgba(s, 0, 0, s->w, s->h));
    SDL_FreeSurface(s);
    tex->name = "text:" + utf8.substr(0, 32);
    return tex;
}

// How runs set glyphs. SDL_ttf lays runs out with HarfBuzz, and its glyph metrics do not say
// the same: TTF_GlyphMetrics32's advance includes the width SDL_ttf adds when it emboldens a
// font, which runs leave out, and TTF_GetFontKerningSizeGlyphs32 reads the old kern table,
// which runs ignore (DejaVu Sans: "To" 6 px closer at 36 px there, not at all in runs), while
// Noto Sans CJK kerns runs by fractions of a pixel where it reports nothing. So both are taken
// from runs measured as Measure does: the glyph or the pair repeated between spaces, less what
// the glyphs' metrics account for. The repeats keep sixteenths of a pixel.
namespace {
constexpr int kRepeats = 16;

int RunWidth(TTF_Font* f, const std::string& unit) {
    std::string run;
    for (int i = 0; i < kRepeats; ++i) run += unit;
    int w = 0;
    return TTF_SizeUTF8(f, run.c_str(), &w, nullptr) == 0 ? w : -1;
}
} // namespace

float SdlTextBackend::RunAdvance(TTF_Font* f, char32_t cp) {
    auto key = std::make_pair(f, cp);
    auto it = _advances.find(key);
    if (it != _advances.end()) return it->second;
    Metrics m;
    float advance = GlyphMetrics(f, cp, m) ? float(m.advance) : 0.0f;
    if (cp == ' ') {
        // Nothing but the pen reaches the end of a row of spaces.
        int w = RunWidth(f, " ");
        if (w >= 0) advance = float(w) / float(kRepeats);
    } else {
        // Spaced out, the row ends at the pen, and starts at the first glyph's ink when that
        // lies left of the origin.
        int w = RunWidth(f, Utf8(cp) + " ");
        float fromRun = (float(w) + float(std::min(0, m.minx))) / float(kRepeats) - RunAdvance(f, ' ');
        if (w >= 0 && fromRun >= 0.0f && float(m.maxx) <= fromRun + RunAdvance(f, ' ')) advance = fromRun;
    }
    _advances.emplace(key, advance);
    return advance;
}

bool SdlTextBackend::RasterizeGlyph(char32_t cp, const engine::FontStyle& style, engine::GlyphBitmap& out) {
    TTF_Font* f = Font(style);
    if (!f) return false;
    cp = Drawable(cp);
    Metrics m;
    if (!GlyphMetrics(f, cp, m)) return false;
    out = {};
    out.advance = RunAdvance(f, cp);
    out.left = m.minx;
    out.top = m.maxy;
    const int w = m.maxx - m.minx, h = m.maxy - m.miny;
    if (w <= 0 || h <= 0) return true; // no ink, only an advance
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return true;
    // The surface is the glyph laid out alone: the pen starts right of any ink left of the
    // origin, and the baseline sits one ascent down, lower when ink rises above the ascent.
    const int ascent = TTF_FontAscent(f);
    const int penX = std::max(0, -m.minx);
    const int baseline = std::max(0, m.maxy - ascent) + ascent;
    out.rgba = WhiteRgba(s, penX + m.minx, baseline - m.maxy, w, h);
    out.width = w;
    out.height = h;
    SDL_FreeSurface(s);
    return true;
}

float SdlTextBackend::Kerning(char32_t prev, char32_t next, const engine::FontStyle& style) {
    TTF_Font* f = Font(style);
    if (!f) return 0.0f;
    prev = Drawable(prev);
    next = Drawable(next);
    Metrics a;
    if (!GlyphMetrics(f, prev, a)) return 0.0f;
    int w = RunWidth(f, Utf8(prev) + Utf8(next) + " ");
    if (w < 0) return 0.0f;
    // The pair spaced out kerns only inside itself (spaces kern with nothing in these fonts).
    float unkerned = RunAdvance(f, prev) + RunAdvance(f, next) + RunAdvance(f, ' ');
    return (float(w) + float(std::min(0, a.minx))) / float(kRepeats) - unkerned;
}

} // namespace platform
