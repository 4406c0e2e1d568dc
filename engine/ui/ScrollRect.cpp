/*
 * Moves a content rectangle inside a viewport in response to drags, the wheel, leftover velocity
 * and direct positioning. Each route first calls UpdateBounds to measure both boxes in viewport
 * space, and the interactive ones ask CalculateOffset how far the result strays past an edge.
 * Limits and velocity live in viewport space while the anchored position lives in the content
 * parent's space, so vectors cross through ViewToContent and ContentToView. LateUpdate springs or
 * coasts the content when it is not being dragged, and samples its velocity when it is. Listeners
 * hear of a move through NotifyIfMoved, which compares against the last reported position.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Resistance when pulling past an edge: approaches viewSize as the overstretch grows.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // With a view of 100, a pull of 50 gives (1 - 1 / 1.275) * 100, about 21.6; the sign of the
    // pull is kept.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// Critically damped approach to `target`: a spring that settles without overshooting.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Do not overshoot.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}

} // namespace

void ScrollRect::SetContent(RectTransform* rt) {
    _content.Reset(rt);
    // Velocity from the old content must not carry over. Taking the new position as already seen
    // and notified avoids a false drag speed and an event for the swap itself.
    _velocity = glm::vec2(0.0f);
    if (rt) _notifiedPosition = _prevPosition = rt->AnchoredPosition();
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    // Null when this object's transform is not a RectTransform, which is why callers test the
    // result.
    return dynamic_cast<RectTransform*>(GetTransform());
}

bool ScrollRect::UpdateBounds() {
    RectTransform* content = _content.Get();
    RectTransform* view = Viewport();
    if (!content || !view) return false;
    UiRect vr = view->Rect();
    _view = {vr.Min(), vr.Max()};
    glm::vec3 corners[4];
    content->GetWorldCorners(corners);
    glm::mat4 toView = view->WorldToLocalMatrix();
    // The corners are reduced to an axis-aligned box in viewport space, so scaled or rotated
    // content is measured by its extent there.
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (auto& c : corners) {
        glm::vec2 p(toView * glm::vec4(c, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view is treated as view-sized, grown around its pivot, so it
    // rests where its pivot says (a top-pivoted list stays at the top).
    glm::vec2 size = hi - lo, viewSize = _view.Size(), pivot = content->Pivot();
    for (int i = 0; i < 2; ++i)
        if (size[i] < viewSize[i]) {
            // Content 40 high in a view of 100 with pivot y = 1 grows by 60, all of it downwards.
            float grow = viewSize[i] - size[i];
            lo[i] -= grow * pivot[i];
            hi[i] += grow * (1.0f - pivot[i]);
        }
    _contentBounds = {lo, hi};
    return true;
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (_movementType == MovementType::Unrestricted) return offset;
    glm::vec2 lo = _contentBounds.min + delta, hi = _contentBounds.max + delta;
    bool axes[2] = {_horizontal, _vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) continue;
        // With a view of 0 to 100, content at 10 to 160 leaves the low edge bare and gives -10;
        // content at -80 to 70 leaves the high edge bare and gives 30. Both gaps cannot occur
        // together, because UpdateBounds makes the content at least as large as the view.
        float minOffset = _view.min[i] - lo[i]; // > 0: a gap at the low edge
        float maxOffset = _view.max[i] - hi[i]; // < 0 normally; > 0: a gap at the high edge
        if (minOffset < -0.001f)
            offset[i] = minOffset;
        else if (maxOffset > 0.001f)
            offset[i] = maxOffset;
    }
    return offset;
}

glm::vec2 ScrollRect::ViewToContent(glm::vec2 v) const {
    RectTransform* content = _content.Get();
    RectTransform* view = Viewport();
    // The zero w component makes this a direction, so translation drops out and only rotation and
    // scale apply. Content and viewport must exist; callers check first. Without a parent, world
    // space is already the parent space.
    glm::vec4 w = view->LocalToWorldMatrix() * glm::vec4(v, 0.0f, 0.0f);
    if (Transform* p = content->Parent()) w = p->WorldToLocalMatrix() * w;
    return {w.x, w.y};
}

glm::vec2 ScrollRect::ContentToView(glm::vec2 v) const {
    RectTransform* content = _content.Get();
    RectTransform* view = Viewport();
    glm::vec4 w(v, 0.0f, 0.0f);
    if (Transform* p = content->Parent()) w = p->LocalToWorldMatrix() * w;
    w = view->WorldToLocalMatrix() * w;
    return {w.x, w.y};
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 p) {
    RectTransform* content = _content.Get();
    glm::vec2 cur = content->AnchoredPosition();
    // A disabled axis keeps its current value, whatever the caller computed.
    if (!_horizontal) p.x = cur.x;
    if (!_vertical) p.y = cur.y;
    if (p != cur) content->SetAnchoredPosition(p);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button == 0) _velocity = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != 0 || !_content || !Viewport()) return;
    glm::vec2 local;
    if (!Viewport()->ScreenPointToLocalPoint(data.position, local)) return;
    UpdateBounds();
    // The pointer and content starts are a pair: OnDrag adds the pointer's total travel to the
    // content start. If the point cannot be projected, neither is stored and no drag begins.
    _pointerStart = local;
    _contentStart = _content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!_dragging || data.button != 0 || !_content) return;
    glm::vec2 local;
    if (!Viewport()->ScreenPointToLocalPoint(data.position, local)) return;
    UpdateBounds();
    // Measured from the drag start rather than the last event, so rounding and edge corrections do
    // not accumulate.
    glm::vec2 position = _contentStart + ViewToContent(local - _pointerStart);
    // The bounds were measured at the current position, so CalculateOffset needs the move relative
    // to it, not relative to the drag start.
    glm::vec2 cur = _content->AnchoredPosition();
    if (!_horizontal) position.x = cur.x;
    if (!_vertical) position.y = cur.y;
    // Offsets are computed in viewport space, then turned into content-parent space.
    glm::vec2 offset = CalculateOffset(ContentToView(position - cur));
    if (_movementType == MovementType::Clamped) {
        position += ViewToContent(offset);
    } else if (_movementType == MovementType::Elastic) {
        glm::vec2 viewSize = _view.Size();
        glm::vec2 viewPos = ContentToView(position);
        // Adding the offset lands exactly on the edge, and subtracting the damped pull lets part
        // of the stretch back in.
        for (int i = 0; i < 2; ++i)
            if (offset[i] != 0.0f) viewPos[i] = viewPos[i] + offset[i] - RubberDelta(offset[i], viewSize[i]);
        position = glm::vec2(ViewToContent(viewPos));
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != 0) return;
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!_content || !UpdateBounds()) return;
    glm::vec2 delta = data.scrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y = -delta.y;
    // A single-axis view accepts the stronger wheel component: sideways 3 against vertical 1
    // scrolls a vertical list by 3.
    if (_vertical && !_horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (_horizontal && !_vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    glm::vec2 viewDelta = delta * _scrollSensitivity;
    glm::vec2 offset = CalculateOffset(viewDelta);
    // Elastic is not corrected here; LateUpdate springs it back.
    if (_movementType == MovementType::Clamped) viewDelta += offset;
    glm::vec2 position = _content->AnchoredPosition() + ViewToContent(viewDelta);
    SetContentAnchoredPosition(position);
    NotifyIfMoved();
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content || !UpdateBounds()) return;
    float dt = Time::UnscaledDeltaTime();
    // A zero delta asks whether the content is out of bounds where it stands, for instance after
    // it was resized.
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!_dragging && dt > 0.0f && (offset != glm::vec2(0.0f) || _velocity != glm::vec2(0.0f))) {
        // A position converted as a vector has no meaning alone, but steps added to it are in
        // viewport units and the conversion back undoes it.
        glm::vec2 viewPos = ContentToView(content->AnchoredPosition());
        glm::vec2 viewVel = _velocity;
        for (int i = 0; i < 2; ++i) {
            if (_movementType == MovementType::Elastic && offset[i] != 0.0f) {
                float v = viewVel[i];
                viewPos[i] = SmoothDamp(viewPos[i], viewPos[i] + offset[i], v, _elasticity, dt);
                if (std::abs(v) < 1.0f) v = 0.0f;
                viewVel[i] = v;
            } else if (_inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 100 falls to 13.5 after one second. Speeds below 1 are cut to zero,
                // since decay alone would not reach it.
                viewVel[i] *= std::pow(_decelerationRate, dt);
                if (std::abs(viewVel[i]) < 1.0f) viewVel[i] = 0.0f;
                viewPos[i] += viewVel[i] * dt;
            } else {
                viewVel[i] = 0.0f;
            }
        }
        _velocity = viewVel;
        glm::vec2 position = ViewToContent(viewPos);
        if (_movementType == MovementType::Clamped) {
            glm::vec2 cur = content->AnchoredPosition();
            // Also runs with inertia off, so clamped content left out of bounds is pulled straight
            // back.
            glm::vec2 o = CalculateOffset(ContentToView(position - cur));
            position += ViewToContent(o);
            // Hitting an edge ends the coast.
            for (int i = 0; i < 2; ++i)
                if (o[i] != 0.0f) _velocity[i] = 0.0f;
        }
        SetContentAnchoredPosition(position);
    }
    if (_dragging && _inertia && dt > 0.0f) {
        glm::vec2 moved = ContentToView(content->AnchoredPosition() - _prevPosition);
        glm::vec2 v = moved / dt;
        // Blends towards the current drag speed, with weight 0.2 at dt = 0.02. Holding the pointer
        // still feeds in zeros, so a pause before release fades the coast.
        _velocity = glm::mix(_velocity, v, std::min(1.0f, dt * 10.0f));
    }
    // Must follow the velocity sample, which needs last frame's position.
    _prevPosition = content->AnchoredPosition();
    NotifyIfMoved();
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = glm::vec2(0.0f);
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* content = _content.Get();
    if (!content) return;
    glm::vec2 p = content->AnchoredPosition();
    if (p == _notifiedPosition) return;
    // Stored before invoking, so a listener that moves the content re-enters without reporting
    // this position again.
    _notifiedPosition = p;
    onValueChanged.Invoke(NormalizedPosition());
}

glm::vec2 ScrollRect::NormalizedPosition() {
    if (!UpdateBounds()) return glm::vec2(0.0f);
    glm::vec2 out(0.0f);
    glm::vec2 cs = _contentBounds.Size(), vs = _view.Size();
    for (int i = 0; i < 2; ++i) {
        // No scroll range here, and dividing by it would blow up near zero, so the answer is just
        // 0 or 1.
        if (cs[i] <= vs[i] + 0.001f)
            out[i] = _view.min[i] > _contentBounds.min[i] + 0.001f ? 1.0f : 0.0f;
        else
            out[i] = (_view.min[i] - _contentBounds.min[i]) / (cs[i] - vs[i]);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    SetNormalizedPositionAxis(p.x, 0);
    SetNormalizedPositionAxis(p.y, 1);
}

void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
    RectTransform* content = _content.Get();
    if (!content || !UpdateBounds()) return;
    // With content 300 and view 100, 200 is hidden; a value of 0.25 puts the content's low edge 50
    // below the view's.
    float hidden = _contentBounds.Size()[axis] - _view.Size()[axis];
    float wantedMin = _view.min[axis] - value * hidden;
    glm::vec2 viewDelta(0.0f);
    viewDelta[axis] = wantedMin - _contentBounds.min[axis];
    if (std::abs(viewDelta[axis]) <= 0.0001f) return;
    glm::vec2 p = content->AnchoredPosition() + ViewToContent(viewDelta);
    // Set directly: programmatic positioning works on either axis.
    content->SetAnchoredPosition(p);
    _velocity = glm::vec2(0.0f);
    NotifyIfMoved();
}

} // namespace engine
