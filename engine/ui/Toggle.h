#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

// An on/off switch: a click flips it and onValueChanged reports the new value. Its graphic
// (the check mark) is shown only while on (it fades, or changes at once when toggleTransition
// is None). In a group, turning one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None, Fade };

    UiEvent<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    Graphic* GetGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* g);
    ToggleGroup* Group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* g);
    ToggleTransition GetToggleTransition() const { return _toggleTransition; }
    void SetToggleTransition(ToggleTransition t) { _toggleTransition = t; }

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic(bool instant);

    bool _isOn = true;
    Ref<Graphic> _graphic;
    Ref<ToggleGroup> _group;
    ToggleTransition _toggleTransition = ToggleTransition::Fade;
};

} // namespace engine
