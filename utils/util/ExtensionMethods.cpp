/*
 * Finds objects by name in a scene tree and works out centred crops and sprites for textures. The
 * object search and the span form of the crop only convert their arguments and results; the
 * transform search and the integer crop do the work. Nothing is kept between calls.
 */
#include "utils/util/ExtensionMethods.h"

#include <stdexcept>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

engine::Transform* ExtensionMethods::FindInChildren(const engine::Transform* transform, const std::string& name) {
    if (!transform) return nullptr;
    for (engine::Transform* child : transform->Children()) {
        if (child->GetGameObject()->Name() == name) return child;
        // A match deeper under an earlier child wins over a later sibling of the same name. The
        // starting transform itself is never compared.
        if (engine::Transform* found = FindInChildren(child, name)) return found;
    }
    return nullptr;
}

engine::GameObject* ExtensionMethods::FindInChildren(const engine::GameObject* object, const std::string& name) {
    if (!object) return nullptr;
    engine::Transform* found = FindInChildren(object->GetTransform(), name);
    return found ? found->GetGameObject() : nullptr;
}

std::vector<engine::Transform*> ExtensionMethods::GetChildren(const engine::Transform* transform) {
    if (!transform) return {};
    return transform->Children();
}

engine::UiRect ExtensionMethods::ClipRectMiddleCenter(const engine::Texture& texture, int width, int height,
                                                      int paddingH, int paddingV) {
    // Integer division drops the half: a 50 wide crop of a 101 wide texture starts at 25. Nothing
    // is clamped, so a 130 wide crop of a 100 wide one starts at -15.
    const int x = paddingH + (texture.Width() - width) / 2;
    const int y = paddingV + (texture.Height() - height) / 2;
    return engine::UiRect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                          static_cast<float>(height)};
}

engine::UiRect ExtensionMethods::ClipRectMiddleCenter(const engine::Texture& texture, std::span<const int> clip) {
    // Checked first because indexing a span does not check its bounds.
    if (clip.size() < 2) throw std::invalid_argument("ClipRectMiddleCenter: the clip needs a width and a height");
    return ClipRectMiddleCenter(texture, clip[0], clip[1], clip.size() > 2 ? clip[2] : 0, clip.size() > 3 ? clip[3] : 0);
}

engine::SpritePtr ExtensionMethods::CreateNativeSizeSprite(const engine::TexturePtr& texture) {
    if (!texture) throw std::invalid_argument("CreateNativeSizeSprite: no texture");
    auto sprite = engine::Sprite::FromTexture(texture, texture->name);
    sprite->pivot = {0.0f, 0.0f};
    return sprite;
}
