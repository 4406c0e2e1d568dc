#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace engine {
class Text;
}

namespace TQUL::Extensions {

// Numbers and names drawn as inline sprites of a rich-text label: the digit d is the sprite
// named "d" (<sprite name="d">).
class RichTextExtensions {
public:
    // <sprite name="value">
    static std::string Format(const std::string& value);
    static std::string Format(int64_t value) { return Format(std::to_string(value)); }
    // One sprite tag per decimal digit, most significant first (0 gives one tag). Negative
    // values have no sprite digits: std::out_of_range.
    static std::string ValueFormatStr(int64_t value);

    // The label's text becomes the value's digit tags (then the named sprites, when given).
    static engine::Text* SetSpriteNumber(engine::Text* label, int64_t value);
    static engine::Text* SetSpriteNumber(engine::Text* label, int64_t value, std::span<const std::string> spriteNames);
    static engine::Text* AddSpriteNumber(engine::Text* label, int64_t value);
    // The label's text becomes one tag per name, in order.
    static engine::Text* SetSpriteText(engine::Text* label, std::span<const std::string> spriteNames);
    static engine::Text* AddSpriteText(engine::Text* label, std::span<const std::string> spriteNames);
};

} // namespace TQUL::Extensions
