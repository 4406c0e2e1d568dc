#pragma once
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine

namespace TQUL::Extensions {

// Positioning a scroll view on one of its items. Distances are in the viewport's local units;
// positions are the view's normalised scroll positions (0..1 per axis).
class ScrollRectExtensions {
public:
    static constexpr int HORIZONTAL_INDEX = 0;
    static constexpr int VERTICAL_INDEX = 1;

    // distance / (content size - viewport size) on that axis, the content measured in the
    // viewport's space; no content counts as size 0. A content exactly the viewport's size
    // cannot scroll, and any distance gives 0.
    static float NormalizeScrollDistance(engine::ScrollRect* scrollRect, int axis, float distance);
    static float NormalizeScrollDistanceX(engine::ScrollRect* scrollRect, float distance);
    static float NormalizeScrollDistanceY(engine::ScrollRect* scrollRect, float distance);

    // At once: the target's centre lines up with the viewport's centre (clamped to the content).
    static void ScrollToCeneterY(engine::ScrollRect* scrollRect, const engine::RectTransform* target);
    static void ScrollToCeneterX(engine::ScrollRect* scrollRect, const engine::RectTransform* target);

    // The same end positions, reached by a tween over `duration` seconds that dies with the view.
    static engine::TweenPtr DOScrollToCeneterY(engine::ScrollRect* scrollRect, const engine::RectTransform* target,
                                               float duration);
    static engine::TweenPtr DOScrollToCeneterX(engine::ScrollRect* scrollRect, const engine::RectTransform* target,
                                               float duration);
    // Tween so that the target's left (right) edge meets the viewport's left (right) edge.
    static engine::TweenPtr DOScrollToLeftX(engine::ScrollRect* scrollRect, const engine::RectTransform* target,
                                            float duration);
    static engine::TweenPtr DOScrollToRightX(engine::ScrollRect* scrollRect, const engine::RectTransform* target,
                                             float duration);
};

} // namespace TQUL::Extensions
