#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "engine/render/Sprite.h"

namespace Vantor::VTUL::Utils::detail {

// A font for the sprite-font controllers: picture i draws the i-th character of FontKeys.
// Characters are Unicode code points; FontKeys and texts are UTF-8.
struct MapSpriteFont {
    std::string Name;
    std::string FontKeys;
    std::vector<engine::SpritePtr> FontSprites;

    // Null when c is not one of FontKeys or its picture is missing.
    engine::SpritePtr GetSprite(char32_t c) const;
};

// Code points of a UTF-8 text; each malformed byte reads as U+FFFD, so no byte is skipped and
// no character count goes wrong.
std::u32string DecodeUtf8(std::string_view text);

enum class SpriteFontAlign { First = 0, Last = 1 };
enum class SpriteFontPreferAlign { Default = -1, First = 0, Last = 1 };

// Which character slot `slot` of a row of `slots` draws for a text of `length` characters, or
// -1 when the slot is hidden. `prefer` picks the part of an overlong text to show: it only
// differs from Default when it names the end opposite the alignment.
int GlyphIndex(int slot, int slots, int length, SpriteFontAlign align, SpriteFontPreferAlign prefer);

} // namespace Vantor::VTUL::Utils::detail
