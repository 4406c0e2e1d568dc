#pragma once
#include <memory>
#include <string>
#include <glm/glm.hpp>
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture with a pivot. Rect is in texture pixels, origin top-left.
struct Sprite {
    std::string name;
    TexturePtr texture;
    glm::vec4 rect{0, 0, 0, 0}; // x, y, w, h
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    // Nine-slice borders in pixels (left, bottom, right, top); zero for a plain sprite.
    glm::vec4 border{0.0f};

    static std::shared_ptr<Sprite> FromTexture(TexturePtr tex, std::string name = {});
    glm::vec2 Size() const { return {rect.z, rect.w}; }
    // UVs of the rect in [0,1], v from the top.
    glm::vec4 UvRect() const;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace engine
