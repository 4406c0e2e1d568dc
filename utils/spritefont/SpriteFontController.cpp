/*
 * Lays the decoded text onto world sprite renderers, asking GlyphIndex what each slot shows. The
 * base class's Update triggers this when something changed; a direct call redraws at once.
 */
#include "utils/spritefont/SpriteFontController.h"

#include "engine/core/GameObject.h"

namespace Vantor::VTUL::Utils {

int SpriteFontController::SortingOrder() const {
    if (FontRenderers.empty() || !FontRenderers.front()) return 0;
    return FontRenderers.front()->sortingOrder;
}

void SpriteFontController::SetSortingOrder(int order) {
    for (auto& slot : FontRenderers)
        if (slot) slot->sortingOrder = order;
}

void SpriteFontController::ExecuteTextAlignment() {
    const MapSpriteFont* font = CurrentFont();
    if (!font) return;
    const std::u32string text = detail::DecodeUtf8(_text);
    const int slots = SlotCount();
    const int length = static_cast<int>(text.size());
    for (int i = 0; i < slots; ++i) {
        engine::SpriteRenderer* slot = FontRenderers[static_cast<size_t>(i)].Get();
        // A missing renderer still counts as a slot, so its character is skipped and the others
        // keep their places.
        if (!slot) continue;
        const int index = detail::GlyphIndex(i, slots, length, _textAlignment, detail::SpriteFontPreferAlign::Default);
        slot->GetGameObject()->SetActive(index >= 0);
        // A character the font lacks gives a null sprite on an active object, which leaves a gap
        // in the text.
        slot->sprite = index >= 0 ? font->GetSprite(text[static_cast<size_t>(index)]) : nullptr;
    }
}

} // namespace Vantor::VTUL::Utils
