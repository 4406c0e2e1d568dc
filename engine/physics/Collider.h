#pragma once
#include <limits>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Component.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// A 3D shape that ray and sphere casts can hit (there is no 3D simulation). The shape is placed
// by the object's Transform: position, rotation and scale all apply. The physics layer is the
// GameObject's Layer().
class Collider : public Component {
public:
    ~Collider() override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger) { _isTrigger = trigger; }

    // Whether scene queries see it now: enabled, its object active, not destroyed.
    bool Queryable() const;

    // Casts against this collider alone (no layer, trigger or activity filter). A cast whose
    // start already touches the shape hits at distance 0, at the shape's closest point to the
    // origin, with the normal facing back along the cast.
    bool Raycast(const Ray& ray, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity()) const;
    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit,
                    float maxDistance = std::numeric_limits<float>::infinity()) const;

    // Nearest point of the shape (world space); a point inside returns itself.
    virtual glm::vec3 ClosestPoint(const glm::vec3& point) const = 0;

    // Every collider alive, in creation order (scene queries walk this).
    static const std::vector<Collider*>& All();

protected:
    Collider();
    // First contact of a sphere of `radius` (0: a ray) moving from `origin` along the unit
    // `dir`. Returns false on a miss or a degenerate (zero-scale) shape. Starting in contact
    // reports distance 0.
    virtual bool Cast(const glm::vec3& origin, const glm::vec3& dir, float radius, float& distance,
                      glm::vec3& point, glm::vec3& normal) const = 0;

private:
    bool _enabled = true;
    bool _isTrigger = false;
};

} // namespace engine
