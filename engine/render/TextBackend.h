#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/render/Texture.h"

namespace engine {

class GlyphAtlas;

struct FontStyle {
    std::string font = "default"; // "default" (sans), "cjk" (Japanese-capable)
    float size = 36.0f;          // pixels
    bool bold = false;
};

// One glyph as the backend draws it: white coverage in alpha, placed against the pen.
struct GlyphBitmap {
    int width = 0, height = 0;  // 0 x 0 for glyphs with no ink (spaces)
    std::vector<uint8_t> rgba;  // width * height * 4, rows from the top
    int left = 0;               // bitmap's left column, from the pen position
    int top = 0;                // bitmap's top row, above the baseline
    float advance = 0.0f;       // pen movement to the next glyph
};

// Real font metrics and rasterising of one run of plain text. The platform supplies it
// (SDL_ttf); without one, measurements fall back to a fixed-advance estimate.
class TextBackend {
public:
    TextBackend();
    virtual ~TextBackend();
    TextBackend(const TextBackend&) = delete;
    TextBackend& operator=(const TextBackend&) = delete;

    virtual glm::vec2 Measure(const std::string& utf8, const FontStyle& style) = 0;
    virtual float LineHeight(const FontStyle& style) = 0;
    virtual float Ascent(const FontStyle& style) = 0;
    // White glyphs on transparent; the caller tints. Null for empty text.
    virtual TexturePtr Rasterize(const std::string& utf8, const FontStyle& style) = 0;
    // Rasterize through this backend's memory of its last runs (at most kRecentRuns of them and
    // kRecentBytes of pixels): a run drawn again in the same style while it is remembered comes
    // back without drawing. The texture is shared by everyone who asked; callers only read it.
    TexturePtr RasterizeShared(const std::string& utf8, const FontStyle& style);
    static constexpr size_t kRecentRuns = 64;
    static constexpr size_t kRecentBytes = 4u << 20;

    // One glyph, for the shared atlas. False when the backend cannot draw single glyphs; text
    // then falls back to Rasterize per run. Glyphs placed at pen + advance + Kerning must add
    // up to what Measure reports for the same run.
    virtual bool RasterizeGlyph(char32_t cp, const FontStyle& style, GlyphBitmap& out);
    // Pen adjustment between two neighbouring glyphs (negative: closer).
    virtual float Kerning(char32_t prev, char32_t next, const FontStyle& style);

    // The glyphs this backend has rasterised, made on first use and dropped with the backend.
    GlyphAtlas& Glyphs();
    // Hands newly rasterised glyphs to the atlas textures; nothing when there are none.
    void FlushGlyphs();

    static void Set(std::shared_ptr<TextBackend> backend);
    static TextBackend* Get(); // never null: falls back to the estimate

private:
    struct RecentRuns;
    std::unique_ptr<GlyphAtlas> _glyphs;
    std::unique_ptr<RecentRuns> _recent;
};

} // namespace engine
