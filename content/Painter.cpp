/*
 * Converts the painted float pixels to bytes and wraps them in a named sprite.
 */
#include "content/Painter.h"

#include "engine/render/Texture.h"

namespace content {

engine::SpritePtr Painter::Finish(const std::string& name, float unitsWide) const {
    std::vector<uint8_t> rgba(_px.size() * 4);
    // Adding 0.5 rounds instead of truncating: 0.5 becomes 128, not 127.
    for (size_t i = 0; i < _px.size(); ++i)
        for (int c = 0; c < 4; ++c)
            rgba[i * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>(std::clamp(_px[i][c], 0.0f, 1.0f) * 255.0f + 0.5f);
    auto tex = engine::Texture::Create(_w, _h, std::move(rgba));
    tex->name = name;
    auto s = engine::Sprite::FromTexture(tex, name);
    // A 256-pixel canvas meant to be 2 units wide gets 128 pixels per unit.
    s->pixelsPerUnit = static_cast<float>(_w) / unitsWide;
    return s;
}

} // namespace content
