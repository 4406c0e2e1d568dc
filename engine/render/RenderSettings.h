#pragma once
#include <glm/glm.hpp>

namespace engine {

// The look of the world shared by every camera: the sky, the one sun and ambient light, fog.
// Colours are linear 0..1 RGB(A). Reset() restores the defaults (the render system's reset
// calls it).
class RenderSettings {
public:
    // Light that reaches every face regardless of its direction.
    static inline glm::vec3 ambientLight{0.35f, 0.37f, 0.42f};

    // One directional light. `sunDirection` is the way the light travels (a face whose
    // normal points against it is lit fully).
    static inline glm::vec3 sunDirection{-0.3f, -0.8f, 0.5f};
    static inline glm::vec3 sunColor{1.0f, 0.96f, 0.88f};
    static inline float sunIntensity = 0.85f;

    // The sky: a vertical gradient behind cameras that clear to the skybox.
    static inline glm::vec4 skyTopColor{0.36f, 0.58f, 0.86f, 1.0f};
    static inline glm::vec4 skyBottomColor{0.82f, 0.89f, 0.96f, 1.0f};

    // Linear fog by distance from the camera; off by default.
    static inline bool fog = false;
    static inline glm::vec3 fogColor{0.8f, 0.85f, 0.9f};
    static inline float fogStartDistance = 10.0f;
    static inline float fogEndDistance = 60.0f;

    static void ResetStatics();
    // Light falling on a face with unit normal `normal` (world space): ambient plus the sun.
    static glm::vec3 LightAt(const glm::vec3& normal);
    // Colour of a face with unit normal `normal` (world space) and base colour `albedo` under
    // the sun and ambient light; alpha is kept.
    static glm::vec4 Shade(const glm::vec4& albedo, const glm::vec3& normal);
    // Mixes fog into a colour seen at `distance`; unchanged when fog is off.
    static glm::vec4 ApplyFog(const glm::vec4& color, float distance);
};

} // namespace engine
