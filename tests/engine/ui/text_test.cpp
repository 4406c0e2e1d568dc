/*
 * Checks how text is parsed into styled spans, measured, wrapped, aligned and turned into quads. A
 * test puts a Text on a fresh canvas with MakeText, changes its settings, and reads back Spans(),
 * Lines(), the preferred size or the mesh from BuildMesh. Tests that need exact metrics or call
 * counts first install a FakeTextBackend; the others rely on the estimate backend. The later tests
 * use a fake that supplies single glyphs, and follow them through the shared atlas to the quads:
 * BuildMesh places the glyphs, a flush brings the page up to date, and Quads samples the page to
 * tell which glyph a quad shows.
 */
#include <algorithm>
#include <cstring>
#include "UiTestSupport.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlyphAtlas.h"

using namespace engine;

namespace {

class TextTest : public uitest::UiTest {
protected:
    // Each call makes its own canvas, so two texts from two calls share no hierarchy. The default
    // rect is 1000 x 400 and centred on its pivot, which puts its edges at x -500 and 500 and y
    // -200 and 200; the position checks further down are worked out from those numbers.
    Text* MakeText(const std::string& s, glm::vec2 size = {1000, 400}, float fontSize = 20.0f) {
        Canvas* canvas = MakeCanvas();
        Text* t = Make<Text>(canvas->GetTransform(), "label", {540, 960}, size);
        t->SetFontSize(fontSize);
        t->SetText(s);
        return t;
    }
};

// Flattens spans into one string so that a whole parse can be compared at once. Style marks appear
// just where a span departs from the plain look: "big" at size 40 gives "big[40]", while size 20
// adds nothing.
std::string Describe(const std::vector<TextSpan>& spans) {
    std::string out;
    for (auto& s : spans) {
        if (!out.empty()) out += " | ";
        if (s.kind == TextSpan::Kind::Sprite) {
            // An index of 0 or more wins over the name and is shown with a "#", so <sprite=3> and
            // a sprite named "3" stay distinguishable.
            out += "sprite:" + (s.spriteIndex >= 0 ? "#" + std::to_string(s.spriteIndex) : s.spriteName);
            continue;
        }
        out += s.text;
        if (s.style.bold) out += "[b]";
        if (s.style.size != 20.0f) out += "[" + std::to_string(int(s.style.size)) + "]";
        if (s.hasColor) out += "[" + std::to_string(int(s.color.r * 255)) + "," + std::to_string(int(s.color.g * 255)) + "," +
                               std::to_string(int(s.color.b * 255)) + "," + std::to_string(int(s.color.a * 255)) + "]";
    }
    return out;
}

TEST(RichTextParse, TagsStylesAndLiterals) {
    // The base size has to match the 20 that Describe treats as unmarked, or every text span below
    // would gain a size suffix.
    FontStyle base;
    base.size = 20.0f;
    struct Case {
        const char* in;
        const char* spans;
    };
    // Neighbouring text of equal style comes out as one span, which is why the nested bold case
    // gives a single "nested twice still[b]": the inner </b> does not end the outer bold. Colours
    // nest the same way, with the closing tag returning to the enclosing red. A tag left open runs
    // to the end of the text, whereas a closing tag with nothing to close stays as literal text.
    const Case cases[] = {
        {"plain", "plain"},
        {"a<b>bold</b>c", "a | bold[b] | c"},
        {"<B>nested <b>twice</b> still</B> off", "nested twice still[b] |  off"},
        {"<color=#FF0000>red</color>", "red[255,0,0,255]"},
        {"<color=#00FF0080>half</color>", "half[0,255,0,128]"},
        {"<color=yellow>y</color><color=\"blue\">b</color>", "y[255,255,0,255] | b[0,0,255,255]"},
        {"<color=red>r<color=white>w</color>r</color>", "r[255,0,0,255] | w[255,255,255,255] | r[255,0,0,255]"},
        {"<size=40>big</size>small", "big[40] | small"},
        {"<b>unclosed", "unclosed[b]"},
        {"x<sprite name=\"coin\">y", "x | sprite:coin | y"},
        {"<sprite name=gem>", "sprite:gem"},
        {"<sprite=3>", "sprite:#3"},
        // Unknown or malformed tags are text.
        {"<i>it</i>", "<i>it</i>"},
        {"<foo=1>", "<foo=1>"},
        {"</b>", "</b>"},
        {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>"},
        {"<color=#FFF>x", "<color=#FFF>x"},
        {"<size=-3>x", "<size=-3>x"},
        {"<sprite>", "<sprite>"},
        {"a < b <b>c</b>", "a < b  | c[b]"},
        {"open <", "open <"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(RichText::Parse(c.in, base)), c.spans) << c.in;
}

// With rich text off the string must come through as a single span, tags included, and the tags
// must not affect the style.
TEST_F(TextTest, RichTextOffShowsTagsAsWritten) {
    Text* t = MakeText("<b>x</b>");
    t->SetRichTextEnabled(false);
    ASSERT_EQ(t->Spans().size(), 1u);
    EXPECT_EQ(t->Spans()[0].text, "<b>x</b>");
    EXPECT_FALSE(t->Spans()[0].style.bold);
}

TEST_F(TextTest, SpriteTagsResolveThroughRegistryAndResolver) {
    auto coin = Sprite::FromTexture(Texture::Create(40, 20), "coin");
    auto gem = Sprite::FromTexture(Texture::Create(10, 10), "gem");
    Text::RegisterSpriteAsset("coin", coin);
    Text::RegisterSpriteAsset("gem", gem);
    std::vector<std::string> asked;
    // The resolver records each name it is asked for, which lets the test tell a registry hit from
    // a fallback to the resolver.
    Text::SetSpriteResolver([&](const std::string& name) -> SpritePtr {
        asked.push_back(name);
        return name == "late" ? gem : nullptr;
    });
    Text* t = MakeText("<sprite name=\"coin\"><sprite=1><sprite name=\"late\"><sprite name=\"missing\">");
    const auto& spans = t->Spans();
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[0].sprite, coin);
    EXPECT_EQ(spans[1].sprite, gem) << "second registration";
    EXPECT_EQ(spans[2].sprite, gem);
    EXPECT_EQ(spans[3].sprite, nullptr);
    // "coin" is absent because the registry answered for it, and <sprite=1> is absent because an
    // index counts registrations from zero. The two names not registered each reach the resolver
    // once.
    EXPECT_EQ(asked, (std::vector<std::string>{"late", "missing"}));
    // A sprite is one font size tall, as wide as its aspect says.
    ASSERT_EQ(t->Lines().size(), 1u);
    // The coin's 40 x 20 texture has aspect 2, so at font size 20 it is 40 wide; the two square
    // gems add 20 each. The unresolved fourth sprite adds no width, for a total of 80.
    EXPECT_NEAR(t->PreferredWidth(), 20 * 2 + 20 + 20, 1e-3f);

    // Registering later re-resolves.
    Text::RegisterSpriteAsset("missing", coin);
    EXPECT_EQ(t->Spans()[3].sprite, coin);
    // Sprites are drawn with their own textures.
    UiMesh mesh;
    t->BuildMesh(mesh);
    // A quad is two triangles, hence six indices. By now "missing" resolves to the coin, so all
    // four tags draw: two coins and two gems.
    int spriteQuads = 0;
    for (auto& p : mesh.parts)
        if (p.texture == coin->texture || p.texture == gem->texture) spriteQuads += int(p.indices.size() / 6);
    EXPECT_EQ(spriteQuads, 4);
}

TEST_F(TextTest, PreferredSizeFromTheEstimateBackend) {
    // The estimate: each glyph half the font size wide, lines 1.2 x the size.
    Text* t = MakeText("abcd");
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 40.0f);
    EXPECT_FLOAT_EQ(t->PreferredHeight(), 24.0f);
    t->SetText("abcdefgh");
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 80.0f);
    float regular = t->PreferredWidth();
    t->SetBold(true);
    // The comparison allows equality because the estimate need not widen bold text. The text stays
    // bold for the checks that follow, and six glyphs still measure 60.
    EXPECT_GE(t->PreferredWidth(), regular);
    t->SetText("ab\nabcdef\n");
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 60.0f) << "the longest line";
    EXPECT_FLOAT_EQ(t->PreferredHeight(), 3 * 24.0f) << "a trailing break starts a line";
    t->SetText("");
    // Empty text has no height at all, unlike the empty last line above, which counts as a full
    // line of 24.
    EXPECT_EQ(t->PreferredWidth(), 0.0f);
    EXPECT_EQ(t->PreferredHeight(), 0.0f);
}

