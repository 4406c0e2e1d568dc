#pragma once
#include <span>
#include <string>
#include <vector>
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiRect.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// Scene-tree and texture helpers.
class ExtensionMethods {
public:
    // Depth-first over the descendants in child order, each child compared by name before its
    // own subtree is searched; inactive ones included. Null when none matches (or no transform).
    static engine::Transform* FindInChildren(const engine::Transform* transform, const std::string& name);
    static engine::GameObject* FindInChildren(const engine::GameObject* object, const std::string& name);
    // The direct children, in order (a copy: safe to reparent while walking it).
    static std::vector<engine::Transform*> GetChildren(const engine::Transform* transform);

    // A width x height crop centred in the texture, shifted by the paddings (integer halves).
    static engine::UiRect ClipRectMiddleCenter(const engine::Texture& texture, int width, int height, int paddingH = 0,
                                               int paddingV = 0);
    // clip = {width, height[, paddingH[, paddingV]]}; fewer than two values is std::invalid_argument.
    static engine::UiRect ClipRectMiddleCenter(const engine::Texture& texture, std::span<const int> clip);
    // A sprite covering the whole texture with its pivot at the lower-left corner (no texture:
    // std::invalid_argument).
    static engine::SpritePtr CreateNativeSizeSprite(const engine::TexturePtr& texture);
};
