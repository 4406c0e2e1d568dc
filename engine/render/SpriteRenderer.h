#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite as a flat quad in the world: the object's XY plane, one world unit per
// `pixelsPerUnit` sprite pixels, placed by the sprite's pivot (0..1 from its bottom-left).
// Seen from both sides. Sprites and particles draw after the meshes of the same camera, by
// sortingOrder, then back to front.
class SpriteRenderer : public Behaviour {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr s) : sprite(std::move(s)) {}
    SpritePtr sprite; // nothing is drawn without one
    glm::vec4 color{1.0f};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    // Corners in local space (bottom-left, top-left, top-right, bottom-right) and their uvs.
    void LocalQuad(glm::vec3 corners[4], glm::vec2 uvs[4]) const;
};

} // namespace engine
