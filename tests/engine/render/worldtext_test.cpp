#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextBackend.h"
#include "engine/render/WorldText.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Each glyph 10 px wide, lines 20 px high; rasters are opaque white boxes of that size.
class BoxFont : public TextBackend {
public:
    std::vector<std::string> rasterised;
    glm::vec2 Measure(const std::string& s, const FontStyle& st) override {
        return {float(s.size()) * (st.bold ? 12.0f : 10.0f), LineHeight(st)};
    }
    float LineHeight(const FontStyle&) override { return 20.0f; }
    float Ascent(const FontStyle&) override { return 16.0f; }
    TexturePtr Rasterize(const std::string& s, const FontStyle& st) override {
        rasterised.push_back(s);
        if (s.empty()) return nullptr;
        glm::vec2 m = Measure(s, st);
        return Texture::Create(int(m.x), int(m.y));
    }
};

class WorldTextTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        cstest::EngineTest::SetUp();
        font = std::make_shared<BoxFont>();
        TextBackend::Set(font);
    }
    void TearDown() override {
        TextBackend::Set(nullptr);
        cstest::EngineTest::TearDown();
    }
    WorldText* Make(const std::string& text) {
        auto* t = GameObject::Create("Label")->AddComponent<WorldText>();
        t->SetText(text);
        return t;
    }
    std::shared_ptr<BoxFont> font;
};

TEST_F(WorldTextTest, DrawsTheTextThroughASpriteRendererAtTheLineHeight) {
    WorldText* t = Make("ABCD");
    t->SetLineHeight(0.5f);
    SpritePtr s = t->GetSprite();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture->Width(), 40);
    EXPECT_EQ(s->texture->Height(), 20);
    EXPECT_EQ(t->WorldSize(), glm::vec2(1.0f, 0.5f));
    auto* r = t->GetGameObject()->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sprite, s);
}

TEST_F(WorldTextTest, TextWiderThanItsLimitIsDrawnSmallerToFit) {
    struct Case {
        const char* text;
        glm::vec2 size;
    };
    // Line height 0.5: 10 px glyphs are 0.25 wide until the limit of 1.0 is reached.
    for (Case c : {Case{"AB", {0.5f, 0.5f}}, Case{"ABCD", {1.0f, 0.5f}}, Case{"ABCDEFGH", {1.0f, 0.25f}}}) {
        WorldText* t = Make(c.text);
        t->SetLineHeight(0.5f);
        t->SetMaxWidth(1.0f);
        glm::vec2 size = t->WorldSize();
        EXPECT_NEAR(size.x, c.size.x, 1e-5f) << c.text;
        EXPECT_NEAR(size.y, c.size.y, 1e-5f) << c.text;
    }
}

TEST_F(WorldTextTest, LinesStackAndCentreOnTheWidest) {
    WorldText* t = Make("AB\nABCDEF\n");
    SpritePtr s = t->GetSprite();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture->Width(), 60);
    EXPECT_EQ(s->texture->Height(), 60) << "three lines, the last one empty";
    // "AB" is 20 px wide in a 60 px box: columns 20..39 of the first band carry glyphs.
    EXPECT_EQ(s->texture->GetPixel(19, 5) & 0xFF, 0u);
    EXPECT_EQ(s->texture->GetPixel(20, 5) & 0xFF, 0xFFu);
    EXPECT_EQ(s->texture->GetPixel(39, 5) & 0xFF, 0xFFu);
    EXPECT_EQ(s->texture->GetPixel(40, 5) & 0xFF, 0u);
    EXPECT_EQ(s->texture->GetPixel(0, 25) & 0xFF, 0xFFu) << "the long line fills its band";
    EXPECT_EQ(s->texture->GetPixel(30, 45) & 0xFF, 0u) << "the empty line stays clear";
}

// Rasters with a different value in every byte, taller than the 20 px band, so each line
// reaches into the next band; where two lines meet the brighter byte wins.
class PatternFont : public BoxFont {
public:
    static uint8_t Byte(size_t line, int x, int y, int c) { return static_cast<uint8_t>((line * 53 + x * 7 + y * 13 + c * 31) % 251); }
    TexturePtr Rasterize(const std::string& s, const FontStyle& st) override {
        if (s.empty()) return nullptr;
        const int w = int(Measure(s, st).x), h = 26;
        const size_t line = s.size(); // the lines below differ in length
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) px[(static_cast<size_t>(y) * w + x) * 4 + c] = Byte(line, x, y, c);
        return Texture::Create(w, h, std::move(px));
    }
};

TEST_F(WorldTextTest, LinesKeepEveryByteAndOverlapsTakeTheBrighter) {
    auto pattern = std::make_shared<PatternFont>();
    TextBackend::Set(pattern);
    const std::vector<std::string> lines{"AB", "ABCDEF", "ABC"};
    WorldText* t = Make("AB\nABCDEF\nABC");
    SpritePtr s = t->GetSprite();
    ASSERT_NE(s, nullptr);
    const int width = 60, height = 60, band = 20;
    ASSERT_EQ(s->texture->Width(), width);
    ASSERT_EQ(s->texture->Height(), height);
    // The composite worked out pixel by pixel.
    std::vector<uint8_t> expected(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int w = int(lines[i].size()) * 10, x0 = (width - w) / 2, y0 = int(i) * band;
        for (int y = 0; y < 26 && y0 + y < height; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    uint8_t& e = expected[(static_cast<size_t>(y0 + y) * width + x0 + x) * 4 + c];
                    e = std::max(e, PatternFont::Byte(lines[i].size(), x, y, c));
                }
    }
    EXPECT_EQ(s->texture->Pixels(), expected);
}

