#pragma once
#include <string>
#include <vector>
#include "engine/render/Sprite.h"

namespace TQUL::Utils {

// Every sprite found under one resource path, kept in the order found, looked up by name.
class SpriteAtlas {
public:
    // Loads, synchronously, the sprite stored at `path` itself (if any) followed by every sprite
    // directly inside the folder `path`, in the order the resources list them (by file name).
    explicit SpriteAtlas(const std::string& path);
    // A copy of the given sprites, in order; null entries are kept as given.
    explicit SpriteAtlas(std::vector<engine::SpritePtr> sprites) : _sprites(std::move(sprites)) {}

    const std::vector<engine::SpritePtr>& Sprites() const { return _sprites; }
    // The first sprite whose name equals spriteName exactly, or nullptr.
    engine::SpritePtr GetSprite(const std::string& spriteName) const;

private:
    std::vector<engine::SpritePtr> _sprites;
};

} // namespace TQUL::Utils
