#pragma once
#include <string>
#include <glm/glm.hpp>

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
}

// The few UI builders the service stand-ins need for their own overlays (adverts, the review
// prompt), which sit above everything the game draws.
namespace sdk::ui {

// A rect `size` big at `pos` from the anchor point.
engine::RectTransform* Box(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                           glm::vec2 size);
// A rect stretched over its parent.
engine::RectTransform* Fill(const std::string& name, engine::Transform* parent);
engine::Image* Paint(engine::RectTransform* rt, glm::vec4 color);
// Centred text that never catches touches: the button or backdrop under it does.
engine::Text* Label(engine::RectTransform* rt, const std::string& text, float size, glm::vec4 color, bool bold = false);

} // namespace sdk::ui