TEST_F(WorldTextTest, ChangesRebuildOnceAndOnlyWhenSomethingChanged) {
    WorldText* t = Make("Hi");
    Step();
    SpritePtr first = t->GetSprite();
    font->rasterised.clear();
    t->SetText("Hi");
    t->SetBold(false);
    Step();
    EXPECT_TRUE(font->rasterised.empty()) << "nothing changed";
    EXPECT_EQ(t->GetSprite(), first);

    t->SetText("Hello");
    t->SetBold(true);
    Step();
    EXPECT_EQ(font->rasterised, std::vector<std::string>{"Hello"});
    EXPECT_EQ(t->GetSprite()->texture->Width(), 60);
    EXPECT_EQ(t->GetGameObject()->GetComponent<SpriteRenderer>()->sprite, t->GetSprite());
}

// Texts showing a run already drawn in the same style take the backend's raster again; a new
// style, a new run, a run pushed out of the backend's memory (by count or by size) is drawn anew.
TEST_F(WorldTextTest, RunsDrawnBeforeAreNotDrawnAgain) {
    // The runs with ink in them (a text's first build, before its text is set, draws nothing).
    auto drawn = [](const BoxFont& f) {
        std::vector<std::string> out;
        for (const auto& r : f.rasterised)
            if (!r.empty()) out.push_back(r);
        return out;
    };
    WorldText* a = Make("Pen");
    ASSERT_NE(a->GetSprite(), nullptr);
    font->rasterised.clear();
    WorldText* b = Make("Pen");
    ASSERT_NE(b->GetSprite(), nullptr);
    EXPECT_TRUE(drawn(*font).empty()) << "same run, same style";
    EXPECT_EQ(b->GetSprite()->texture->Pixels(), a->GetSprite()->texture->Pixels());
    EXPECT_NE(b->GetSprite(), a->GetSprite()) << "each text has a sprite of its own";
    b->SetBold(true);
    b->GetSprite();
    EXPECT_EQ(drawn(*font), std::vector<std::string>{"Pen"}) << "bold is another style";
    EXPECT_EQ(b->GetSprite()->texture->Width(), 36);

    font->rasterised.clear();
    WorldText* c = Make("Pen\nInk");
    c->GetSprite();
    EXPECT_EQ(drawn(*font), std::vector<std::string>{"Ink"}) << "per line";

    // Enough other runs push the first out of the backend's memory.
    for (size_t i = 0; i < TextBackend::kRecentRuns; ++i)
        TextBackend::Get()->RasterizeShared("run " + std::to_string(i), a->Style());
    font->rasterised.clear();
    Make("Pen")->GetSprite();
    EXPECT_EQ(drawn(*font), std::vector<std::string>{"Pen"});
    font->rasterised.clear();
    Make("run " + std::to_string(TextBackend::kRecentRuns - 1))->GetSprite();
    EXPECT_TRUE(drawn(*font).empty()) << "the latest are still remembered";

    // A run bigger than the whole memory is not kept.
    const std::string huge(TextBackend::kRecentBytes / (20 * 4 * 10) + 1, 'W');
    Make(huge)->GetSprite();
    Make(huge)->GetSprite();
    EXPECT_EQ(std::count(font->rasterised.begin(), font->rasterised.end(), huge), 2);
    font->rasterised.clear();
    Make("run " + std::to_string(TextBackend::kRecentRuns - 1))->GetSprite();
    EXPECT_EQ(drawn(*font), std::vector<std::string>{"run " + std::to_string(TextBackend::kRecentRuns - 1)})
        << "it pushed everything else out on its way";

    // A backend of its own remembers nothing of another's.
    auto other = std::make_shared<BoxFont>();
    TextBackend::Set(other);
    Make("Pen")->GetSprite();
    EXPECT_EQ(drawn(*other), std::vector<std::string>{"Pen"});
}

TEST_F(WorldTextTest, ColourTintsTheRendererAndEmptyTextDrawsNothing) {
    WorldText* t = Make("X");
    t->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    auto* r = t->GetGameObject()->GetComponent<SpriteRenderer>();
    EXPECT_EQ(r->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    t->SetText("");
    EXPECT_EQ(t->GetSprite(), nullptr);
    EXPECT_EQ(r->sprite, nullptr);
    EXPECT_EQ(t->WorldSize(), glm::vec2(0.0f));
}

TEST_F(WorldTextTest, WithoutARasterisingBackendNothingIsDrawn) {
    TextBackend::Set(nullptr);
    WorldText* t = Make("Answer");
    EXPECT_EQ(t->GetSprite(), nullptr);
}

} // namespace
