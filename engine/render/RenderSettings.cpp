/*
 * Holds the defaults of the shared look and computes from the current values the light on a face
 * and the fog over a colour.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&engine::RenderSettings::ResetStatics), true);
} // namespace

namespace engine {

// These values repeat the initialisers in the header; change both together.
void RenderSettings::ResetStatics() {
    ambientLight = {0.35f, 0.37f, 0.42f};
    sunDirection = {-0.3f, -0.8f, 0.5f};
    sunColor = {1.0f, 0.96f, 0.88f};
    sunIntensity = 0.85f;
    skyTopColor = {0.36f, 0.58f, 0.86f, 1.0f};
    skyBottomColor = {0.82f, 0.89f, 0.96f, 1.0f};
    fog = false;
    fogColor = {0.8f, 0.85f, 0.9f};
    fogStartDistance = 10.0f;
    fogEndDistance = 60.0f;
}

glm::vec3 RenderSettings::LightAt(const glm::vec3& normal) {
    glm::vec3 toLight = -sunDirection;
    float len = glm::length(toLight);
    // A zero sun direction leaves only ambient light. With the defaults, a face turned straight at
    // the sun gets 0.35 + 0.85 = 1.2 in red, which is why Shade clamps.
    float lambert = len > 1e-6f ? std::max(0.0f, glm::dot(normal, toLight / len)) : 0.0f;
    return ambientLight + sunColor * (sunIntensity * lambert);
}

glm::vec4 RenderSettings::Shade(const glm::vec4& albedo, const glm::vec3& normal) {
    return {glm::clamp(glm::vec3(albedo) * LightAt(normal), 0.0f, 1.0f), albedo.a};
}

glm::vec4 RenderSettings::ApplyFog(const glm::vec4& color, float distance) {
    if (!fog) return color;
    float span = fogEndDistance - fogStartDistance;
    // With the defaults, distance 35 gives (35 - 10) / 50 = 0.5. If the span is zero or negative,
    // fog switches on fully at fogEndDistance.
    float f = span > 1e-6f ? std::clamp((distance - fogStartDistance) / span, 0.0f, 1.0f) : (distance >= fogEndDistance ? 1.0f : 0.0f);
    return {glm::mix(glm::vec3(color), fogColor, f), color.a};
}

} // namespace engine
