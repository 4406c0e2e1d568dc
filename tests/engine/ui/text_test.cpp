#include "UiTestSupport.h"

using namespace engine;

namespace {

class TextTest : public uitest::UiTest {
protected:
    Text* MakeText(const std::string& s, glm::vec2 size = {1000, 400}, float fontSize = 20.0f) {
        Canvas* canvas = MakeCanvas();
        Text* t = Make<Text>(canvas->GetTransform(), "label", {540, 960}, size);
        t->SetFontSize(fontSize);
        t->SetText(s);
        return t;
    }
};

std::string Describe(const std::vector<TextSpan>& spans) {
    std::string out;
    for (auto& s : spans) {
        if (!out.empty()) out += " | ";
        if (s.kind == TextSpan::Kind::Sprite) {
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
    FontStyle base;
    base.size = 20.0f;
    struct Case {
        const char* in;
        const char* spans;
    };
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
    EXPECT_EQ(asked, (std::vector<std::string>{"late", "missing"}));
    // A sprite is one font size tall, as wide as its aspect says.
    ASSERT_EQ(t->Lines().size(), 1u);
    EXPECT_NEAR(t->PreferredWidth(), 20 * 2 + 20 + 20, 1e-3f);

    // Registering later re-resolves.
    Text::RegisterSpriteAsset("missing", coin);
    EXPECT_EQ(t->Spans()[3].sprite, coin);
    // Sprites are drawn with their own textures.
    UiMesh mesh;
    t->BuildMesh(mesh);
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
    EXPECT_GE(t->PreferredWidth(), regular);
    t->SetText("ab\nabcdef\n");
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 60.0f) << "the longest line";
    EXPECT_FLOAT_EQ(t->PreferredHeight(), 3 * 24.0f) << "a trailing break starts a line";
    t->SetText("");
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
            EXPECT_LE(line.width, c.width + 0.01f);
        }
        EXPECT_EQ(got, c.lines);
        EXPECT_FLOAT_EQ(t->PreferredHeight(), 24.0f * float(c.lines.size()));
        t->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
        EXPECT_LE(t->Lines().size(), c.lines.size());
        Object::Destroy(t->GetGameObject());
    }
}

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
    Screen::SetSize(540, 960); // half-size pixels
    Text* t = MakeText("abcd", {1000, 400}, 40.0f);
    UiMesh mesh;
    t->BuildMesh(mesh);
    ASSERT_EQ(mesh.parts.size(), 1u);
    // Rasterised at 20 px: 40 pixels wide, drawn 80 canvas units wide.
    EXPECT_EQ(mesh.parts[0].texture->Width(), 40);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (auto& v : mesh.parts[0].vertices) {
        lo = glm::min(lo, v.pos);
        hi = glm::max(hi, v.pos);
    }
    EXPECT_NEAR(hi.x - lo.x, 80.0f, 1e-3f);
}

struct AlignCase {
    TextAnchor anchor;
    float left, top; // of the run's quad in the 200 x 100 rect centred on its pivot
};

TEST_F(TextTest, AlignmentPlacesTheBlock) {
    auto fake = std::make_shared<uitest::FakeTextBackend>();
    TextBackend::Set(fake);
    // "abcd": 40 wide; line height 30, ascent 20, texture 40 x 30.
    const AlignCase cases[] = {
        {TextAnchor::UpperLeft, -100, 50},   {TextAnchor::UpperCenter, -20, 50}, {TextAnchor::UpperRight, 60, 50},
        {TextAnchor::MiddleLeft, -100, 15},  {TextAnchor::MiddleCenter, -20, 15}, {TextAnchor::LowerRight, 60, -20},
    };
    Text* t = MakeText("abcd", {200, 100});
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        t->SetAlignment(c.anchor);
        UiMesh mesh;
        t->BuildMesh(mesh);
        ASSERT_EQ(mesh.parts.size(), 1u);
        EXPECT_NEAR(mesh.parts[0].vertices[1].pos.x, c.left, 1e-3f);
        EXPECT_NEAR(mesh.parts[0].vertices[1].pos.y, c.top, 1e-3f);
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
    t->BuildMesh(mesh);
    EXPECT_EQ(mesh.parts.size(), 3u);
}

} // namespace