TEST_F(TextTest, PreferredSizeUsesTheInstalledBackend) {
    auto fake = std::make_shared<uitest::FakeTextBackend>();
    TextBackend::Set(fake);
    Text* t = MakeText("abc <b>def</b> <size=40>g</size>");
    // 4 regular glyphs at 10, 3 bold at 12, a regular space, one glyph of size 40 at 20.
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 40 + 36 + 10 + 20);
    EXPECT_FLOAT_EQ(t->PreferredHeight(), 60.0f) << "the tallest run sets the line";
    t->SetLineSpacing(2.0f);
    EXPECT_FLOAT_EQ(t->PreferredHeight(), 120.0f);
    t->SetText("same");
    float regular = t->PreferredWidth();
    t->SetBold(true);
    EXPECT_GT(t->PreferredWidth(), regular);
}

// One wrapping example: the text, the width of its rect, and the lines expected, each joined from
// its pieces.
struct WrapCase {
    const char* text;
    float width;
    std::vector<std::string> lines;
};

TEST_F(TextTest, WrapsAtSpacesBetweenCjkCharactersAndInsideLongWords) {
    // Estimate metrics at size 20: 10 per glyph.
    const WrapCase cases[] = {
        {"aaa bbb ccc", 75, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 1000, {"aaa bbb ccc"}},
        {"aaa   bbb", 45, {"aaa", "bbb"}},
        {"あいうえお", 35, {"あいう", "えお"}},
        {"ab あいう", 45, {"ab あ", "いう"}},
        {"abcdefghij", 35, {"abc", "def", "ghi", "j"}},
        {"one\n\ntwo", 1000, {"one", "", "two"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.text);
        Text* t = MakeText(c.text, {c.width, 400});
        std::vector<std::string> got;
        for (auto& line : t->Lines()) {
            std::string s;
            for (auto& p : line.pieces) s += p.text;
            got.push_back(s);
            // The small allowance covers float rounding in the summed widths.
            EXPECT_LE(line.width, c.width + 0.01f);
        }
        EXPECT_EQ(got, c.lines);
        EXPECT_FLOAT_EQ(t->PreferredHeight(), 24.0f * float(c.lines.size()));
        // With horizontal overflow the width no longer forces breaks, so the line count can stay
        // the same (as for "one\n\ntwo") or fall, but must not grow.
        t->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
        EXPECT_LE(t->Lines().size(), c.lines.size());
        Object::Destroy(t->GetGameObject());
    }
}

// This fake rasterises whole runs, so each run has its own texture and mesh part. The call counter
// then shows which changes force new textures and which reuse the old ones.
TEST_F(TextTest, RunsAreRasterisedOnceAndTinted) {
    auto fake = std::make_shared<uitest::FakeTextBackend>();
    TextBackend::Set(fake);
    Text* t = MakeText("hi <color=#FF0000>red</color>");
    t->SetColor({0, 1, 0, 0.5f});
    UiMesh mesh;
    t->BuildMesh(mesh);
    ASSERT_EQ(mesh.parts.size(), 2u);
    EXPECT_EQ(fake->rasterised, (std::vector<std::string>{"hi ", "red"}));
    EXPECT_EQ(mesh.parts[0].vertices[0].color, glm::vec4(0, 1, 0, 0.5f)) << "plain run: the widget colour";
    EXPECT_EQ(mesh.parts[1].vertices[0].color, glm::vec4(1, 0, 0, 0.5f)) << "tag colour, widget alpha";
    // The quads are the textures' size, laid out left to right.
    EXPECT_NEAR(mesh.parts[1].vertices[0].pos.x - mesh.parts[0].vertices[0].pos.x, 30.0f, 1e-3f);

    t->BuildMesh(mesh);
    t->BuildMesh(mesh);
    EXPECT_EQ(fake->rasterCalls, 2) << "cached";
    t->SetText("hi <color=#FF0000>RED</color>");
    t->BuildMesh(mesh);
    // Both runs are rasterised again although "hi " did not change, because setting new text drops
    // the textures of the whole label. A new font size costs two calls in the same way.
    EXPECT_EQ(fake->rasterCalls, 4);
    t->SetFontSize(30.0f);
    t->BuildMesh(mesh);
    EXPECT_EQ(fake->rasterCalls, 6);
    t->SetColor({1, 1, 1, 1}); // a colour change needs no new textures
    t->BuildMesh(mesh);
    EXPECT_EQ(fake->rasterCalls, 6);
}

TEST_F(TextTest, RunsAreRasterisedAtThePixelScale) {
    auto fake = std::make_shared<uitest::FakeTextBackend>();
    TextBackend::Set(fake);
    // Half the 1080 x 1920 of the canvas's units gives a pixel scale of 0.5, so font size 40 is
    // rasterised at 20 px. Four glyphs of 10 pixels make the 40-pixel texture, which is stretched
    // back to 80 units when drawn.
    Screen::SetSize(540, 960); // half-size pixels
    Text* t = MakeText("abcd", {1000, 400}, 40.0f);
    UiMesh mesh;
    t->BuildMesh(mesh);
    ASSERT_EQ(mesh.parts.size(), 1u);
    // Rasterised at 20 px: 40 pixels wide, drawn 80 canvas units wide.
    EXPECT_EQ(mesh.parts[0].texture->Width(), 40);
    // The bounding box starts inverted, so the first vertex sets both corners.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (auto& v : mesh.parts[0].vertices) {
        lo = glm::min(lo, v.pos);
        hi = glm::max(hi, v.pos);
    }
    EXPECT_NEAR(hi.x - lo.x, 80.0f, 1e-3f);
}

