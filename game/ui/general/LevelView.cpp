/*
 * Joins the prefix and the level's digits, keeps the result for LastText and shows it if a label
 * exists.
 */
#include "game/ui/general/LevelView.h"

#include "engine/ui/Text.h"

namespace UITemplate::Scripts::General {

void LevelView::SetParts(const Parts& parts) {
    _levelText = parts.levelText;
    _prefix = parts.prefix;
}

void LevelView::Output(int level) {
    _lastText = _prefix + std::to_string(level);
    if (auto* t = _levelText.Get()) t->SetText(_lastText);
}

} // namespace UITemplate::Scripts::General
