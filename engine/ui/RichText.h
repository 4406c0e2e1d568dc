#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/render/Sprite.h"
#include "engine/render/TextBackend.h"

namespace engine {

// One piece of parsed rich text: a run of characters in one style, or an inline sprite.
struct TextSpan {
    enum class Kind { Text, Sprite };
    Kind kind = Kind::Text;
    std::string text; // UTF-8; may hold line breaks
    FontStyle style;
    bool hasColor = false; // a <color> tag applies; otherwise the widget's colour
    glm::vec4 color{1.0f};
    // Sprites: the name of <sprite name="..."> or the index of <sprite=N> (-1 when named).
    std::string spriteName;
    int spriteIndex = -1;
    SpritePtr sprite; // filled in by Text from its registry or resolver
};

// The rich-text markup of Text:
//   <b>...</b>                  bold
//   <color=#RRGGBB>, <color=#RRGGBBAA>, <color=red|white|black|yellow|green|blue|...> ... </color>
//   <size=N>...</size>          font size in canvas units
//   <sprite name="x">, <sprite name=x>, <sprite=N>   an inline sprite
// Tags nest; an unclosed tag lasts to the end. Anything else in angle brackets (unknown tags,
// malformed values, a closing tag with nothing open) is shown literally.
class RichText {
public:
    // Spans in order; consecutive characters of one style share a span.
    static std::vector<TextSpan> Parse(const std::string& text, const FontStyle& base);
    // The same text as one plain span (rich text off).
    static std::vector<TextSpan> Plain(const std::string& text, const FontStyle& base);
    // "#RRGGBB", "#RRGGBBAA" or a colour name; false when it is neither.
    static bool ParseColor(const std::string& value, glm::vec4& out);
};

} // namespace engine
