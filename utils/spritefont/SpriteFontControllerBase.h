#pragma once
#include <optional>
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "utils/spritefont/MapSpriteFont.h"

namespace Vantor::VTUL::Utils {

// What the sprite-font controllers share: the font table, the text and its alignment, and lazy
// redrawing. Setting the text, alignment or font only marks the controller dirty; the glyphs
// are laid out once, in the next Update.
class SpriteFontControllerBase : public engine::Behaviour {
public:
    using MapSpriteFont = detail::MapSpriteFont;
    // First: the text starts at the first slot. Last: it ends at the last slot.
    using Align = detail::SpriteFontAlign;

    std::vector<MapSpriteFont> FontTable;

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    Align TextAlign() const { return _textAlignment; }
    void SetTextAlign(Align align);
    int FontIndex() const { return _activeFontIndex; }
    // An index outside the table selects entry 0.
    void SetFontIndex(int index);
    // Name of the active entry ("" when the table is empty).
    std::string FontName() const;
    // Selects the first entry with exactly this name; an unknown name changes nothing.
    void SetFontName(const std::string& name);

    // Lays the text out at once.
    virtual void ExecuteTextAlignment() = 0;

    // Selects the first table entry, so a font chosen before creation gives way to entry 0:
    // pick another after the object is built.
    void Awake() override;
    // Re-enabling redraws (a disabled controller may have missed changes to its slots).
    void OnEnable() override;
    void Update() override;

protected:
    virtual int SlotCount() const = 0;
    // FontTable[_activeFontIndex], or null when the table no longer has that entry.
    const MapSpriteFont* CurrentFont() const;

    Align _textAlignment = Align::First;
    std::optional<MapSpriteFont> _activeFont;
    std::string _text;
    int _activeFontIndex = 0;
    bool _isUpdate = true;
};

} // namespace Vantor::VTUL::Utils
