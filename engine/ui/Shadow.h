#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/ui/IMeshModifier.h"

namespace engine {

// Draws a copy of its graphic's geometry behind it, offset and in one colour. Subclasses may
// override ModifyMesh to add several copies (outlines).
class Shadow : public Behaviour, public IMeshModifier {
public:
    glm::vec4 EffectColor() const { return _effectColor; }
    void SetEffectColor(const glm::vec4& c) { _effectColor = c; }
    glm::vec2 EffectDistance() const { return _effectDistance; }
    void SetEffectDistance(glm::vec2 d) { _effectDistance = d; }
    // Multiply the shadow's alpha by the graphic's (so a fading graphic fades its shadow).
    bool UseGraphicAlpha() const { return _useGraphicAlpha; }
    void SetUseGraphicAlpha(bool on) { _useGraphicAlpha = on; }

    void ModifyMesh(UiMesh& mesh) override;

protected:
    // Puts a tinted, offset copy of every part's triangles before the originals.
    void AddCopyBehind(UiMesh& mesh, glm::vec2 offset, const glm::vec4& color) const;

private:
    glm::vec4 _effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 _effectDistance{1.0f, -1.0f};
    bool _useGraphicAlpha = true;
};

} // namespace engine
