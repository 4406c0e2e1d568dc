#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

void RectTransform::SetAnchorMin(glm::vec2 v) {
    _anchorMin = v;
    Relayout();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    _anchorMax = v;
    Relayout();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    _anchorMin = min;
    _anchorMax = max;
    Relayout();
}
void RectTransform::SetPivot(glm::vec2 v) {
    _pivot = v;
    Relayout();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    _anchoredPosition = v;
    Relayout();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    _sizeDelta = v;
    Relayout();
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    glm::vec2 d = v - OffsetMin();
    _sizeDelta -= d;
    _anchoredPosition += d * (glm::vec2(1.0f) - _pivot);
    Relayout();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 d = v - OffsetMax();
    _sizeDelta += d;
    _anchoredPosition += d * _pivot;
    Relayout();
}

UiRect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(Parent())) return p->Rect();
    return {};
}

glm::vec2 RectTransform::Size() const {
    return ParentRect().Size() * (_anchorMax - _anchorMin) + _sizeDelta;
}

UiRect RectTransform::Rect() const {
    glm::vec2 s = Size();
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    glm::vec2 parent = ParentRect().Size();
    _sizeDelta[i] = size - parent[i] * (_anchorMax[i] - _anchorMin[i]);
    Relayout();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = (edge == Edge::Left || edge == Edge::Right) ? 0 : 1;
    bool far = edge == Edge::Right || edge == Edge::Top;
    float a = far ? 1.0f : 0.0f;
    _anchorMin[i] = a;
    _anchorMax[i] = a;
    _sizeDelta[i] = size;
    // The pivot's distance from the edge is the inset plus the part of the size on its near side.
    float fromEdge = inset + size * (far ? 1.0f - _pivot[i] : _pivot[i]);
    _anchoredPosition[i] = far ? -fromEdge : fromEdge;
    Relayout();
}

glm::vec2 RectTransform::AnchorReferencePoint() const {
    UiRect pr = ParentRect();
    glm::vec2 anchorAtPivot = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return pr.Min() + pr.Size() * anchorAtPivot;
}

void RectTransform::Relayout() {
    glm::vec2 p = AnchorReferencePoint() + _anchoredPosition;
    glm::vec3 lp = LocalPosition();
    _syncing = true;
    SetLocalPosition({p.x, p.y, lp.z});
    _syncing = false;
    _syncedPosition = p;
    // Children depend only on this rect's size and pivot (a moving panel leaves them alone);
    // a child added later places itself when it is parented.
    glm::vec2 size = Size();
    if (_childrenPlaced && size == _placedSize && _pivot == _placedPivot) return;
    _childrenPlaced = true;
    _placedSize = size;
    _placedPivot = _pivot;
    for (Transform* c : Children())
        if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->Relayout();
}

void RectTransform::OnPlacementChanged() {
    if (_syncing) return;
    glm::vec3 lp = LocalPosition();
    // Someone moved us (local or world position, or a reparent keeping the world position):
    // keep where we are and express it as an anchored position.
    if (lp.x != _syncedPosition.x || lp.y != _syncedPosition.y)
        _anchoredPosition = glm::vec2(lp.x, lp.y) - AnchorReferencePoint();
    Relayout();
}

void RectTransform::GetLocalCorners(glm::vec3 out[4]) const {
    UiRect r = Rect();
    out[0] = {r.x, r.y, 0.0f};
    out[1] = {r.x, r.y + r.height, 0.0f};
    out[2] = {r.x + r.width, r.y + r.height, 0.0f};
    out[3] = {r.x + r.width, r.y, 0.0f};
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    GetLocalCorners(out);
    glm::mat4 m = LocalToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(out[i], 1.0f));
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local) const {
    // Screen-space UI: look along +z through the point onto the rect's plane.
    glm::mat4 m = LocalToWorldMatrix();
    glm::vec3 origin(m[3]);
    // The plane normal is the cross product of the local x and y axes (handles scaling).
    glm::vec3 normal = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
    if (std::abs(normal.z) < 1e-9f) return false;
    glm::vec3 p0(screenPoint, 0.0f);
    float t = glm::dot(normal, origin - p0) / normal.z;
    glm::vec3 hit = p0 + glm::vec3(0, 0, t);
    glm::vec3 l = glm::vec3(glm::inverse(m) * glm::vec4(hit, 1.0f));
    local = {l.x, l.y};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    glm::vec2 l;
    return ScreenPointToLocalPoint(screenPoint, l) && Rect().Contains(l);
}

} // namespace engine
