/*
 * Lays the decoded text onto UI images, one character per slot, switching each slot's object and
 * setting its picture. Display options are read during the layout itself.
 */
#include "utils/spritefont/UiSpriteFontController.h"

namespace Vantor::VTUL::Utils {

void UiSpriteFontController::ExecuteTextAlignment() {
    const MapSpriteFont* font = CurrentFont();
    if (!font) return;
    const std::u32string text = detail::DecodeUtf8(_text);
    const int slots = SlotCount();
    const int length = static_cast<int>(text.size());
    for (int i = 0; i < slots; ++i) {
        engine::Image* image = FontRenderers[static_cast<size_t>(i)].Get();
        // Without an image the slot's base object is not switched either.
        if (!image) continue;
        const int index = detail::GlyphIndex(i, slots, length, _textAlignment, _preferTextAlign);
        const bool shown = index >= 0;
        engine::GameObject* toggled = image->GetGameObject();
        // BaseObjects may be shorter than the row or have empty entries, hence both checks.
        if (_useBaseObjects && static_cast<size_t>(i) < BaseObjects.size() && BaseObjects[static_cast<size_t>(i)])
            toggled = BaseObjects[static_cast<size_t>(i)].Get();
        toggled->SetActive(shown);
        image->SetSprite(shown ? font->GetSprite(text[static_cast<size_t>(index)]) : nullptr);
        // Has to follow SetSprite, since the size comes from the new picture; with no picture the
        // image keeps its earlier size.
        if (_isSetNativeSizeOnApplyText && image->GetSprite()) image->SetNativeSize();
    }
}

} // namespace Vantor::VTUL::Utils