struct AlignCase {
    TextAnchor anchor;
    float left, top; // of the run in the 200 x 100 rect centred on its pivot
};

TEST_F(TextTest, AlignmentPlacesTheBlock) {
    // "abcd": 40 wide; line height 30, ascent 20. Rasterised whole: one 40 x 30 quad from the
    // run's corner. From glyphs: the first glyph's ink 1 unit in and 14 up from the baseline.
    const AlignCase cases[] = {
        {TextAnchor::UpperLeft, -100, 50},   {TextAnchor::UpperCenter, -20, 50}, {TextAnchor::UpperRight, 60, 50},
        {TextAnchor::MiddleLeft, -100, 15},  {TextAnchor::MiddleCenter, -20, 15}, {TextAnchor::LowerRight, 60, -20},
    };
    for (bool glyphs : {false, true}) {
        auto fake = std::make_shared<uitest::FakeTextBackend>(glyphs);
        TextBackend::Set(fake);
        Text* t = MakeText("abcd", {200, 100});
        // A glyph quad covers just the ink, so its corner lies 1 to the right of the run's corner
        // and 20 - 14 = 6 below the line's top. A whole-run texture starts exactly at the corner.
        const glm::vec2 firstInk = glyphs ? glm::vec2(1, -(20 - 14)) : glm::vec2(0);
        for (const AlignCase& c : cases) {
            SCOPED_TRACE(std::string(glyphs ? "glyphs " : "runs ") + std::to_string(int(c.anchor)));
            t->SetAlignment(c.anchor);
            UiMesh mesh;
            t->BuildMesh(mesh);
            ASSERT_EQ(mesh.parts.size(), 1u);
            // Four glyphs give four quads of four vertices, a whole run gives one quad. Vertex 1
            // is the top left corner in both cases.
            EXPECT_EQ(mesh.parts[0].vertices.size(), glyphs ? 16u : 4u);
            EXPECT_NEAR(mesh.parts[0].vertices[1].pos.x, c.left + firstInk.x, 1e-3f);
            EXPECT_NEAR(mesh.parts[0].vertices[1].pos.y, c.top + firstInk.y, 1e-3f);
        }
        Object::Destroy(t->GetGameObject());
    }
}

