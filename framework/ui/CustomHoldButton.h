#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

namespace engine { class Graphic; }

// A button with a "hold" look that the owning screen switches on (InHold): the image shrinks by
// holdDeltaSize towards its right-bottom corner, shifts by holdOffsetPos (and back by
// pressedOffsetPos while pressed), takes linkedColor, and the linked graphics take baseColor.
// In the normal look everything returns to how it was at initialisation.
//
// The looks replace the button's own state transition entirely, whatever the state. Set the
// fields before the object is first activated: initialisation reads the image as it is then.
class CustomHoldButton : public engine::Button {
public:
    engine::SpritePtr holdSprite;
    engine::SpritePtr normalSprite; // the image's sprite at initialisation, unless set
    glm::vec2 holdDeltaSize{8.0f, 8.0f};
    glm::vec2 holdOffsetPos{-2.0f, 2.0f};
    glm::vec2 pressedOffsetPos{2.0f, -2.0f};
    glm::vec4 baseColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 linkedColor{0.0f, 1.0f, 1.0f, 1.0f};
    std::vector<engine::Ref<engine::Graphic>> targetlinkGraphics;
    std::vector<glm::vec4> cachedOnStartColors;
    bool canScrollDrag = true;
    glm::vec2 onStartedAnchorPos{0.0f};
    glm::vec2 onStartedNormalSizeDelta{0.0f};

    bool InHold() const { return _inHold; }
    // Shows the new look at once (also while the button is pressed).
    void SetInHold(bool inHold);

    // Runs once (later calls do nothing): caches the image's sprite, size and the linked
    // graphics' colours, moves the image's pivot to its right-bottom corner without moving it,
    // and makes the button's transition a sprite swap.
    void InitOnce();
    void AssignHoldTransition();
    void AssignNormalTransition();

    // After the base set-up, initialises.
    void Awake() override;

protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;

private:
    bool _inHold = false;
    bool _inited = false;
};
