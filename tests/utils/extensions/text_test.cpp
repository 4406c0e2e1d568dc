/*
 * Checks the text helpers at two levels. The StringUtil tests pass plain strings or numbers in and
 * compare the returned text, while the rich text tests cover both the sprite tags that are
 * generated and the sprites a real label shows after parsing them. Label contents build up from
 * call to call within a test, so the order of the Set and Add calls matters there.
 */
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "utils/util/StringUtil.h"
#include "utils/extensions/RichTextExtensions.h"

using TQUL::Extensions::RichTextExtensions;
using Vantor::VTUL::Utils::StringUtil;

namespace {

TEST(StringUtilTest, LineBreakHelpers) {
    // Covers a carriage return and a line feed alone and paired in either order; each one is
    // removed without leaving a space.
    EXPECT_EQ(StringUtil::RemoveEndLine("a\r\nb\rc\nd\n\r"), "abcd");
    // Only real breaks go; the escaped form stays.
    EXPECT_EQ(StringUtil::RemoveEndLine("a\\nb"), "a\\nb");
    // The doubled backslash in the source is a literal backslash followed by n. SingleLine drops
    // that pair and leaves real breaks alone, the reverse of RemoveEndLine.
    EXPECT_EQ(StringUtil::SingleLine("one\\ntwo\\n"), "onetwo");
    EXPECT_EQ(StringUtil::SingleLine("keep\nreal"), "keep\nreal");
    EXPECT_EQ(StringUtil::MultipleLine("one\\ntwo"), "one\ntwo");
    // The input is two backslashes and an n. The second backslash joins the n to form the break,
    // and the first one stays.
    EXPECT_EQ(StringUtil::MultipleLine("\\\\n"), "\\\n");
}

struct CurrencyCase {
    const char* name;
    int64_t currency;
    // Counts digits alone; the sign and the group separators do not use it up.
    int maxDigits;
    const char* expected;
};
// Supplies the name GoogleTest gives each case, so the names must be unique and free of spaces and
// punctuation.
void PrintTo(const CurrencyCase& c, std::ostream* os) { *os << c.name; }

class FormatCurrencyTest : public ::testing::TestWithParam<CurrencyCase> {};

TEST_P(FormatCurrencyTest, GroupsThousandsOrCapsAtAllNines) {
    EXPECT_EQ(StringUtil::FormatCurrency(GetParam().currency, GetParam().maxDigits), GetParam().expected);
}

// A value with too many digits becomes as many nines as are allowed: 1000 with three digits gives
// 999, and -12345 keeps its sign as -999. With no digits allowed the result is 0. The last two
// cases probe the integer limits: nineteen nines do not fit in an int64_t, and the smallest value
// has no positive counterpart in that type.
INSTANTIATE_TEST_SUITE_P(
    Amounts, FormatCurrencyTest,
    ::testing::Values(CurrencyCase{"Zero", 0, 3, "0"}, CurrencyCase{"ThreeDigits", 999, 3, "999"},
                      CurrencyCase{"OneDigitTooMany", 1000, 3, "999"},
                      CurrencyCase{"CappedAndGrouped", 1234567, 6, "999,999"},
                      CurrencyCase{"Grouped", 1234567, 7, "1,234,567"}, CurrencyCase{"Negative", -1234, 6, "-1,234"},
                      CurrencyCase{"NegativeCapped", -12345, 3, "-999"}, CurrencyCase{"NoDigitsAllowed", 5, 0, "0"},
                      CurrencyCase{"Largest", std::numeric_limits<int64_t>::max(), 19, "9,223,372,036,854,775,807"},
                      CurrencyCase{"Smallest", std::numeric_limits<int64_t>::min(), 18,
                                   "-999,999,999,999,999,999"}),
    ::testing::PrintToStringParamName());

TEST(StringUtilTest, SubstringAtLengthCutsConsecutivePieces) {
    using V = std::vector<std::string>;
    // The last piece takes what is left, so it may be shorter; an exact multiple of the length
    // leaves no empty piece at the end.
    EXPECT_EQ(StringUtil::SubstringAtLength("abcdefg", 3), (V{"abc", "def", "g"}));
    EXPECT_EQ(StringUtil::SubstringAtLength("abcdef", 3), (V{"abc", "def"}));
    EXPECT_EQ(StringUtil::SubstringAtLength("ab", 5), (V{"ab"}));
    EXPECT_TRUE(StringUtil::SubstringAtLength("", 3).empty());
    // Characters, not bytes: a Japanese text is never cut inside a character.
    EXPECT_EQ(StringUtil::SubstringAtLength("もじれつ", 3), (V{"もじれ", "つ"}));
    // Pieces of length zero would never use up the text, so that length is refused.
    EXPECT_THROW(StringUtil::SubstringAtLength("abc", 0), std::invalid_argument);
}

TEST(RichTextExtensionsTest, DigitsBecomeSpriteTagsMostSignificantFirst) {
    EXPECT_EQ(RichTextExtensions::Format("coin"), "<sprite name=\"coin\">");
    // Zero still has one digit to show. Code that peels off digits until nothing is left must
    // handle it separately.
    EXPECT_EQ(RichTextExtensions::ValueFormatStr(0), "<sprite name=\"0\">");
    EXPECT_EQ(RichTextExtensions::ValueFormatStr(10), "<sprite name=\"1\"><sprite name=\"0\">");
    // Zeros inside and at the end of a number keep their own tags.
    EXPECT_EQ(RichTextExtensions::ValueFormatStr(305), "<sprite name=\"3\"><sprite name=\"0\"><sprite name=\"5\">");
    EXPECT_EQ(RichTextExtensions::ValueFormatStr(1000), "<sprite name=\"1\"><sprite name=\"0\"><sprite name=\"0\"><sprite name=\"0\">");
    EXPECT_THROW(RichTextExtensions::ValueFormatStr(-4), std::out_of_range);
}

class RichTextLabelTest : public cstest::EngineTest {
protected:
    engine::Text* label = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        label = engine::GameObject::CreateWith<engine::RectTransform>("label")->AddComponent<engine::Text>();
    }
    // The sprite names the label's text shows, in order.
    std::vector<std::string> Sprites() const {
        // Reads the label back through the rich text parser, so the tests see the sprites that
        // result rather than the spelling of the tags. Spans of other kinds are skipped.
        std::vector<std::string> names;
        for (const auto& span : engine::RichText::Parse(label->GetText(), label->Style()))
            if (span.kind == engine::TextSpan::Kind::Sprite) names.push_back(span.spriteName);
        return names;
    }
};