TEST_F(TextTest, VerticalTruncateDropsLinesThatDoNotFit) {
    auto fake = std::make_shared<uitest::FakeTextBackend>();
    TextBackend::Set(fake);
    Text* t = MakeText("one\ntwo\nthree", {200, 70}); // lines of 30: two fit
    UiMesh mesh;
    t->BuildMesh(mesh);
    EXPECT_EQ(mesh.parts.size(), 2u);
    t->SetVerticalOverflow(Text::VerticalOverflow::Overflow);
    // The same mesh is passed in again and ends up with three parts, not five: BuildMesh replaces
    // what the mesh held before.
    t->BuildMesh(mesh);
    EXPECT_EQ(mesh.parts.size(), 3u);
}

// ---------------------------------------------------------------- glyphs from the atlas

// The quads of a mesh in order, as left/right/bottom/top and the alpha the atlas holds at the
// centre of each quad's UV rect (the fake's glyph alpha names the code point).
struct Quad {
    float x0, x1, y0, y1;
    glm::vec4 color;
    TexturePtr texture;
    int alpha;
};
// Relies on the vertex order within a quad: 0 is the bottom left, 1 the top left, 2 the top right
// and 3 the bottom right. If the mesh builder changed that order, the edges and sampled alphas
// here would be wrong. Vertices that do not fill a group of four are skipped.
std::vector<Quad> Quads(const UiMesh& mesh) {
    std::vector<Quad> out;
    for (const UiMeshPart& p : mesh.parts)
        for (size_t i = 0; i + 3 < p.vertices.size(); i += 4) {
            const UiVertex* v = &p.vertices[i];
            // Vertices 1 and 3 are opposite corners, so their mean is the centre of the UV rect,
            // well away from neighbouring glyphs.
            glm::vec2 uv = (v[1].uv + v[3].uv) * 0.5f;
            // Stays -1 for a quad without a texture, which no sampled alpha can equal because the
            // mask keeps those in 0..255.
            int alpha = -1;
            if (p.texture)
                alpha = int(p.texture->GetPixel(int(uv.x * float(p.texture->Width())), int(uv.y * float(p.texture->Height()))) & 0xFF);
            out.push_back({v[0].pos.x, v[2].pos.x, v[0].pos.y, v[2].pos.y, v[0].color, p.texture, alpha});
        }
    return out;
}

