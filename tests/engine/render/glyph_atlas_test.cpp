/*
 * Checks how a glyph atlas caches, packs and uploads glyphs, with a counting fake font behind it.
 * All tests but the last hand a BlockFont to their own GlyphAtlas, so the call counters tell a
 * cache hit from a new rasterisation and the page pixels tell whose ink landed where. Find places
 * a glyph at once, but its pixels reach the page texture at Flush, so a pixel check depends on
 * which side of the flush it stands. The last test goes through the atlas a TextBackend hands out
 * itself.
 */
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextBackend.h"

using namespace engine;

namespace {

// Glyphs are solid blocks whose size and alpha follow the code point, so a test can tell them
// apart in a page; every call is counted.
class BlockFont : public TextBackend {
public:
    int glyphCalls = 0;
    int kerningCalls = 0;
    // Code points for which RasterizeGlyph reports failure; empty unless a test fills it.
    std::set<char32_t> missing;

    glm::vec2 Measure(const std::string&, const FontStyle&) override { return {0.0f, 0.0f}; }
    float LineHeight(const FontStyle& st) override { return st.size; }
    float Ascent(const FontStyle& st) override { return st.size; }
    TexturePtr Rasterize(const std::string&, const FontStyle&) override { return nullptr; }

    // The call is counted before the early returns, so failed and blank requests show up in
    // glyphCalls too. A space succeeds with an advance and no pixels, leaving the bitmap's size
    // fields as they were passed in.
    bool RasterizeGlyph(char32_t cp, const FontStyle& st, GlyphBitmap& out) override {
        ++glyphCalls;
        if (missing.count(cp)) return false;
        out.advance = st.size * 0.6f;
        if (cp == ' ') return true;
        glm::ivec2 size = Size(cp, st);
        out.width = size.x;
        out.height = size.y;
        out.left = 1;
        out.top = size.y - 2;
        // Fills every byte with 255, then overwrites each fourth one, the alpha: white ink whose
        // alpha names the glyph.
        out.rgba.assign(size_t(size.x) * size_t(size.y) * 4, 255);
        for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = Alpha(cp);
        return true;
    }
    float Kerning(char32_t a, char32_t b, const FontStyle&) override {
        ++kerningCalls;
        return a == 'A' && b == 'V' ? -2.0f : 0.0f;
    }

