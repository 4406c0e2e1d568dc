/*
 * Geometry helpers: distance trackers, clockwise 2D turns, angle unwrapping, canvas placement and
 * camera calculations. Angles go in and out in degrees and are converted to radians only around
 * the trigonometric calls. The canvas functions climb the parent chain and pass a point through
 * ApplyLevel at each level, which relies on RotateVector2 for the turn.
 */
#include <cmath>
#include <numbers>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "utils/util/Util.h"

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

bool ParentCarriesCanvas(const engine::Transform* t) {
    const engine::Transform* parent = t->Parent();
    return parent && parent->GetGameObject()->GetComponent<engine::Canvas>() != nullptr;
}

// One level of UI nesting applied to a point of its local plane: first the turn by the level's
// z rotation (clockwise for a positive angle, the same turn as RotateVector2), then its scale,
// then its move. The engine's own transform scales first and turns the other way, so for a
// turned level this is not where the engine would draw the point.
glm::vec2 ApplyLevel(const engine::Transform* t, glm::vec2 p) {
    // Point (0, 1) with a turn of 90, scale (2, 1) and position (10, 0) goes to (1, 0), then (2,
    // 0), then (12, 0).
    p = Util::RotateVector2(p, t->LocalEulerAngles().z);
    const glm::vec3 s = t->LocalScale();
    p *= glm::vec2(s.x, s.y);
    const glm::vec3 lp = t->LocalPosition();
    return p + glm::vec2(lp.x, lp.y);
}

} // namespace

// ---- trackers

bool Util::CulcMinDistance::CheckMinDistance(float distance) {
    // A negative min counts as unset, so the first distance is taken whatever its size. A tie
    // returns false.
    if (min < 0.0f || distance < min) {
        min = distance;
        return true;
    }
    return false;
}

bool Util::CulcMinDistance::CheckMinDistance(glm::vec3 a, glm::vec3 b) { return CheckMinDistance(glm::distance(a, b)); }

bool Util::CulcMinDistance::CheckMaxDistance(float distance) {
    if (max < 0.0f || distance > max) {
        max = distance;
        return true;
    }
    return false;
}

bool Util::CulcMinDistance::CheckMaxDistance(glm::vec3 a, glm::vec3 b) { return CheckMaxDistance(glm::distance(a, b)); }

// ---- turns and angles

glm::vec2 Util::RotateVector2(glm::vec2 v, float angle) {
    const float a = angle * kDegToRad;
    const float c = std::cos(a), s = std::sin(a);
    // Clockwise for a positive angle: (0, 1) turned by 90 gives (1, 0).
    return {v.x * c + v.y * s, v.y * c - v.x * s};
}

glm::vec3 Util::RotateVector2XZ(glm::vec3 v, float angle) {
    const glm::vec2 r = RotateVector2({v.x, v.z}, angle);
    return {r.x, v.y, r.y};
}

float Util::Convert2Vec2Angle(glm::vec2 dir, glm::vec2 base) {
    // Signed angle from base to dir, positive clockwise to match RotateVector2: base (0, 1) and
    // dir (1, 0) give 90.
    return std::atan2(dir.x * base.y - dir.y * base.x, dir.x * base.x + dir.y * base.y) * kRadToDeg;
}

float Util::ConvertDir2Angle(glm::vec2 dir) { return Convert2Vec2Angle(dir, {0.0f, 1.0f}); }

// Shifts the previous angle by a full turn so that interpolating to the next one takes the short
// way. From 350 to 10, d is -340 and the result is -10, a turn of 20 instead of 340.
float Util::ModRotAngle(float PrevAngle, float AfterAngle) {
    const float d = std::fmod(AfterAngle - PrevAngle, 360.0f);
    if (d > 180.0f) return PrevAngle + 360.0f;
    if (d < -180.0f) return PrevAngle - 360.0f;
    return PrevAngle;
}

glm::vec3 Util::ModRotVec(glm::vec3 prevRot, glm::vec3 afterRot) {
    return {ModRotAngle(prevRot.x, afterRot.x), ModRotAngle(prevRot.y, afterRot.y), ModRotAngle(prevRot.z, afterRot.z)};
}

// ---- placement

glm::vec3 Util::GetDefaultScale(const engine::GameObject& obj) {
    const glm::vec3 lossy = obj.GetTransform()->LossyScale();
    glm::vec3 out;
    // A zero axis gets 1 to avoid dividing by zero; otherwise a scale of 2 gives 0.5.
    for (int i = 0; i < 3; ++i) out[i] = lossy[i] == 0.0f ? 1.0f : 1.0f / lossy[i];
    return out;
}

Util::CanvasTransform Util::LocalToCanvas(const engine::Transform* tr) { return LocalToCanvas(tr, CanvasTransform{}); }

Util::CanvasTransform Util::LocalToCanvas(const engine::Transform* tr, CanvasTransform ctr) {
    for (const engine::Transform* t = tr; t; t = t->Parent()) {
        const glm::vec2 p = ApplyLevel(t, {ctr.position.x, ctr.position.y});
        ctr.position = {p.x, p.y, t->LocalPosition().z};
        ctr.scale *= t->LocalScale();
        // Checked after the level is applied, so the direct child of the canvas counts but the
        // canvas's own transform does not. With no canvas above, the climb ends at the root.
        if (ParentCarriesCanvas(t)) break;
    }
    return ctr;
}

glm::vec3 Util::GetCanvasPos(const engine::Transform* TR, glm::vec3 Pos) {
    glm::vec2 p{Pos.x, Pos.y};
    for (const engine::Transform* t = TR; t; t = t->Parent()) {
        p = ApplyLevel(t, p);
        if (ParentCarriesCanvas(t)) break;
    }
    return {p.x, p.y, 0.0f};
}

// ---- ray casts

Util::RayCastResult Util::TapRaycast(const engine::Camera& camera, glm::vec2 screenPoint) {
    RayCastResult result;
    const engine::Ray ray = camera.ScreenPointToRay(screenPoint);
    result.isHit = engine::Physics::Raycast(ray, result.Hit, engine::Physics::kInfinity, engine::Physics::kAllLayers);
    // A miss always returns a default hit, whatever the cast left in it.
    if (!result.isHit) result.Hit = engine::RaycastHit{};
    return result;
}

float Util::GetVerticalFovFromHorizontal(float ratio, const engine::Camera& camera) {
    const float h = ratio * kDegToRad;
    // The half-angle tangents differ by the aspect ratio: 90 degrees horizontal at aspect 2 gives
    // atan(0.5) * 2, about 53.13 degrees.
    return 2.0f * std::atan(std::tan(h * 0.5f) / camera.Aspect()) * kRadToDeg;
}
