#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A Selectable that fires onClick when a press is released over it (the same button that took
// the press), while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    // Fires onClick as a click would (when active and interactable).
    void Press();
};

} // namespace engine
