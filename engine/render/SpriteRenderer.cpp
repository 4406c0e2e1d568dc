/*
 * Computes a sprite's quad around its pivot, together with the texture coordinates that match each
 * corner.
 */
#include "engine/render/SpriteRenderer.h"

#include <utility>

namespace engine {

void SpriteRenderer::LocalQuad(glm::vec3 corners[4], glm::vec2 uvs[4]) const {
    glm::vec2 size = sprite ? sprite->Size() : glm::vec2(0.0f);
    // A zero or negative pixelsPerUnit counts as 100, which keeps the division below finite.
    float ppu = sprite && sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
    glm::vec2 pivot = sprite ? sprite->pivot : glm::vec2(0.5f);
    glm::vec2 world = size / ppu;
    // A 200x100 sprite at 100 pixels per unit with a centred pivot runs from -1 to 1 in x and -0.5
    // to 0.5 in y.
    float x0 = -pivot.x * world.x, x1 = x0 + world.x;
    float y0 = -pivot.y * world.y, y1 = y0 + world.y;
    corners[0] = {x0, y0, 0};
    corners[1] = {x0, y1, 0};
    corners[2] = {x1, y1, 0};
    corners[3] = {x1, y0, 0};
    // UvRect runs v from the top of the texture.
    glm::vec4 r = sprite ? sprite->UvRect() : glm::vec4(0, 0, 1, 1);
    float u0 = r.x, u1 = r.z, vTop = r.y, vBottom = r.w;
    // Flips swap texture coordinates and leave the corners alone, so an off-centre pivot keeps its
    // place.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    uvs[0] = {u0, vBottom};
    uvs[1] = {u0, vTop};
    uvs[2] = {u1, vTop};
    uvs[3] = {u1, vBottom};
}

} // namespace engine
