/*
 * Answers the three questions of a text layout: which code points a string holds, which of them a
 * slot shows, and which picture draws it. A controller decodes its text once, asks GlyphIndex for
 * each slot and hands the character found to GetSprite. Indices count code points, not bytes, so a
 * multi-byte character takes one slot and one picture.
 */
#include "utils/spritefont/MapSpriteFont.h"

#include <algorithm>

namespace Vantor::VTUL::Utils::detail {

engine::SpritePtr MapSpriteFont::GetSprite(char32_t c) const {
    // Decoded on every lookup: fonts hold a dozen keys and texts a handful of characters.
    const std::u32string keys = DecodeUtf8(FontKeys);
    // When a key occurs twice, the first occurrence decides the picture.
    const size_t at = keys.find(c);
    if (at == std::u32string::npos || at >= FontSprites.size()) return nullptr;
    return FontSprites[at];
}

std::u32string DecodeUtf8(std::string_view text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b0 < 0x80) {
            out += b0;
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            // The lead byte gives the number of following bytes, the top bits of the value, and
            // the smallest value that needs this length. E3 81 82 starts with 3 and two bytes to
            // come, grows to 0xC1 and then to 0x3042.
            extra = 1, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, min = 0x10000;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up, ends here.
            out += kReplacement;
            ++i;
            continue;
        }
        if (i + static_cast<size_t>(extra) >= text.size()) { // cut short at the end
            out += kReplacement;
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // Only the lead byte is given up, so a good character right behind it survives: C3 41
            // reads as U+FFFD and then A.
            out += kReplacement;
            ++i;
            continue;
        }
        out += cp;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

int GlyphIndex(int slot, int slots, int length, SpriteFontAlign align, SpriteFontPreferAlign prefer) {
    if (align == SpriteFontAlign::First) {
        // Only an overlong text is shifted. For 7 characters on 5 slots with Last preferred the
        // shift is 2, and slots 0 to 4 show characters 2 to 6.
        const int shift = prefer == SpriteFontPreferAlign::Last ? std::max(length - slots, 0) : 0;
        const int index = slot + shift;
        return index < length ? index : -1;
    }
    // Slots are counted from the right end: 3 characters on 5 slots hide slots 0 and 1, and slots
    // 2 to 4 show characters 0 to 2.
    const int fromEnd = slots - 1 - slot;
    if (fromEnd >= length) return -1;
    // Zero or negative, moving an overlong text back to its head: for 7 characters on 5 slots it
    // is -2, so the last slot shows 6 - 2 = 4 and the first shows character 0.
    const int shift = prefer == SpriteFontPreferAlign::First ? std::min(slots - length, 0) : 0;
    return length - 1 - fromEnd + shift;
}

} // namespace Vantor::VTUL::Utils::detail
