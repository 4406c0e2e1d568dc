/*
 * Makes sprites that cover a whole texture and turns a sprite's pixel rectangle into texture
 * coordinates.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::FromTexture(TexturePtr tex, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // The size must be read before tex is moved from below.
    s->rect = {0, 0, float(tex->Width()), float(tex->Height())};
    s->texture = std::move(tex);
    return s;
}

glm::vec4 Sprite::UvRect() const {
    if (!texture) return {0, 0, 1, 1};
    float w = float(texture->Width()), h = float(texture->Height());
    // A 32 pixel wide rect at x 64 of a 256 wide texture spans u 0.25 to 0.375.
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

} // namespace engine
