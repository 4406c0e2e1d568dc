#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include "engine/render/TextBackend.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// engine::TextBackend over SDL_ttf (needs no window). Font names: "default" (DejaVu Sans),
// "cjk" (Noto Sans CJK, else DejaVu), or a font file name looked up under the assets' fonts/
// folder, or a path. Files under <assets>/fonts/ win over the system's. Which file a family
// uses is found once per assets folder, and fonts are opened once per (file, pixel size, bold).
class SdlTextBackend : public engine::TextBackend {
public:
    // Null (and `error` set) when SDL_ttf cannot start or no default font can be opened.
    static std::shared_ptr<SdlTextBackend> Create(std::string& error);
    ~SdlTextBackend() override;
    SdlTextBackend(const SdlTextBackend&) = delete;
    SdlTextBackend& operator=(const SdlTextBackend&) = delete;

    glm::vec2 Measure(const std::string& utf8, const engine::FontStyle& style) override;
    float LineHeight(const engine::FontStyle& style) override;
    float Ascent(const engine::FontStyle& style) override;
    engine::TexturePtr Rasterize(const std::string& utf8, const engine::FontStyle& style) override;
    // A code point the font lacks is drawn and measured as the font's missing-glyph box, as
    // in whole runs.
    bool RasterizeGlyph(char32_t cp, const engine::FontStyle& style, engine::GlyphBitmap& out) override;
    float Kerning(char32_t prev, char32_t next, const engine::FontStyle& style) override;

    // The file a style resolves to (empty if none); for diagnostics and tests.
    std::string FontFile(const engine::FontStyle& style) const;

private:
    SdlTextBackend() = default;
    // The font for a style; bold is the bold file when one exists, else synthesised.
    TTF_Font* Font(const engine::FontStyle& style);
    // The pen advance runs give a glyph (see the .cpp), remembered per font.
    float RunAdvance(TTF_Font* f, char32_t cp);

    bool _ttfStarted = false;
    std::map<std::tuple<std::string, std::string, bool>, std::string> _files; // (assets, family, bold)
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> _fonts;
    std::map<std::pair<TTF_Font*, char32_t>, float> _advances;
};

} // namespace platform
