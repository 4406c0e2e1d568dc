/*
 * Finds glyphs by style and code point, rasterising each on its first request. Find turns the
 * style into a small id, looks up the combined key, and for a new glyph with ink reserves a cell
 * through Allocate and queues the bitmap through Blit. Texture coordinates are final at once, but
 * the pixels arrive with Flush, so it must run after the last Find and before the text is drawn.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Sizes closer than this share glyphs: the backends rasterise at whole pixels anyway.
constexpr float kSizeSteps = 64.0f;

// Rounds to 1/64 of a pixel: 12.0 and 12.005 both give 768.
int SizeKey(float size) { return static_cast<int>(std::lround(size * kSizeSteps)); }

// One counter serves all atlases, which is what keeps their generations distinct; the first value
// is 1.
uint64_t NextGeneration() {
    static uint64_t next = 0;
    return ++next;
}


} // namespace

GlyphAtlas::GlyphAtlas(TextBackend& backend, int pageSize)
    : _backend(backend), _pageSize(std::max(8, pageSize)), _generation(NextGeneration()) {}

uint32_t GlyphAtlas::StyleId(const FontStyle& s) {
    auto same = [&](const FontStyle& k) { return k.bold == s.bold && SizeKey(k.size) == SizeKey(s.size) && k.font == s.font; };
    // Tries the previous match before scanning. The initial UINT32_MAX fails the size test, so an
    // empty list is never indexed.
    if (_lastStyle < _styles.size() && same(_styles[_lastStyle])) return _lastStyle;
    for (uint32_t i = 0; i < _styles.size(); ++i)
        if (same(_styles[i])) return _lastStyle = i;
    _styles.push_back(s);
    return _lastStyle = static_cast<uint32_t>(_styles.size() - 1);
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(char32_t cp, const FontStyle& pixelStyle) {
    // The style id fills the upper 32 bits and the code point the lower: style 2 with code point
    // 65 gives 0x200000041.
    const uint64_t key = (uint64_t(StyleId(pixelStyle)) << 32) | uint64_t(cp);
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second.found ? &it->second.glyph : nullptr;

    // Inserted with found still false, so both early returns below leave a remembered miss.
    // References into an unordered_map survive rehashing, so returned pointers hold until Clear.
    Entry& e = _glyphs[key];
    GlyphBitmap bmp;
    if (!_backend.RasterizeGlyph(cp, pixelStyle, bmp)) return nullptr;
    Glyph& g = e.glyph;
    g.advance = bmp.advance;
    g.left = bmp.left;
    g.top = bmp.top;
    // A glyph without ink, or whose pixel data does not match its size, takes no cell: it keeps
    // page -1 but still counts as found and has its advance.
    const bool inked = bmp.width > 0 && bmp.height > 0 &&
                       bmp.rgba.size() == static_cast<size_t>(bmp.width) * static_cast<size_t>(bmp.height) * 4;
    if (inked) {
        int page, x, y;
        // A 10 x 12 bitmap reserves a 12 x 14 cell; the corner then moves in by the padding, so
        // the uv rectangle covers the bitmap alone.
        if (!Allocate(bmp.width + 2 * kPadding, bmp.height + 2 * kPadding, page, x, y)) return nullptr;
        x += kPadding;
        y += kPadding;
        const float inv = 1.0f / float(_pageSize);
        g.page = page;
        g.width = bmp.width;
        g.height = bmp.height;
        g.uv = {float(x) * inv, float(y) * inv, float(x + bmp.width) * inv, float(y + bmp.height) * inv};
        Blit(_pages[static_cast<size_t>(page)], x, y, std::move(bmp));
    }
    e.found = true;
    return &g;
}

float GlyphAtlas::Kerning(char32_t prev, char32_t next, const FontStyle& pixelStyle) {
    auto bits = [](char32_t c) { return uint64_t(std::min<uint32_t>(c, 0x1FFFFF)); };
    // Three fields: next in bits 0 to 20, prev in bits 21 to 41, the style above them. Capping at
    // 0x1FFFFF keeps a large value from spilling into its neighbour.
    const uint64_t key = (uint64_t(StyleId(pixelStyle)) << 42) | (bits(prev) << 21) | bits(next);
    auto it = _kerning.find(key);
    if (it != _kerning.end()) return it->second;
    float k = _backend.Kerning(prev, next, pixelStyle);
    if (!std::isfinite(k)) k = 0.0f;
    _kerning.emplace(key, k);
    return k;
}

bool GlyphAtlas::Allocate(int w, int h, int& page, int& x, int& y) {
    // Tested before a page is opened, so a new page is certain to hold the cell at its corner.
    if (w > _pageSize || h > _pageSize) return false;
    // Shelves left to right, top to bottom; only the newest page is still being filled.
    if (!_pages.empty()) {
        // A cell that would cross the right edge closes the shelf, and the next begins below its
        // tallest cell. On a 1024 page, a 30 wide cell at 1000 would end at 1030, so it wraps.
        PageState& p = _pages.back();
        if (p.shelfX + w > _pageSize) {
            p.shelfY += p.shelfHeight;
            p.shelfX = 0;
            p.shelfHeight = 0;
        }
        if (p.shelfY + h <= _pageSize) {
            page = static_cast<int>(_pages.size() - 1);
            x = p.shelfX;
            y = p.shelfY;
            p.shelfX += w;
            p.shelfHeight = std::max(p.shelfHeight, h);
            return true;
        }
    }
    PageState p;
    // No coverage anywhere: an Alpha8 page is white, so filtering at glyph edges fades to
    // transparent white, not grey.
    p.texture = Texture::CreateAlpha(_pageSize, _pageSize,
                                     std::vector<uint8_t>(static_cast<size_t>(_pageSize) * static_cast<size_t>(_pageSize), 0));
    p.texture->name = "glyphs:" + std::to_string(_pages.size());
    p.shelfX = w;
    p.shelfHeight = h;
    _pages.push_back(std::move(p));
    page = static_cast<int>(_pages.size() - 1);
    x = 0;
    y = 0;
    return true;
}

void GlyphAtlas::Blit(PageState& p, int x, int y, GlyphBitmap bmp) {
    // Kept aside until the flush: the page's texture shows no glyph before then.
    p.pending.push_back({x, y, std::move(bmp)});
}

bool GlyphAtlas::Dirty() const {
    return std::any_of(_pages.begin(), _pages.end(), [](const PageState& p) { return !p.pending.empty(); });
}

void GlyphAtlas::Flush() {
    const size_t pageRow = static_cast<size_t>(_pageSize);
    for (PageState& p : _pages) {
        if (p.pending.empty()) continue;
        // Pages keep coverage only: glyphs are drawn white and tinted.
        p.texture->EditPixels([&](std::span<uint8_t> px) {
            for (const PageState::Placed& g : p.pending) {
                const size_t w = static_cast<size_t>(g.bitmap.width);
                const uint8_t* src = g.bitmap.rgba.data();
                for (int r = 0; r < g.bitmap.height; ++r) {
                    uint8_t* dst = px.data() + static_cast<size_t>(g.y + r) * pageRow + static_cast<size_t>(g.x);
                    const uint8_t* row = src + static_cast<size_t>(r) * w * 4;
                    // Takes the alpha byte of each RGBA pixel: column 2 reads byte 11 of the row.
                    for (size_t c = 0; c < w; ++c) dst[c] = row[c * 4 + 3];
                }
            }
        });
        p.pending.clear();
    }
}

void GlyphAtlas::Clear() {
    _pages.clear();
    _styles.clear();
    _lastStyle = UINT32_MAX;
    _glyphs.clear();
    _kerning.clear();
    // Tells holders of earlier glyphs that their pointers and page numbers no longer apply.
    _generation = NextGeneration();
}

} // namespace engine
