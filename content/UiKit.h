#pragma once
#include <memory>
#include <string>
#include <glm/glm.hpp>
#include "engine/render/Sprite.h"

namespace engine {
class Animator;
class AnimatorController;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}

// Small builders the scene files share: UI objects, procedural sprites, animator loading.
namespace content::ui {

engine::RectTransform* Object(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                              glm::vec2 size);
// Stretched over the whole parent.
engine::RectTransform* FullScreen(const std::string& name, engine::Transform* parent);
engine::Image* AddImage(engine::RectTransform* rt, glm::vec4 color, engine::SpritePtr sprite = nullptr);
engine::Text* AddText(engine::RectTransform* rt, const std::string& text, float size, glm::vec4 color,
                      bool bold = false);

// A soft-edged ring (inner radius as a share of the outer one).
engine::SpritePtr Ring(int size, float inner = 0.62f);
// A filled rounded rectangle.
engine::SpritePtr RoundedRect(int width, int height, int radius);

// The controller assets/Animators/<name>.json, read afresh; null with `error` naming the file and
// the reason when it is missing or malformed.
std::shared_ptr<engine::AnimatorController> ReadAnimatorController(const std::string& controllerName, std::string* error);

// Adds an Animator with the controller assets/Animators/<name>.json; logs and returns null
// when the asset is missing or malformed.
engine::Animator* AddAnimator(engine::GameObject* go, const std::string& controllerName);

} // namespace content::ui
