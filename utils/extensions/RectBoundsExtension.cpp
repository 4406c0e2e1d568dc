/*
 * Folds the world corners of a UI rectangle into one axis-aligned box, seen from another
 * transform.
 */
#include "utils/extensions/RectBoundsExtension.h"

#include "engine/ui/RectTransform.h"

namespace TQUL::Extensions {

namespace {
glm::vec3 g_corners[4];
}

RectBoundsExtension::Bounds RectBoundsExtension::TransformBoundsTo(const engine::RectTransform* source,
                                                                  const engine::Transform* target) {
    Bounds box;
    if (!source) return box;
    source->GetWorldCorners(g_corners);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p = target ? target->InverseTransformPoint(g_corners[i]) : g_corners[i];
        // The first corner seeds both ends; starting from the default zero box would pull the
        // origin into the result.
        box.min = i == 0 ? p : glm::min(box.min, p);
        box.max = i == 0 ? p : glm::max(box.max, p);
    }
    return box;
}

} // namespace TQUL::Extensions
