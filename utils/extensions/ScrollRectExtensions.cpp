/*
 * Turns "bring this item to that spot" into a normalised scroll position. Each public scroll
 * method measures, in the viewport's local space, how far the content has to move, and EndPosition
 * converts that distance into a clamped position. The result is then either set at once or handed
 * to TweenTo. The view's viewport and the target are used without a null test, so both must exist.
 */
#include "utils/extensions/ScrollRectExtensions.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "utils/extensions/RectBoundsExtension.h"

namespace TQUL::Extensions {

namespace {

// The target's rect centre in the viewport's local space.
glm::vec2 CentreInViewport(const engine::RectTransform* viewport, const engine::RectTransform* target) {
    // The rect's centre is used rather than the transform's origin, so the result does not depend
    // on where that origin lies within the rectangle.
    const glm::vec2 local = target->Rect().Center();
    const glm::vec3 world = target->TransformPoint(glm::vec3(local, 0.0f));
    return glm::vec2(viewport->InverseTransformPoint(world));
}

float Position(engine::ScrollRect* s, int axis) {
    return axis == ScrollRectExtensions::HORIZONTAL_INDEX ? s->HorizontalNormalizedPosition() : s->VerticalNormalizedPosition();
}

void SetPosition(engine::ScrollRect* s, int axis, float value) {
    if (axis == ScrollRectExtensions::HORIZONTAL_INDEX) s->SetHorizontalNormalizedPosition(value);
    else s->SetVerticalNormalizedPosition(value);
}

// The position that moves the content by `distance` viewport units along the axis.
float EndPosition(engine::ScrollRect* s, int axis, float distance) {
    // Subtracted because the normalised position grows as the content moves the negative way. With
    // a content of 1500 in a viewport of 500 the range is 1000, so from position 0.5 a distance of
    // +200 gives 0.5 - 0.2 = 0.3. The clamp stops an item near either end short of its goal rather
    // than scrolling past the content.
    return std::clamp(Position(s, axis) - ScrollRectExtensions::NormalizeScrollDistance(s, axis, distance), 0.0f, 1.0f);
}

float CentreDistance(engine::ScrollRect* s, const engine::RectTransform* target, int axis) {
    const engine::RectTransform* viewport = s->Viewport();
    // Signed movement the content needs: with the viewport's centre at 0 and the target's at 150
    // it is -150, towards the negative end.
    return viewport->Rect().Center()[axis] - CentreInViewport(viewport, target)[axis];
}

engine::TweenPtr TweenTo(engine::ScrollRect* s, int axis, float end, float duration) {
    // The two callbacks run on later frames, when the view may already be destroyed. Testing the
    // Ref makes the getter answer 0 and the setter do nothing then, where a raw pointer would
    // dangle.
    engine::Ref<engine::ScrollRect> view(s);
    auto tween = engine::Tween::To(
        [view, axis] { return view ? Position(view.Get(), axis) : 0.0f; },
        [view, axis](float v) {
            if (view) SetPosition(view.Get(), axis, v);
        },
        end, duration);
    tween->SetLink(s->GetGameObject());
    return tween;
}

} // namespace

float ScrollRectExtensions::NormalizeScrollDistance(engine::ScrollRect* scrollRect, int axis, float distance) {
    const engine::RectTransform* viewport = scrollRect->Viewport();
    // Measured in the viewport's space so that the content's scale is included and the size shares
    // its units with the viewport's rect and the distance.
    const glm::vec3 contentSize = RectBoundsExtension::TransformBoundsTo(scrollRect->Content(), viewport).Size();
    const float range = contentSize[axis] - viewport->Rect().Size()[axis];
    // Nothing to scroll: no distance moves it (and no division by zero).
    if (range == 0.0f) return 0.0f;
    return distance / range;
}

float ScrollRectExtensions::NormalizeScrollDistanceX(engine::ScrollRect* scrollRect, float distance) {
    return NormalizeScrollDistance(scrollRect, HORIZONTAL_INDEX, distance);
}

float ScrollRectExtensions::NormalizeScrollDistanceY(engine::ScrollRect* scrollRect, float distance) {
    return NormalizeScrollDistance(scrollRect, VERTICAL_INDEX, distance);
}

void ScrollRectExtensions::ScrollToCeneterY(engine::ScrollRect* scrollRect, const engine::RectTransform* target) {
    SetPosition(scrollRect, VERTICAL_INDEX,
                EndPosition(scrollRect, VERTICAL_INDEX, CentreDistance(scrollRect, target, VERTICAL_INDEX)));
}

void ScrollRectExtensions::ScrollToCeneterX(engine::ScrollRect* scrollRect, const engine::RectTransform* target) {
    SetPosition(scrollRect, HORIZONTAL_INDEX,
                EndPosition(scrollRect, HORIZONTAL_INDEX, CentreDistance(scrollRect, target, HORIZONTAL_INDEX)));
}

engine::TweenPtr ScrollRectExtensions::DOScrollToCeneterY(engine::ScrollRect* scrollRect,
                                                          const engine::RectTransform* target, float duration) {
    // The end is worked out once, at the call; if the content or the target moves while the tween
    // runs, it still heads for this position.
    const float end = EndPosition(scrollRect, VERTICAL_INDEX, CentreDistance(scrollRect, target, VERTICAL_INDEX));
    return TweenTo(scrollRect, VERTICAL_INDEX, end, duration);
}

engine::TweenPtr ScrollRectExtensions::DOScrollToCeneterX(engine::ScrollRect* scrollRect,
                                                          const engine::RectTransform* target, float duration) {
    const float end = EndPosition(scrollRect, HORIZONTAL_INDEX, CentreDistance(scrollRect, target, HORIZONTAL_INDEX));
    return TweenTo(scrollRect, HORIZONTAL_INDEX, end, duration);
}

engine::TweenPtr ScrollRectExtensions::DOScrollToLeftX(engine::ScrollRect* scrollRect, const engine::RectTransform* target,
                                                       float duration) {
    const engine::RectTransform* viewport = scrollRect->Viewport();
    // From its centre, the target's half width reaches its edges.
    const float halfWidth = target->Rect().width * 0.5f;
    // At equal scale, a viewport whose left edge is -250 and a target centred on 100 with half
    // width 50 give -250 - 100 + 50 = -300, which carries the target's left edge from 50 to -250.
    const float distance = viewport->Rect().Min().x - CentreInViewport(viewport, target).x + halfWidth;
    return TweenTo(scrollRect, HORIZONTAL_INDEX, EndPosition(scrollRect, HORIZONTAL_INDEX, distance), duration);
}

engine::TweenPtr ScrollRectExtensions::DOScrollToRightX(engine::ScrollRect* scrollRect,
                                                        const engine::RectTransform* target, float duration) {
    const engine::RectTransform* viewport = scrollRect->Viewport();
    const float halfWidth = target->Rect().width * 0.5f;
    // The half width is subtracted here because the right edge lies beyond the centre: a right
    // viewport edge of 250 with the same target gives 250 - 100 - 50 = 100.
    const float distance = viewport->Rect().Max().x - CentreInViewport(viewport, target).x - halfWidth;
    return TweenTo(scrollRect, HORIZONTAL_INDEX, EndPosition(scrollRect, HORIZONTAL_INDEX, distance), duration);
}

} // namespace TQUL::Extensions
