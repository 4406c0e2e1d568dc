/*
 * Each click writes one of two texts into the listed labels, chosen by a single state shared by
 * them all, then flips that state for the next click.
 */
#include "framework/ui/ReplaceTextButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void ReplaceTextButton::Awake() {
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) return;
    button->onClick.AddListener(this, [](ReplaceTextButton& b) { b.ReplaceTextStr(); });
}

void ReplaceTextButton::ReplaceTextStr() {
    for (const ReplaceTextButtonContent& content : ReplaceTextBtnContents) {
        engine::GameObject* target = content.replaceTextTarget.Get();
        engine::Text* text = target ? target->GetComponent<engine::Text>() : nullptr;
        if (!text) continue;
        text->SetText(_nowTextState == 0 ? content.textReplace : content.textDefault);
    }
    // Flips even when labels were skipped, so one that appears later joins in step.
    _nowTextState = _nowTextState == 0 ? 1 : 0;
}
