/*
 * Builds sprite tags as plain strings and writes them to a label. The Set methods replace the
 * label's text, the Add methods read it back and append, and each returns the label it was given,
 * so calls can be chained.
 */
#include "utils/extensions/RichTextExtensions.h"

#include <stdexcept>
#include "engine/ui/Text.h"

namespace TQUL::Extensions {

std::string RichTextExtensions::Format(const std::string& value) { return "<sprite name=\"" + value + "\">"; }

std::string RichTextExtensions::ValueFormatStr(int64_t value) {
    if (value < 0) throw std::out_of_range("ValueFormatStr: no sprite digits for the negative value " + std::to_string(value));
    // Least significant digit first, each prepended, so the tags read most significant first.
    std::string tags;
    // The body runs before the test, so 0 still yields a tag; 407 visits 7, 0, 4 and prepending
    // leaves 4, 0, 7.
    do {
        tags.insert(0, Format(value % 10));
        value /= 10;
    } while (value > 0);
    return tags;
}

engine::Text* RichTextExtensions::SetSpriteNumber(engine::Text* label, int64_t value) {
    // The tags are built before the label is touched, so a negative value throws and leaves the
    // old text.
    label->SetText(ValueFormatStr(value));
    return label;
}

engine::Text* RichTextExtensions::SetSpriteNumber(engine::Text* label, int64_t value,
                                                  std::span<const std::string> spriteNames) {
    SetSpriteNumber(label, value);
    return AddSpriteText(label, spriteNames);
}

engine::Text* RichTextExtensions::AddSpriteNumber(engine::Text* label, int64_t value) {
    label->SetText(label->GetText() + ValueFormatStr(value));
    return label;
}

engine::Text* RichTextExtensions::SetSpriteText(engine::Text* label, std::span<const std::string> spriteNames) {
    // Cleared because AddSpriteText appends; an empty span leaves the label blank.
    label->SetText("");
    return AddSpriteText(label, spriteNames);
}

engine::Text* RichTextExtensions::AddSpriteText(engine::Text* label, std::span<const std::string> spriteNames) {
    std::string text = label->GetText();
    for (const auto& name : spriteNames) text += Format(name);
    label->SetText(text);
    return label;
}

} // namespace TQUL::Extensions
