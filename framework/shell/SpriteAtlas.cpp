#include "framework/shell/SpriteAtlas.h"

#include "engine/resources/Resources.h"

namespace TQUL::Utils {

SpriteAtlas::SpriteAtlas(const std::string& path) {
    // The root itself is no sprite file; asking for it would only log a refused path.
    if (!path.empty())
        if (engine::SpritePtr single = engine::Resources::LoadSprite(path)) _sprites.push_back(std::move(single));
    for (auto& [name, sprite] : engine::Resources::LoadAll<engine::Sprite>(path))
        if (sprite) _sprites.push_back(std::move(sprite));
}

engine::SpritePtr SpriteAtlas::GetSprite(const std::string& spriteName) const {
    for (const auto& sprite : _sprites)
        if (sprite && sprite->name == spriteName) return sprite;
    return nullptr;
}

} // namespace TQUL::Utils