// Runs the text tests with a fake that supplies glyphs one at a time. The fixture keeps its own
// reference to the backend, so tests can read its counters and its atlas after installing it.
class GlyphTextTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        fake = std::make_shared<uitest::FakeTextBackend>(true);
        TextBackend::Set(fake);
    }
    // A mesh with the atlas flushed, as the canvas does before drawing.
    UiMesh Mesh(Text* t) {
        UiMesh mesh;
        t->BuildMesh(mesh);
        fake->FlushGlyphs();
        return mesh;
    }
    std::shared_ptr<uitest::FakeTextBackend> fake;
};

TEST_F(GlyphTextTest, EachGlyphIsAQuadOfTheSharedAtlasTintedLikeItsRun) {
    Text* t = MakeText("hi <color=#FF0000>red</color>");
    t->SetColor({0, 1, 0, 0.5f});
    UiMesh mesh = Mesh(t);
    ASSERT_EQ(mesh.parts.size(), 1u) << "one texture for all the text";
    EXPECT_EQ(mesh.parts[0].texture, fake->Glyphs().Page(0));
    EXPECT_EQ(fake->rasterCalls, 0) << "no run rasterised";

    // 10 units per glyph; each block 8 wide from 1 past its pen, 14 above the baseline and 4
    // below. The line's top is the rect's (960 - 200 from the pivot); the baseline 20 lower.
    const float left = -500, baseline = 200 - 20;
    struct Expect {
        char32_t cp;
        float pen;
        glm::vec4 color;
    };
    const glm::vec4 widget(0, 1, 0, 0.5f), red(1, 0, 0, 0.5f);
    const Expect expect[] = {{'h', 0, widget}, {'i', 10, widget}, {'r', 30, red}, {'e', 40, red}, {'d', 50, red}};
    std::vector<Quad> quads = Quads(mesh);
    ASSERT_EQ(quads.size(), std::size(expect)) << "the space draws nothing";
    for (size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(quads[i].x0, left + expect[i].pen + 1, 1e-3f);
        EXPECT_NEAR(quads[i].x1, left + expect[i].pen + 9, 1e-3f);
        EXPECT_NEAR(quads[i].y1, baseline + 14, 1e-3f);
        EXPECT_NEAR(quads[i].y0, baseline - 4, 1e-3f);
        EXPECT_EQ(quads[i].color, expect[i].color);
        EXPECT_EQ(quads[i].alpha, uitest::FakeTextBackend::GlyphAlpha(expect[i].cp)) << "the UVs show this glyph";
    }
}

