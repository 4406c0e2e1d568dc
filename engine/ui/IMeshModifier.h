#pragma once
#include "engine/ui/UiMesh.h"

namespace engine {

// A component beside a Graphic that edits its geometry after it is built (shadows, outlines).
// Modifiers run in component order; a Behaviour that is disabled is skipped.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(UiMesh& mesh) = 0;
};

} // namespace engine
