#include <gtest/gtest.h>
#include "platform/sdl/SdlTextBackend.h"

using engine::FontStyle;

namespace {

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
    EXPECT_GE(text->Measure("Hello", bold).x, hello);
    EXPECT_GT(text->Measure("Hello", FontStyle{"default", 72, false}).x, hello * 1.8f) << "twice the size";
    EXPECT_EQ(text->Measure("", regular).x, 0.0f);
    EXPECT_GT(text->LineHeight(regular), 0.0f);
    EXPECT_GT(text->Ascent(regular), 0.0f);
    EXPECT_LT(text->Ascent(regular), text->LineHeight(regular));
}

TEST_F(TextTest, JapaneseTextMeasuresWithTheCjkFont) {
    FontStyle cjk{"cjk", 40, false};
    float w = text->Measure("テスト", cjk).x;
    EXPECT_GT(w, 0.0f);
    // With the Japanese font each of the three glyphs is about one em wide.
    if (text->FontFile(cjk).find("NotoSansCJK") != std::string::npos) {
        EXPECT_GT(w, 2.5f * 40.0f);
    }
}

TEST_F(TextTest, RasterisesWhiteGlyphsOnTransparent) {
    FontStyle style{"default", 32, false};
    auto tex = text->Rasterize("Hello", style);
    ASSERT_TRUE(tex);
    EXPECT_NEAR(float(tex->Width()), text->Measure("Hello", style).x, 1.0f);
    EXPECT_GT(tex->Height(), 0);
    int opaque = 0, clear = 0;
    bool allWhite = true;
    const auto& px = tex->Pixels();
    for (size_t i = 0; i < px.size(); i += 4) {
        if (px[i + 3] > 200) ++opaque;
        if (px[i + 3] == 0) ++clear;
        if (px[i + 3] > 0 && (px[i] != 255 || px[i + 1] != 255 || px[i + 2] != 255)) allWhite = false;
    }
    EXPECT_GT(opaque, 20);
    EXPECT_GT(clear, opaque);
    EXPECT_TRUE(allWhite);
    EXPECT_EQ(text->Rasterize("", style), nullptr);
}

TEST_F(TextTest, UnknownFontFallsBackToTheDefault) {
    FontStyle odd{"NoSuchFont.ttf", 30, false};
    EXPECT_EQ(text->FontFile(odd), text->FontFile(FontStyle{"default", 30, false}));
    EXPECT_GT(text->Measure("abc", odd).x, 0.0f);
}

} // namespace
