#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>
#include <glm/glm.hpp>
#include "engine/render/TextBackend.h"
#include "engine/render/Texture.h"

namespace engine {

// Glyphs rasterised once by a TextBackend and packed into shared Alpha8 pages (white, with the
// glyph's coverage), so all text of a font style draws from one texture and text made of glyphs
// already seen costs no rasterising. Keyed by font, pixel size, bold and code point. Pages
// are never evicted: a page that is full opens the next one.
//
// New glyphs go into a CPU copy of their page; Flush() hands each changed page to its texture
// once (one version bump, one upload), however many glyphs arrived since the last flush.
class GlyphAtlas {
public:
    struct Glyph {
        int page = -1;             // -1: no ink to draw (a space)
        glm::vec4 uv{0.0f};        // u0, v0, u1, v1; v from the top, as UiVertex
        int width = 0, height = 0; // bitmap size in pixels
        int left = 0, top = 0;     // bitmap's left column from the pen, top row above the baseline
        float advance = 0.0f;
    };

    static constexpr int kDefaultPageSize = 1024;
    // Transparent pixels kept around every glyph so filtering never picks up a neighbour.
    static constexpr int kPadding = 1;

    explicit GlyphAtlas(TextBackend& backend, int pageSize = kDefaultPageSize);

    // The glyph at the style's size (already in pixels), rasterised on first use. Null when the
    // backend cannot give it or it is too big for a page; a miss is remembered like a hit.
    const Glyph* Find(char32_t cp, const FontStyle& pixelStyle);
    // The backend's kerning for the pair, asked once.
    float Kerning(char32_t prev, char32_t next, const FontStyle& pixelStyle);

    int PageSize() const { return _pageSize; }
    int PageCount() const { return static_cast<int>(_pages.size()); }
    const TexturePtr& Page(int index) const { return _pages[static_cast<size_t>(index)].texture; }
    // Glyphs (with or without ink) and misses held.
    size_t Size() const { return _glyphs.size(); }

    // Whether some page has glyphs its texture does not show yet.
    bool Dirty() const;
    void Flush();
    // Forgets every glyph and page; textures already handed out keep their pixels.
    void Clear();
    // Changes with each Clear, and differs between atlases: glyphs found while it stays the
    // same stay where Find put them.
    uint64_t Generation() const { return _generation; }

private:
    struct Entry {
        Glyph glyph;
        bool found = false;
    };
    struct PageState {
        TexturePtr texture;
        // Glyphs placed since the last flush, written into the texture by Flush.
        struct Placed {
            int x, y;
            GlyphBitmap bitmap;
        };
        std::vector<Placed> pending;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };

    uint32_t StyleId(const FontStyle& s);
    // Where a w x h cell goes: page index and top-left corner; false when it cannot fit a page.
    bool Allocate(int w, int h, int& page, int& x, int& y);
    void Blit(PageState& p, int x, int y, GlyphBitmap bmp);

    TextBackend& _backend;
    int _pageSize;
    std::vector<PageState> _pages;
    std::vector<FontStyle> _styles; // by id; sizes as keyed
    uint32_t _lastStyle = UINT32_MAX;
    std::unordered_map<uint64_t, Entry> _glyphs;
    std::unordered_map<uint64_t, float> _kerning;
    uint64_t _generation = 0;
};

} // namespace engine
