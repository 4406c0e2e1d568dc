#pragma once
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class GameObject; }

// One label a ReplaceTextButton switches between two texts.
struct ReplaceTextButtonContent {
    std::string textDefault;
    std::string textReplace;
    engine::Ref<engine::GameObject> replaceTextTarget; // an object with a text widget
};

// A button that switches a set of labels on each click: the first click writes every
// content's textReplace, the next one its textDefault, and so on.
class ReplaceTextButton : public engine::Behaviour {
public:
    std::vector<ReplaceTextButtonContent> ReplaceTextBtnContents;

    // Writes the texts of the other state into every label that exists, then flips the state.
    void ReplaceTextStr();
    // 0: the default texts were written last (or nothing yet); 1: the replacements.
    int NowTextState() const { return _nowTextState; }

    // Binds ReplaceTextStr to the click of the button on this object.
    void Awake() override;

private:
    int _nowTextState = 0;
};