TEST_F(GlyphTextTest, GlyphsAreRasterisedOnceAcrossTextsAndChanges) {
    Text* a = MakeText("12");
    Text* b = MakeText("<b>12</b> 34");
    UiMesh ma = Mesh(a), mb = Mesh(b);
    EXPECT_EQ(fake->glyphCalls, 2 + 2 + 1 + 2) << "1 and 2 regular and bold, a space, 3 and 4";
    ASSERT_EQ(ma.parts.size(), 1u);
    ASSERT_EQ(mb.parts.size(), 1u);
    EXPECT_EQ(ma.parts[0].texture, mb.parts[0].texture) << "one texture for both texts and both weights";

    // Taken after both meshes were built and flushed, so any later rise in either number comes
    // from the texts below.
    const int calls = fake->glyphCalls;
    const int version = ma.parts[0].texture->Version();
    // These strings use digits and a space that one of the two labels already brought in. "43"
    // matters most: label a never showed those digits before, and finds them because b did.
    for (const char* s : {"21", "1221", "2 1", "43"}) {
        a->SetText(s);
        std::vector<Quad> quads = Quads(Mesh(a));
        EXPECT_EQ(quads.size(), std::string(s).size() - std::count(s, s + std::strlen(s), ' ')) << s;
    }
    EXPECT_EQ(fake->glyphCalls, calls) << "every glyph was already there";
    EXPECT_EQ(ma.parts[0].texture->Version(), version) << "nothing to upload";
    EXPECT_EQ(fake->rasterCalls, 0);

    a->SetFontSize(30.0f);
    Mesh(a);
    // The last text set was "43", so the larger size asks for two glyphs.
    EXPECT_EQ(fake->glyphCalls, calls + 2) << "a new size is new glyphs";
}

// A text keeps where its glyphs sit only while the atlas does: cleared and filled in another
// order, the text shows its own glyphs from their new places.
TEST_F(GlyphTextTest, ATextFindsItsGlyphsAgainInAClearedAtlas) {
    Text* a = MakeText("hid");
    ASSERT_EQ(Quads(Mesh(a)).size(), 3u);
    fake->Glyphs().Clear();
    // Five other glyphs now take the first places in the atlas. If the first text still used its
    // old positions, its quads would show some of these letters.
    Text* other = MakeText("zyxwv");
    Mesh(other);
    // The second pass checks that the places found again after the clear are still right when the
    // text is built once more without changes.
    for (int frame = 0; frame < 2; ++frame) {
        std::vector<Quad> quads = Quads(Mesh(a));
        ASSERT_EQ(quads.size(), 3u);
        for (size_t i = 0; i < quads.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(quads[i].texture, fake->Glyphs().Page(0));
            EXPECT_EQ(quads[i].alpha, uitest::FakeTextBackend::GlyphAlpha(U"hid"[i])) << "the UVs show this glyph";
        }
    }
}

TEST_F(GlyphTextTest, GlyphsAreRasterisedAtThePixelScale) {
    Screen::SetSize(540, 960); // half-size pixels
    Text* t = MakeText("abcd", {1000, 400}, 40.0f);
    std::vector<Quad> quads = Quads(Mesh(t));
    EXPECT_EQ(fake->glyphSizes, (std::vector<float>{20, 20, 20, 20}));
    ASSERT_EQ(quads.size(), 4u);
    // 10-pixel advances and 8-pixel blocks drawn twice as large in canvas units.
    EXPECT_NEAR(quads[0].x1 - quads[0].x0, 16.0f, 1e-3f);
    EXPECT_NEAR(quads[3].x0 - quads[0].x0, 60.0f, 1e-3f);
    EXPECT_NEAR(quads[3].x1 + 2.0f - (quads[0].x0 - 2.0f), t->PreferredWidth(), 1e-3f) << "the measured width";

    // The same text on a screen of full-size pixels: its glyphs at the new size.
    Screen::SetSize(1080, 1920);
    fake->glyphSizes.clear();
    quads = Quads(Mesh(t));
    EXPECT_EQ(fake->glyphSizes, (std::vector<float>{40, 40, 40, 40}));
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_NEAR(quads[3].x0 - quads[0].x0, 60.0f, 1e-3f) << "in canvas units the layout stays";
}

