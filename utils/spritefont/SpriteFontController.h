#pragma once
#include <vector>
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "utils/spritefont/SpriteFontControllerBase.h"

namespace Vantor::VTUL::Utils {

// Draws a short text with one picture per character on a row of world sprites (the slots, in
// order). A slot without a character is hidden (its object deactivated, its sprite cleared);
// characters beyond the row are not drawn: with First alignment the tail is cut, with Last the
// head.
class SpriteFontController : public SpriteFontControllerBase {
public:
    std::vector<engine::Ref<engine::SpriteRenderer>> FontRenderers;

    // Drawing order of the first slot (0 without slots); setting it sets every slot's.
    int SortingOrder() const;
    void SetSortingOrder(int order);

    void ExecuteTextAlignment() override;

protected:
    int SlotCount() const override { return static_cast<int>(FontRenderers.size()); }
};

} // namespace Vantor::VTUL::Utils