    // The remainders give neighbouring letters different shapes: at size 20 'A' (65) is 10 + 2 by
    // 10 + 0, so 12 x 10, and 'B' is 13 x 11. The size is cut to an int, so 20.001 gives the same
    // block as 20.
    static glm::ivec2 Size(char32_t cp, const FontStyle& st) {
        int s = int(st.size);
        return {s / 2 + int(cp % 7), s / 2 + int(cp % 5)};
    }
    // Stays within 1 to 255, so ink never has the zero alpha of an empty page; 'A' gives 66.
    static uint8_t Alpha(char32_t cp) { return uint8_t(1 + cp % 255); }
};

FontStyle Style(float size, bool bold = false, const std::string& font = "default") { return FontStyle{font, size, bold}; }

// The glyph's pixel rect in its page.
glm::ivec4 PixelRect(const GlyphAtlas& atlas, const GlyphAtlas::Glyph& g) {
    // uv holds the left, top, right and bottom edges as fractions of the page. Rounding rather
    // than truncating keeps a product such as 18.9999 at 19.
    float n = float(atlas.PageSize());
    return {int(std::lround(g.uv.x * n)), int(std::lround(g.uv.y * n)), int(std::lround(g.uv.z * n)),
            int(std::lround(g.uv.w * n))};
}

TEST(GlyphAtlas, RasterisesEachGlyphOncePerFontSizeAndWeight) {
    BlockFont font;
    GlyphAtlas atlas(font, 256);
    struct Ask {
        char32_t cp;
        FontStyle style;
        bool rasterises;
    };
    // The rows run in order against one atlas, so each expected hit relies on an earlier row; six
    // of the ten rasterise.
    const Ask asks[] = {
        {'A', Style(20), true},
        {'A', Style(20), false},
        {'B', Style(20), true},
        {'A', Style(20, true), true},
        {'A', Style(30), true},
        {'A', Style(20, false, "cjk"), true},
        {'A', Style(20.001f), false}, // the same pixel size, as far as any backend can tell
        {'A', Style(30), false},
        {U'あ', Style(20), true},
        {U'あ', Style(20), false},
    };
    int expected = 0;
    for (const Ask& a : asks) {
        SCOPED_TRACE(std::to_string(uint32_t(a.cp)) + " " + a.style.font + " " + std::to_string(a.style.size) +
                     (a.style.bold ? " bold" : ""));
        const GlyphAtlas::Glyph* g = atlas.Find(a.cp, a.style);
        ASSERT_NE(g, nullptr);
        if (a.rasterises) ++expected;
        EXPECT_EQ(font.glyphCalls, expected);
        EXPECT_EQ(glm::ivec2(g->width, g->height), BlockFont::Size(a.cp, a.style)) << "the glyph of this style";
        EXPECT_NEAR(g->advance, a.style.size * 0.6f, 0.01f);
    }
}

TEST(GlyphAtlas, EveryGlyphKeepsItsPixelsInsideItsRectWithAClearGutter) {
    BlockFont font;
    GlyphAtlas atlas(font, 128);
    struct Placed {
        char32_t cp;
        FontStyle style;
    };
    std::vector<Placed> all;
    // Sixty consecutive code points get the distinct alphas 66 to 125, and two sizes of each make
    // 120 glyphs of mixed shapes.
    for (char32_t cp = 'A'; cp < 'A' + 60; ++cp)
        for (float size : {20.0f, 31.0f}) all.push_back({cp, Style(size)});
    // Everything is placed before any pixel is read, so a late glyph written over an early one
    // would be seen.
    for (const Placed& p : all) ASSERT_NE(atlas.Find(p.cp, p.style), nullptr);
    atlas.Flush();
    ASSERT_GT(atlas.PageCount(), 2) << "enough glyphs to fill pages";

    for (const Placed& p : all) {
        SCOPED_TRACE(std::to_string(uint32_t(p.cp)) + " at " + std::to_string(p.style.size));
        const GlyphAtlas::Glyph* g = atlas.Find(p.cp, p.style);
        ASSERT_NE(g, nullptr);
        ASSERT_GE(g->page, 0);
        const Texture& page = *atlas.Page(g->page);
        glm::ivec4 r = PixelRect(atlas, *g);
        EXPECT_EQ(glm::ivec2(r.z - r.x, r.w - r.y), glm::ivec2(g->width, g->height));
        // These bounds are fatal because the scan below reads one pixel past each edge of the rect
        // and has to stay on the page.
        ASSERT_GE(r.x, GlyphAtlas::kPadding);
        ASSERT_GE(r.y, GlyphAtlas::kPadding);
        ASSERT_LE(r.z, atlas.PageSize() - GlyphAtlas::kPadding);
        ASSERT_LE(r.w, atlas.PageSize() - GlyphAtlas::kPadding);
        int wrong = 0, bleeding = 0;
        // The right and bottom edges are exclusive, so running up to and including them takes in
        // the gutter column and row.
        for (int y = r.y - 1; y <= r.w; ++y)
            for (int x = r.x - 1; x <= r.z; ++x) {
                bool inside = x >= r.x && x < r.z && y >= r.y && y < r.w;
                uint32_t px = page.GetPixel(x, y);
                // Alpha sits in the low byte, so the ink of 'A' reads 0xFFFFFF42.
                if (inside && px != (0xFFFFFF00u | BlockFont::Alpha(p.cp))) ++wrong;
                if (!inside && px != 0xFFFFFF00u) ++bleeding; // transparent white
            }
        EXPECT_EQ(wrong, 0) << "pixels of another glyph inside this one";
        EXPECT_EQ(bleeding, 0) << "no clear gutter";
    }
}

TEST(GlyphAtlas, AFullPageOpensTheNextOne) {
    BlockFont font;
    // 20 x 20 cells with their gutters: two shelves of two on a 48-pixel page.
    GlyphAtlas atlas(font, 48);
    const FontStyle st = Style(36); // 18 + cp % 7 wide: 'A' + 7k are 18 x (18 + cp % 5)
    // 'F' is 70, divisible by both 7 and 5, and steps of 35 keep both remainders at zero: the code
    // points differ while the block size does not.
    const char32_t cps[] = {'F', 'F' + 35, 'F' + 70, 'F' + 105, 'F' + 140}; // all 18 x 18
    const int expectedPage[] = {0, 0, 0, 0, 1};
    std::vector<TexturePtr> pages;
    for (size_t i = 0; i < std::size(cps); ++i) {
        // The expected pages hold for this block size alone, so a change to BlockFont::Size stops
        // the test here.
        ASSERT_EQ(BlockFont::Size(cps[i], st), glm::ivec2(18, 18));
        const GlyphAtlas::Glyph* g = atlas.Find(cps[i], st);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->page, expectedPage[i]) << i;
        // Pages open in order and not ahead of need, so the count is the newest page's index plus
        // one.
        EXPECT_EQ(atlas.PageCount(), expectedPage[i] + 1);
    }
    EXPECT_NE(atlas.Page(0), atlas.Page(1));
    EXPECT_EQ(PixelRect(atlas, *atlas.Find(cps[4], st)), glm::ivec4(1, 1, 19, 19)) << "the new page starts at its corner";
    // Cells are 20 pixels wide and high, so the second column and row begin at 20 and their ink at
    // 21.
    EXPECT_EQ(PixelRect(atlas, *atlas.Find(cps[3], st)), glm::ivec4(21, 21, 39, 39)) << "kept on the old page";
}

