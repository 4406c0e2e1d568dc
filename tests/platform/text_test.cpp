/*
 * Checks text drawing at two levels. The first fixture calls the SDL text backend directly for
 * widths, whole-run textures, single glyph bitmaps and font fallback. The second installs that
 * backend as the engine-wide one, lets a canvas label build its mesh, copies the quads out of the
 * atlas texture into an alpha image and compares it with the same string rasterised whole. Most
 * expectations are relations or bounds, not pixel counts, because the installed fonts decide the
 * exact sizes.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdl/SdlTextBackend.h"
#include "support/EngineTest.h"

using engine::FontStyle;

namespace {

// Makes a new backend for each test. A failed ASSERT in SetUp keeps the test body from running, so
// the tests use the pointer without checking it.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        text = platform::SdlTextBackend::Create(error);
        ASSERT_TRUE(text) << error;
    }
    std::shared_ptr<platform::SdlTextBackend> text;
};

TEST_F(TextTest, MeasuresFollowTheText) {
    FontStyle regular{"default", 36, false};
    FontStyle bold{"default", 36, true};
    float hi = text->Measure("Hi", regular).x, hello = text->Measure("Hello", regular).x;
    EXPECT_GT(hi, 0.0f);
    EXPECT_GT(hello, hi);
    // Equality passes, since a bold face may be no wider than the regular one.
    EXPECT_GE(text->Measure("Hello", bold).x, hello);
    // 1.8 instead of 2 leaves room for widths rounded at each size: a 90 pixel run at 36 must
    // exceed 162 at 72.
    EXPECT_GT(text->Measure("Hello", FontStyle{"default", 72, false}).x, hello * 1.8f) << "twice the size";
    EXPECT_EQ(text->Measure("", regular).x, 0.0f);
    EXPECT_GT(text->LineHeight(regular), 0.0f);
    EXPECT_GT(text->Ascent(regular), 0.0f);
    // Strictly less, because the line must also hold what hangs below the baseline.
    EXPECT_LT(text->Ascent(regular), text->LineHeight(regular));
}

TEST_F(TextTest, JapaneseTextMeasuresWithTheCjkFont) {
    FontStyle cjk{"cjk", 40, false};
    float w = text->Measure("テスト", cjk).x;
    EXPECT_GT(w, 0.0f);
    // With the Japanese font each of the three glyphs is about one em wide.
    if (text->FontFile(cjk).find("NotoSansCJK") != std::string::npos) {
        // Three glyphs at 40 come to about 120, and the bound is 100. With another font file only
        // the positive width above is required.
        EXPECT_GT(w, 2.5f * 40.0f);
    }
}

TEST_F(TextTest, RasterisesWhiteGlyphsOnTransparent) {
    FontStyle style{"default", 32, false};
    auto tex = text->Rasterize("Hello", style);
    ASSERT_TRUE(tex);
    // The texture has a whole number of pixels while Measure gives a float, hence the tolerance of
    // one.
    EXPECT_NEAR(float(tex->Width()), text->Measure("Hello", style).x, 1.0f);
    EXPECT_GT(tex->Height(), 0);
    int opaque = 0, clear = 0;
    bool allWhite = true;
    const auto& px = tex->Pixels();
    // Four entries make a pixel, with alpha last. Edge pixels with alpha from 1 to 200 are counted
    // neither as opaque nor as clear.
    for (size_t i = 0; i < px.size(); i += 4) {
        if (px[i + 3] > 200) ++opaque;
        if (px[i + 3] == 0) ++clear;
        // Colour matters only where there is some alpha; a fully clear pixel may hold anything
        // here.
        if (px[i + 3] > 0 && (px[i] != 255 || px[i + 1] != 255 || px[i + 2] != 255)) allWhite = false;
    }
    EXPECT_GT(opaque, 20);
    // A solid white block would pass the other checks but fails this one.
    EXPECT_GT(clear, opaque);
    EXPECT_TRUE(allWhite);
    // An empty run gives a null texture, not one of zero width, so callers have to test the
    // result.
    EXPECT_EQ(text->Rasterize("", style), nullptr);
}

TEST_F(TextTest, UnknownFontFallsBackToTheDefault) {
    FontStyle odd{"NoSuchFont.ttf", 30, false};
    EXPECT_EQ(text->FontFile(odd), text->FontFile(FontStyle{"default", 30, false}));
    EXPECT_GT(text->Measure("abc", odd).x, 0.0f);
}

TEST_F(TextTest, GlyphsAreWhiteInkPlacedAgainstThePen) {
    FontStyle style{"default", 36, false};
    // ink says whether the bitmap has any pixels, descends whether it reaches more than two rows
    // under the baseline.
    struct Case {
        char32_t cp;
        bool ink, descends;
    };
    const Case cases[] = {{'A', true, false}, {'g', true, true}, {'j', true, true}, {' ', false, false}, {U'\u00C5', true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(uint32_t(c.cp));
        engine::GlyphBitmap g;
        ASSERT_TRUE(text->RasterizeGlyph(c.cp, style, g));
        EXPECT_GT(g.advance, 0.0f);
        // A space still moves the pen, but its bitmap is empty, and the size check below then
        // wants an empty buffer too.
        EXPECT_EQ(g.width > 0 && g.height > 0, c.ink);
        // Fatal on a mismatch, because the loop below steps through the buffer in whole pixels.
        ASSERT_EQ(g.rgba.size(), size_t(g.width) * size_t(g.height) * 4);
        if (!c.ink) continue;
        EXPECT_GT(g.top, 0) << "ink above the baseline";
        EXPECT_LE(g.top, int(text->Ascent(style)) + 2);
        // top counts rows from the baseline up to the bitmap's first row, so height - top is what
        // lies below. A bitmap 27 high with top 20 has 7 rows below and descends; one 26 high with
        // top 26 has none. Up to two rows are tolerated for rounded edges.
        EXPECT_EQ(g.height - g.top > 2, c.descends) << "ink below the baseline";
        int opaque = 0;
        bool white = true;
        for (size_t i = 0; i < g.rgba.size(); i += 4) {
            if (g.rgba[i + 3] > 200) ++opaque;
            // Stricter than the whole-run test: transparent pixels must be white as well.
            if (g.rgba[i] != 255 || g.rgba[i + 1] != 255 || g.rgba[i + 2] != 255) white = false;
        }
        EXPECT_GT(opaque, 10);
        EXPECT_TRUE(white);
    }
}

TEST_F(TextTest, CodePointsNoFontDrawsStillGiveAGlyph) {
    FontStyle style{"default", 30, false};
    // Private use (in no font here), a lone surrogate and past the last code point.
    for (char32_t cp : {U'\U0010FFFD', char32_t(0xD800), char32_t(0x110000)}) {
        SCOPED_TRACE(uint32_t(cp));
        engine::GlyphBitmap g;
        ASSERT_TRUE(text->RasterizeGlyph(cp, style, g)) << "drawn as the missing-glyph box, as in whole runs";
        EXPECT_GT(g.advance, 0.0f);
        EXPECT_EQ(g.rgba.size(), size_t(g.width) * size_t(g.height) * 4);
        // Pins no particular value, only that asking twice gives the same answer for a code point
        // without a glyph.
        EXPECT_EQ(text->Kerning('a', cp, style), text->Kerning('a', cp, style));
    }
}

// A label drawn from the atlas against the same run rasterised whole, as text was drawn before
// the atlas: both anchored at the label's top-left corner, one pixel per canvas unit.
class GlyphLayoutTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        cstest::EngineTest::SetUp();
        std::string error;
        backend = platform::SdlTextBackend::Create(error);
        ASSERT_TRUE(backend) << error;
        engine::TextBackend::Set(backend);
        canvas = engine::Canvas::Create("Canvas");
    }
    // The backend is global, so it is taken out again before the base class tears down. The
    // fixture's own pointer keeps it alive until then.
    void TearDown() override {
        engine::TextBackend::Set(nullptr);
        cstest::EngineTest::TearDown();
    }

    // Alpha images, rows from the top.
    struct Image {
        int w = 0, h = 0;
        std::vector<int> a;
        // Anything outside the image reads as no ink, so callers need no bounds checks.
        int At(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : a[size_t(y) * size_t(w) + size_t(x)]; }
        // Left, top, right, bottom (exclusive) of the pixels with any ink.
        glm::ivec4 Ink() const {
            // Starts as an inside-out box that the first inked pixel replaces: a lone pixel at (3,
            // 5) gives {3, 5, 4, 6}. Without ink, left stays at w and right at 0, which is how a
            // caller recognises a blank image.
            glm::ivec4 r(w, h, 0, 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (At(x, y) > 0) r = {std::min(r.x, x), std::min(r.y, y), std::max(r.z, x + 1), std::max(r.w, y + 1)};
            return r;
        }
    };
    static Image FromTexture(const engine::Texture& t) {
        Image img{t.Width(), t.Height(), {}};
        // Rows are pushed in the order At() indexes them. Alpha is the low byte of a packed pixel.
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) img.a.push_back(int(t.GetPixel(x, y) & 0xFF));
        return img;
    }
    // The quads copied texel for texel (they sit on whole pixels at scale 1); where glyphs
    // overlap the stronger ink wins.
    static Image Compose(const engine::UiMesh& mesh, glm::vec2 topLeft, int w, int h) {
        Image img{w, h, std::vector<int>(size_t(w) * size_t(h), 0)};
        for (const engine::UiMeshPart& p : mesh.parts)
            for (size_t i = 0; i + 3 < p.vertices.size(); i += 4) {
                // In each group of four, v[0] is bottom left, v[1] top left and v[2] top right.
                const engine::UiVertex* v = &p.vertices[i];
                // Canvas y grows upwards and image rows go down, so y is subtracted from the top:
                // with topLeft at (0, 0), a corner at (12, -5) lands in column 12, row 5.
                int x0 = int(std::lround(v[1].pos.x - topLeft.x)), y0 = int(std::lround(topLeft.y - v[1].pos.y));
                int qw = int(std::lround(v[2].pos.x - v[1].pos.x)), qh = int(std::lround(v[1].pos.y - v[0].pos.y));
                int u = int(std::lround(v[1].uv.x * float(p.texture->Width())));
                int t = int(std::lround(v[1].uv.y * float(p.texture->Height())));
                for (int y = 0; y < qh; ++y)
                    for (int x = 0; x < qw; ++x) {
                        int dx = x0 + x, dy = y0 + y;
                        if (dx < 0 || dy < 0 || dx >= w || dy >= h) continue;
                        int& d = img.a[size_t(dy) * size_t(w) + size_t(dx)];
                        d = std::max(d, int(p.texture->GetPixel(u + x, t + y) & 0xFF));
                    }
            }
        return img;
    }

    std::shared_ptr<platform::SdlTextBackend> backend;
    engine::Canvas* canvas = nullptr;
};

TEST_F(GlyphLayoutTest, GlyphQuadsSpanTheMeasuredRunAsAWholeRasterDid) {
    struct Case {
        FontStyle style;
        const char* text;
        int offPixels; // pixels whose alpha may differ by more than a little
        int offInk;    // how far the ink's edges may move
    };
    // A font file named directly has no bold file beside it: SDL_ttf emboldens it.
    const std::string regularFile = backend->FontFile(FontStyle{});
    // DejaVu's glyphs land exactly where the whole run puts them. The CJK font kerns Latin
    // pairs by fractions of a pixel, known to a sixteenth, so a glyph there may sit a pixel off.
    const Case cases[] = {
        {{"default", 36, false}, "Hello, World!", 0, 0},
        {{"default", 36, false}, "Coins: 1234567890", 0, 0},
        {{"default", 24, false}, "Typography AVATAR Tokyo", 0, 0},
        {{"default", 72, false}, "jump WAVE", 0, 0},
        {{"default", 40, true}, "Best 12:30 \u00C5\u00C9\u00CE!", 0, 0},
        {{"default", 18, true}, "x 99 To Ty Yo", 0, 0},
        {{"default", 30, false}, "a\U0010FFFDb", 0, 0},
        {{regularFile, 36, true}, "Made bold: Typography 42", 0, 0},
        {{"cjk", 40, false}, "\u30C6\u30B9\u30C8\u65E5\u672C\u8A9E", 0, 0},
        {{"cjk", 32, true}, "\u3053\u3093\u306B\u3061\u306F\u3001\u4E16\u754C", 0, 0},
        {{"cjk", 36, false}, "Score \u30B9\u30B3\u30A2 100", 0, 0},
        {{"cjk", 36, false}, "Wave AVATAR Tokyo", 150, 1},
        {{"cjk", 24, false}, "Typography, \u201CQuotes\u201D.", 150, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.style.font + " " + std::to_string(int(c.style.size)) +
                     (c.style.bold ? " bold" : ""));
        auto* go = engine::GameObject::CreateWith<engine::RectTransform>("label", canvas->GetTransform());
        auto* rt = static_cast<engine::RectTransform*>(go->GetTransform());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 1});
        // Wide enough for each string to stay on one line, which the Lines() check below needs.
        rt->SetSizeDelta({1000, 200});
        rt->SetAnchoredPosition({20, 1800});
        auto* label = go->AddComponent<engine::Text>();
        label->SetStyle(c.style);
        // The label must take the characters literally, as Rasterize does.
        label->SetRichTextEnabled(false);
        label->SetText(c.text);

        engine::UiMesh mesh;
        label->BuildMesh(mesh);
        // Has to come after BuildMesh has asked for its glyphs and before Compose reads texels
        // from the atlas.
        backend->FlushGlyphs();
        ASSERT_FALSE(mesh.parts.empty());
        for (const auto& p : mesh.parts) EXPECT_EQ(p.texture->name.rfind("glyphs:", 0), 0u) << "drawn from the atlas";

        engine::TexturePtr whole = backend->Rasterize(c.text, c.style);
        ASSERT_TRUE(whole);
        const float measured = backend->Measure(c.text, c.style).x;
        EXPECT_EQ(float(whole->Width()), measured);
        ASSERT_EQ(label->Lines().size(), 1u);
        EXPECT_EQ(label->Lines()[0].width, measured) << "layout keeps measuring whole runs";

        Image want = FromTexture(*whole);
        Image got = Compose(mesh, {0.0f, 0.0f}, want.w, want.h); // the rect's top-left is its pivot
        glm::ivec4 wantInk = want.Ink(), gotInk = got.Ink();
        // Rejects a blank raster, which a blank mesh would otherwise match perfectly.
        ASSERT_LT(wantInk.x, wantInk.z);
        for (int k = 0; k < 4; ++k) EXPECT_LE(std::abs(gotInk[k] - wantInk[k]), c.offInk) << "ink edge " << k;
        // Counts pixels whose alpha differs by more than 24: 10 against 40 counts, 10 against 30
        // does not.
        int off = 0;
        for (int y = 0; y < want.h; ++y)
            for (int x = 0; x < want.w; ++x)
                if (std::abs(got.At(x, y) - want.At(x, y)) > 24) ++off;
        EXPECT_LE(off, c.offPixels);
        engine::Object::Destroy(go);
    }
}

} // namespace
