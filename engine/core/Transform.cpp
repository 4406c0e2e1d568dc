/*
 * Keeps a tree of local positions, rotations and scales and derives world values from it. A change
 * to a local value or to the parent marks the cached world matrix of the node and its descendants
 * stale, and LocalToWorldMatrix rebuilds it on demand. World setters convert into the parent's
 * space and then use the local setters. Rotation and LossyScale are composed by walking up the
 * parents, not read from the matrix, so they can differ from it when a rotated child sits under a
 * non-uniform scale.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/WorldState.h"

namespace engine {

Transform::~Transform() = default;

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkWorldStale();
    OnPlacementChanged();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalising here keeps rounding from building up when rotations are multiplied repeatedly.
    _localRotation = glm::normalize(q);
    MarkWorldStale();
    OnPlacementChanged();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkWorldStale();
    OnPlacementChanged();
}

void Transform::MarkWorldStale() {
    // Stopping early is right only because everything below a stale node is stale too. Code that
    // attaches a child must therefore mark that child after linking it.
    if (_worldStale) return;
    _worldStale = true;
    for (Transform* c : _children) c->MarkWorldStale();
}
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(EulerToQuat(d)); }

glm::quat Transform::EulerToQuat(const glm::vec3& deg) {
    glm::vec3 r = glm::radians(deg);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // z first, then x, then y.
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& qin) {
    glm::quat q = glm::normalize(qin);
    glm::mat3 m = glm::mat3_cast(q);
    // For R = Ry * Rx * Rz: m[2][1] (column 2, row 1) = -sin(x).
    float sx = -m[2][1];
    // Rounding can push the matrix entry just past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    // asin yields only -90 to 90 degrees, so angles may come back as a different triple for the
    // same rotation: (100, 0, 0) returns as about (80, 180, 180).
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // Here y and z turn about the same axis and only their combination survives: (90, 30, 10)
        // comes back as about (90, 20, 0).
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    // Brings each angle into [0, 360): -30 becomes 330. The second test catches a tiny negative
    // angle that rounds to exactly 360 after the addition.
    for (int i = 0; i < 3; ++i) {
        if (d[i] < 0.0f) d[i] += 360.0f;
        if (d[i] >= 360.0f) d[i] -= 360.0f;
    }
    return d;
}

// Scale applies to a point first, then rotation, then translation.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    m = glm::scale(m, _localScale);
    return m;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    if (_worldStale) {
        // The parent's matrix is refreshed first, so no node becomes current beneath a stale one.
        _world = _parent ? _parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
        _worldStale = false;
    }
    return _world;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const {
    if (!_parent) return _localPosition;
    return glm::vec3(_parent->LocalToWorldMatrix() * glm::vec4(_localPosition, 1.0f));
}

void Transform::SetPosition(const glm::vec3& p) {
    if (!_parent) SetLocalPosition(p);
    else SetLocalPosition(glm::vec3(_parent->WorldToLocalMatrix() * glm::vec4(p, 1.0f)));
}

glm::quat Transform::Rotation() const {
    glm::quat q = _localRotation;
    // Each ancestor multiplies from the left, giving root * ... * parent * local.
    for (const Transform* p = _parent; p; p = p->_parent) q = p->_localRotation * q;
    return q;
}

void Transform::SetRotation(const glm::quat& q) {
    if (!_parent) SetLocalRotation(q);
    else SetLocalRotation(glm::inverse(_parent->Rotation()) * q);
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }

glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }
glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    if (worldSpace) SetPosition(Position() + delta);
    else SetPosition(Position() + TransformDirection(delta));
}

void Transform::Rotate(const glm::vec3& euler, bool worldSpace) {
    glm::quat r = EulerToQuat(euler);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace) SetRotation(r * Rotation());
    else SetLocalRotation(_localRotation * r);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 f = target - Position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(f) < 1e-6f) return;
    f = glm::normalize(f);
    glm::vec3 up = worldUp;
    // When the view direction is almost parallel to up, their cross product nearly vanishes and
    // cannot be normalised reliably. Looking along (0, 1, 0) with that same up gives a dot product
    // of 1 and switches to +z.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    glm::vec3 r = glm::normalize(glm::cross(up, f));
    glm::vec3 u = glm::cross(f, r);
    // The columns are right, up and forward, matching Right(), Up() and Forward().
    glm::mat3 m(r, u, f);
    SetRotation(glm::quat_cast(m));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

// A transform counts as a child of itself; SetParent relies on this to refuse an object as its own
// parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// Removes the link on both sides and keeps the order of the remaining siblings. It does not
// refresh the active state, which callers do once the new link is settled.
void Transform::Unlink() {
    if (!_parent) return;
    auto& v = _parent->_children;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    _parent = nullptr;
    MarkWorldStale();
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    Unlink();
    if (GetGameObject()) GetGameObject()->RefreshActiveInHierarchy();
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return true;
    // Attaching to itself or to a descendant would close a loop and make the parent walks endless.
    if (parent && parent->IsChildOf(this)) return false;
    // The world values must be read before Unlink, while the old parent chain still defines them.
    glm::vec3 wp = Position();
    glm::quat wr = Rotation();
    glm::vec3 ws = LossyScale();
    Unlink();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    MarkWorldStale();
    if (GetGameObject()) GetGameObject()->RefreshActiveInHierarchy();
    if (parent) MoveObjectToSceneOf(GetGameObject(), parent->GetGameObject());
    if (worldPositionStays) {
        if (parent) {
            glm::quat pr = parent->Rotation();
            glm::vec3 ps = parent->LossyScale();
            // Solves for the locals that reproduce the saved world values under the new parent: a
            // world scale of 6 under a parent scale of 2 becomes 3. A parent scale near zero
            // cannot be divided out, so the world number is kept.
            _localRotation = glm::normalize(glm::inverse(pr) * wr);
            _localPosition = glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(wp, 1.0f));
            auto safeDiv = [](float a, float b) { return std::abs(b) < 1e-12f ? a : a / b; };
            _localScale = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        } else {
            // Without a parent, local and world values are the same.
            _localPosition = wp;
            _localRotation = wr;
            _localScale = ws;
        }
    }
    // Again: hooks run by the activity change may have read the matrix before the new locals.
    MarkWorldStale();
    OnPlacementChanged();
    return true;
}

// Matches one path segment per level against direct children, taking the first sibling with that
// name. "a/b" finds b under a; an empty segment, as after a trailing slash, matches only a child
// whose name is empty.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->GetGameObject()->Name() == part) { next = c; break; }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// Searches depth first: a match deep under an earlier child wins over a later direct child.
Transform* Transform::FindDeep(const std::string& name) const {
    for (Transform* c : _children) {
        if (c->GetGameObject()->Name() == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        // Roots: order within the scene's root list.
        auto roots = GetGameObject()->GetScene() ? GetGameObject()->GetScene()->GetRootGameObjects()
                                                 : std::vector<GameObject*>{};
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == GetGameObject()) return static_cast<int>(i);
        // Also the answer for an object that has no scene or is missing from its root list.
        return 0;
    }
    auto& v = _parent->_children;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& v = _parent->_children;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // The index refers to the list without this transform: with children A, B, C, moving A to 5
    // clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The full count is one too many once this transform is taken out, and the clamp brings it
    // back to the end.
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

} // namespace engine