// Measuring and placing glyphs must apply the same kerning. With right alignment the run starts at
// 500 minus its measured width, so a pair kerned in one place but not in the other would push the
// last glyph off the right edge's margin.
TEST_F(GlyphTextTest, KernedRunsSpanTheirMeasuredWidth) {
    const char* cases[] = {"AV", "AVA", "VAV", "AAVV", "AVAVAV", "AV <b>AV</b> A V"};
    for (const char* s : cases) {
        SCOPED_TRACE(s);
        Text* t = MakeText(s);
        t->SetAlignment(TextAnchor::UpperRight);
        std::vector<Quad> quads = Quads(Mesh(t));
        ASSERT_FALSE(quads.empty());
        // Kerning moves glyphs closer together, yet each must still start to the right of the one
        // before it.
        for (size_t i = 1; i < quads.size(); ++i) EXPECT_GT(quads[i].x0, quads[i - 1].x0);
        // Right-aligned in a rect ending at 500: ink starts a unit after the run's left edge and
        // ends a unit before its measured width.
        EXPECT_NEAR(quads.back().x1 + 1.0f, 500.0f, 1e-3f);
        EXPECT_NEAR(quads.front().x0 - 1.0f, 500.0f - t->PreferredWidth(), 1e-3f);
        Object::Destroy(t->GetGameObject());
    }
}

TEST_F(GlyphTextTest, ARunWithAMissingGlyphIsRasterisedWhole) {
    // A glyph the backend cannot supply makes the whole run fall back to a run texture, while the
    // runs beside it keep using the atlas. The three frames check that this decision is
    // remembered: neither the missing glyph nor the run is asked for again.
    fake->missing = {U'\u2603'};
    Text* t = MakeText("ab <color=#FF0000>x\u2603y</color> cd");
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<Quad> quads = Quads(Mesh(t));
        const TexturePtr page = fake->Glyphs().Page(0);
        int fromAtlas = 0, whole = 0;
        for (const Quad& q : quads) (q.texture == page ? fromAtlas : whole)++;
        EXPECT_EQ(fromAtlas, 4) << "a, b, c, d";
        EXPECT_EQ(whole, 1);
    }
    EXPECT_EQ(fake->rasterised, (std::vector<std::string>{"x\u2603y"})) << "rasterised once, then kept";
    EXPECT_EQ(fake->glyphCalls, 7) << "a b space x snowman c d, each asked once; y is never needed";
}

TEST_F(GlyphTextTest, TheCanvasUploadsNewGlyphsOncePerDraw) {
    Canvas* canvas = MakeCanvas();
    Text* a = Make<Text>(canvas->GetTransform(), "a", {540, 960}, {1000, 100});
    Text* b = Make<Text>(canvas->GetTransform(), "b", {540, 760}, {1000, 100});
    a->SetText("Score 10");
    b->SetText("Best 99");
    DrawList list;
    canvas->BuildDrawList(list);
    const TexturePtr page = fake->Glyphs().Page(0);
    EXPECT_FALSE(fake->Glyphs().Dirty());
    const int drawn = page->Version();
    EXPECT_EQ(drawn, 2) << "made once, then one upload for every glyph of both texts";

    // The digits 0 and 1 came with "Score 10" and the 9 with "Best 99", so none of these scores
    // needs a new glyph.
    for (const char* score : {"Score 11", "Score 19", "Score 01"}) {
        a->SetText(score);
        DrawList again;
        canvas->BuildDrawList(again);
    }
    EXPECT_EQ(page->Version(), drawn) << "no new glyphs, nothing to upload";
    a->SetText("Score 42");
    b->SetText("Best 42!");
    DrawList more;
    canvas->BuildDrawList(more);
    // '4', '2' and '!' are new and spread over two labels, but the canvas flushes after building
    // both, so the page's version rises by one.
    EXPECT_EQ(page->Version(), drawn + 1);
}

} // namespace