TEST_F(RichTextLabelTest, SetAndAddBuildTheLabelsSprites) {
    using V = std::vector<std::string>;
    const std::vector<std::string> suffix{"x", "coin"};
    label->SetText("old");
    // The label is returned, which lets calls be chained.
    EXPECT_EQ(RichTextExtensions::SetSpriteNumber(label, 42), label);
    EXPECT_EQ(Sprites(), (V{"4", "2"}));
    // Add appends to the existing tags, while the Set call that follows replaces them, so 4, 2 and
    // 7 are gone afterwards. The suffix names come after the digits.
    RichTextExtensions::AddSpriteNumber(label, 7);
    EXPECT_EQ(Sprites(), (V{"4", "2", "7"}));
    RichTextExtensions::SetSpriteNumber(label, 3, suffix);
    EXPECT_EQ(Sprites(), (V{"3", "x", "coin"}));
    RichTextExtensions::SetSpriteText(label, suffix);
    EXPECT_EQ(label->GetText(), "<sprite name=\"x\"><sprite name=\"coin\">");
    RichTextExtensions::AddSpriteText(label, std::vector<std::string>{"0"});
    EXPECT_EQ(Sprites(), (V{"x", "coin", "0"}));
    // An empty list clears the label.
    RichTextExtensions::SetSpriteText(label, {});
    EXPECT_EQ(label->GetText(), "");
}

} // namespace
