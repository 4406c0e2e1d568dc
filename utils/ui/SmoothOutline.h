#pragma once
#include "engine/ui/Shadow.h"

namespace Vantor::VTUL::Utils {

// A soft outline for a UI graphic: `_effectCount` copies in the effect colour, offset around a
// circle (x by the effect distance's x, y by its y) starting at `_startAngle` degrees, drawn
// behind the graphic. Colour, distance and the use of the graphic's alpha are the shadow's.
class SmoothOutline : public engine::Shadow {
public:
    int _effectCount = 6;
    float _startAngle = 0.0f;

    // Main thread only: one vertex buffer is shared by every outline.
    void ModifyMesh(engine::UiMesh& mesh) override;
};

} // namespace Vantor::VTUL::Utils
