#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// Tint multipliers of the ColorTint transition. Selected equals Normal by default: on a touch
// screen the last button tapped stays selected, and it should not look different.
struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 selectedColor{1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f; // seconds of unscaled time
};

// Sprites of the SpriteSwap transition (null: the image's own sprite).
struct SpriteState {
    SpritePtr highlightedSprite;
    SpritePtr pressedSprite;
    SpritePtr selectedSprite;
    SpritePtr disabledSprite;
};

// Base of interactive widgets: tracks the pointer and shows the state (Normal, Highlighted while
// a pointer is over it, Pressed while pressed and over it, Selected after a press, Disabled when
// not interactable) through a transition on the target graphic. Subclasses that want their own
// look override DoStateTransition.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Interactable, and no enclosing CanvasGroup forbids it.
    bool IsInteractable() const;

    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition t);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& c);
    const SpriteState& Sprites() const { return _sprites; }
    void SetSprites(const SpriteState& s);

    // The graphic the transition acts on: the one set, else the first graphic on this object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    // The target graphic when it is an Image.
    Image* GetImage() const;

    SelectionState CurrentSelectionState() const;
    bool IsPressed() const { return _pointerDown && _pointerInside && IsActiveAndEnabled(); }
    bool IsHighlighted() const { return _pointerInside && IsActiveAndEnabled(); }
    void Select();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

    void OnEnable() override;
    void OnDisable() override;

    // An enclosing CanvasGroup changed; re-evaluates the look.
    void OnCanvasGroupChanged();

protected:
    // Shows `state`; `instant` skips fades. The default applies the configured transition.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Re-evaluates the state and transitions when it changed (or always, with force).
    void EvaluateAndTransition(bool instant, bool force = false);

private:
    void ClearLook();

    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    SpriteState _sprites;
    Ref<Graphic> _targetGraphic;
    bool _pointerDown = false;
    bool _pointerInside = false;
    bool _selected = false;
    bool _hasShown = false;
    SelectionState _shown = SelectionState::Normal;
};

} // namespace engine
