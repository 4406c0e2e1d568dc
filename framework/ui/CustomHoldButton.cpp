/*
 * Redraws the button on each state transition in either the hold or the normal look, chosen by the
 * hold flag alone. Both looks are computed from values cached once at initialisation, not from the
 * current ones, so applying them repeatedly does not drift.
 */
#include "framework/ui/CustomHoldButton.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void CustomHoldButton::SetInHold(bool inHold) {
    _inHold = inHold;
    EvaluateAndTransition(true, true);
}

void CustomHoldButton::Awake() {
    engine::Button::Awake();
    InitOnce();
}

void CustomHoldButton::InitOnce() {
    if (_inited) return;
    // Set first: the transition change below re-enters DoStateTransition.
    _inited = true;
    if (engine::Image* image = GetImage()) {
        if (!normalSprite) normalSprite = image->GetSprite();
        if (engine::RectTransform* rt = image->GetRectTransform()) {
            onStartedNormalSizeDelta = rt->SizeDelta();
            // Pivot to the right-bottom corner, the anchored position moved by as much, so the
            // image stays where it was and shrinks towards that corner in the hold look.
            const glm::vec2 corner{1.0f, 0.0f};
            // For a 100x40 image with a centred pivot, the shift is (0.5, -0.5) * (100, 40) = (50,
            // -20).
            onStartedAnchorPos = rt->AnchoredPosition() + (corner - rt->Pivot()) * rt->Size();
            rt->SetPivot(corner);
            rt->SetAnchoredPosition(onStartedAnchorPos);
        }
    }
    cachedOnStartColors.clear();
    // An absent graphic still adds a white entry, so indexes stay aligned with targetlinkGraphics.
    for (const auto& g : targetlinkGraphics) cachedOnStartColors.push_back(g ? g->Color() : glm::vec4(1.0f));
    // Comes last because the transition it triggers reads the caches filled above.
    SetTransition(Transition::SpriteSwap);
}

void CustomHoldButton::DoStateTransition(engine::SelectionState, bool) {
    // A transition can arrive before Awake has initialised; the cached size would still be zero
    // then.
    if (!_inited) InitOnce();
    if (_inHold)
        AssignHoldTransition();
    else
        AssignNormalTransition();
}

void CustomHoldButton::AssignHoldTransition() {
    if (engine::Image* image = GetImage()) {
        // Needs both sprites, since without a normal one the swap could not be undone.
        if (holdSprite && normalSprite) image->SetSprite(holdSprite);
        image->SetColor(linkedColor);
        if (engine::RectTransform* rt = image->GetRectTransform()) {
            rt->SetSizeDelta(onStartedNormalSizeDelta - holdDeltaSize);
            glm::vec2 pos = onStartedAnchorPos + holdOffsetPos;
            // With the default offsets, pressing adds (2, -2) to (-2, 2), which puts the corner
            // back at its normal position.
            if (CurrentSelectionState() == engine::SelectionState::Pressed) pos += pressedOffsetPos;
            rt->SetAnchoredPosition(pos);
        }
    }
    for (const auto& g : targetlinkGraphics)
        if (engine::Graphic* graphic = g.Get()) graphic->SetColor(baseColor);
}

void CustomHoldButton::AssignNormalTransition() {
    if (engine::Image* image = GetImage()) {
        if (holdSprite && normalSprite) image->SetSprite(normalSprite);
        image->SetColor(baseColor);
        if (engine::RectTransform* rt = image->GetRectTransform()) {
            rt->SetSizeDelta(onStartedNormalSizeDelta);
            rt->SetAnchoredPosition(onStartedAnchorPos);
        }
    }
    // A graphic added after initialisation has no cached colour and keeps its own.
    for (size_t i = 0; i < targetlinkGraphics.size() && i < cachedOnStartColors.size(); ++i)
        if (engine::Graphic* graphic = targetlinkGraphics[i].Get()) graphic->SetColor(cachedOnStartColors[i]);
}
