/*
 * Keeps the text, alignment and font choice, and turns any number of changes into one layout in
 * the next Update. The chosen font is held twice: the copy in _activeFont supplies the name and
 * decides whether to draw, while CurrentFont looks the entry up in FontTable by index for the
 * layout itself.
 */
#include "utils/spritefont/SpriteFontControllerBase.h"

namespace Vantor::VTUL::Utils {

void SpriteFontControllerBase::SetText(std::string text) {
    _text = std::move(text);
    _isUpdate = true;
}

void SpriteFontControllerBase::SetTextAlign(Align align) {
    _textAlignment = align;
    _isUpdate = true;
}

void SpriteFontControllerBase::SetFontIndex(int index) {
    if (index < 0 || index >= static_cast<int>(FontTable.size())) index = 0;
    _activeFontIndex = index;
    // An empty table has no entry 0 to select: the controller then draws nothing.
    if (FontTable.empty()) _activeFont.reset();
    else _activeFont = FontTable[static_cast<size_t>(index)];
    _isUpdate = true;
}

std::string SpriteFontControllerBase::FontName() const { return _activeFont ? _activeFont->Name : std::string(); }

void SpriteFontControllerBase::SetFontName(const std::string& name) {
    for (size_t i = 0; i < FontTable.size(); ++i)
        if (FontTable[i].Name == name) {
            SetFontIndex(static_cast<int>(i));
            return;
        }
}

void SpriteFontControllerBase::Awake() {
    if (!FontTable.empty()) {
        _activeFontIndex = 0;
        _activeFont = FontTable.front();
    }
    if (!_text.empty()) _isUpdate = true;
}

void SpriteFontControllerBase::OnEnable() { _isUpdate = true; }

void SpriteFontControllerBase::Update() {
    if (!_isUpdate) return;
    // Cleared before the layout, so a change made during it is kept for the next frame. It is also
    // cleared when there is no font or slot to draw with, so slots added later wait for another
    // change or enabling.
    _isUpdate = false;
    if (_activeFont && SlotCount() > 0) ExecuteTextAlignment();
}

const SpriteFontControllerBase::MapSpriteFont* SpriteFontControllerBase::CurrentFont() const {
    // FontTable is public and may have shrunk since the index was chosen. The pointer returned is
    // into the table, so it must not be held across changes to it.
    if (_activeFontIndex < 0 || _activeFontIndex >= static_cast<int>(FontTable.size())) return nullptr;
    return &FontTable[static_cast<size_t>(_activeFontIndex)];
}

} // namespace Vantor::VTUL::Utils
