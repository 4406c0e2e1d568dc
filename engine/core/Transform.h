#pragma once
#include "engine/core/WorldFriends.h"
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/core/Component.h"

namespace engine {

// Placement of a GameObject: local position, rotation and scale relative to its parent.
// Axes: +x right, +y up, +z forward (into the screen). Euler angles are degrees, applied
// z, then x, then y.
class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // ---- local placement
    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s);

    // ---- world placement
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // World scale, ignoring any shear from rotated, non-uniformly scaled parents.
    glm::vec3 LossyScale() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // ---- hierarchy
    Transform* Parent() const { return _parent; }
    // With worldPositionStays the world position, rotation and scale are kept; otherwise the
    // local values are kept. A parent in another scene moves this object to that scene.
    // Parenting under one's own descendant is refused (returns false).
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    // Finds a direct child by name, or a descendant by a path "a/b/c".
    Transform* Find(const std::string& nameOrPath) const;
    // Depth-first search of every descendant by name.
    Transform* FindDeep(const std::string& name) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* Root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

protected:
    // Placement changed (for rect layout, caches).
    virtual void OnPlacementChanged() {}

private:
    ENGINE_WORLD_FRIENDS
    friend class GameObject;
    void DetachFromParent();
    void Unlink(); // off the parent's child list; the caller brings the active state up to date
    // The world matrix is kept until this or an ancestor moves. A stale one implies stale ones
    // below it (computing a matrix computes its ancestors'), so marking stops at a stale node.
    void MarkWorldStale();
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable glm::mat4 _world{1.0f};
    mutable bool _worldStale = true;
};

} // namespace engine