TEST(GlyphAtlas, NewGlyphsReachTheTextureInOneVersionBump) {
    BlockFont font;
    GlyphAtlas atlas(font, 64);
    // 'A' to 'D' at size 20 are 12, 13, 14 and 15 wide; with a gutter pixel on each side they add
    // up to 62, so they fit side by side on page 0, the one page watched here.
    ASSERT_NE(atlas.Find('A', Style(20)), nullptr);
    atlas.Flush();
    // The pointer is kept across the next flush, so the new pixels must arrive in this same
    // texture object.
    const TexturePtr page = atlas.Page(0);
    const int v0 = page->Version();
    EXPECT_FALSE(atlas.Dirty());

    for (char32_t cp : {U'B', U'C', U'D'}) ASSERT_NE(atlas.Find(cp, Style(20)), nullptr);
    EXPECT_TRUE(atlas.Dirty());
    glm::ivec4 r = PixelRect(atlas, *atlas.Find('D', Style(20)));
    EXPECT_EQ(page->GetPixel(r.x, r.y), 0xFFFFFF00u) << "not in the texture before the flush";
    atlas.Flush();
    EXPECT_EQ(page->Version(), v0 + 1);
    EXPECT_EQ(page->GetPixel(r.x, r.y), 0xFFFFFF00u | BlockFont::Alpha('D'));
    glm::ivec4 ra = PixelRect(atlas, *atlas.Find('A', Style(20)));
    EXPECT_EQ(page->GetPixel(ra.x, ra.y), 0xFFFFFF00u | BlockFont::Alpha('A')) << "earlier glyphs survive";

    // Glyphs already there change nothing.
    ASSERT_NE(atlas.Find('B', Style(20)), nullptr);
    EXPECT_FALSE(atlas.Dirty());
    // A flush with nothing pending must leave the version as it was.
    atlas.Flush();
    EXPECT_EQ(page->Version(), v0 + 1);
}

TEST(GlyphAtlas, MissesAreRememberedAndTakeNoRoom) {
    BlockFont font;
    font.missing = {U'\uE000'};
    GlyphAtlas atlas(font, 64);
    struct Case {
        const char* what;
        char32_t cp;
        FontStyle style;
        bool found;
    };
    // At size 200 'A' is 102 x 100, larger than the 64-pixel page. The backend is still asked for
    // it once, and after that the refusal is remembered.
    const Case cases[] = {
        {"the backend has no such glyph", U'\uE000', Style(20), false},
        {"too big for a page", 'A', Style(200), false},
        {"no ink", ' ', Style(20), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int before = font.glyphCalls;
        // The second and third asks must be answered from memory, null results included.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(atlas.Find(c.cp, c.style) != nullptr, c.found);
        EXPECT_EQ(font.glyphCalls, before + 1) << "asked once";
        EXPECT_EQ(atlas.PageCount(), 0);
    }
    const GlyphAtlas::Glyph* space = atlas.Find(' ', Style(20));
    // A glyph without ink is still found: page -1 says it lies on none, and its advance is 20 *
    // 0.6 = 12.
    EXPECT_EQ(space->page, -1);
    EXPECT_FLOAT_EQ(space->advance, 12.0f);

    const GlyphAtlas::Glyph* a = atlas.Find('A', Style(20));
    ASSERT_NE(a, nullptr);
    // The first glyph with ink starts right at the padding, so the earlier requests reserved
    // nothing.
    EXPECT_EQ(PixelRect(atlas, *a).x, GlyphAtlas::kPadding);
}

TEST(GlyphAtlas, KerningIsAskedOncePerPairAndStyle) {
    BlockFont font;
    GlyphAtlas atlas(font, 64);
    EXPECT_FLOAT_EQ(atlas.Kerning('A', 'V', Style(20)), -2.0f);
    EXPECT_FLOAT_EQ(atlas.Kerning('A', 'V', Style(20)), -2.0f);
    EXPECT_EQ(font.kerningCalls, 1);
    EXPECT_FLOAT_EQ(atlas.Kerning('V', 'A', Style(20)), 0.0f) << "pairs are ordered";
    EXPECT_FLOAT_EQ(atlas.Kerning('A', 'V', Style(20, true)), -2.0f);
    // One call each for regular A-V, V-A and bold A-V; the repeated A-V added none.
    EXPECT_EQ(font.kerningCalls, 3);
}

TEST(GlyphAtlas, TheBackendsAtlasIsSharedAndBackendsWithoutGlyphsGiveNone) {
    BlockFont font;
    // Compares addresses: a new atlas for each call would lose the glyphs cached so far.
    EXPECT_EQ(&font.Glyphs(), &font.Glyphs());
    ASSERT_NE(font.Glyphs().Find('A', Style(20)), nullptr);
    EXPECT_EQ(font.Glyphs().PageSize(), GlyphAtlas::kDefaultPageSize);
    font.FlushGlyphs();
    EXPECT_FALSE(font.Glyphs().Dirty());

    // Set changes the backend shared through Get. After a null, Get still returns a backend, and
    // its atlas finds no glyph and kerns by zero.
    TextBackend::Set(nullptr);
    TextBackend* estimate = TextBackend::Get();
    EXPECT_EQ(estimate->Glyphs().Find('A', Style(20)), nullptr);
    EXPECT_FLOAT_EQ(estimate->Glyphs().Kerning('A', 'V', Style(20)), 0.0f);
}

} // namespace
