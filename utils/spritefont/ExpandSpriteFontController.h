#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "utils/spritefont/SpriteFontController.h"

namespace Vantor::VTUL::Utils {

// A sprite font that builds its own row of slots from one glyph template, centred on this
// object: ExpandCount slots, ObjectWidth apart along local x. The template itself is slot 0.
//
// Copies come from the template's prefab when it was made from one; otherwise they are plain
// objects carrying a copy of the template's sprite renderer (name, layer, tag, active state and
// local scale kept).
class ExpandSpriteFontController : public SpriteFontController {
public:
    engine::Ref<engine::GameObject> TemplateFontSprite;
    int ExpandCount = 5;
    float ObjectWidth = 0.5f;

    // Builds the row (and replaces FontRenderers with it). Without a template there are no slots.
    void CreateFontObject();
    // Hides and destroys every child of this object except the template.
    void DestroyFontObject();
    // Rebuilds the row with `size` slots when that differs from ExpandCount. Not marked dirty:
    // the new slots show what the template showed until the text, alignment or font is next
    // set or the controller is enabled again.
    void Resize(int size);

    void Awake() override;

private:
    engine::GameObject* CopyOfTemplate(engine::GameObject* templ);
};

} // namespace Vantor::VTUL::Utils
