#pragma once
#include <string>
#include <glm/glm.hpp>
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}
namespace UITemplate::Scripts::General {
class CoinView;
class StateSwitchButton;
}

// The look the game's screens share: colours, panels, buttons, labels, the coin read-out.
namespace content::screens {

namespace colors {
inline constexpr glm::vec4 Paper{1.0f, 0.98f, 0.93f, 1.0f};
inline constexpr glm::vec4 Ink{0.16f, 0.18f, 0.28f, 1.0f};
inline constexpr glm::vec4 SoftInk{0.38f, 0.40f, 0.50f, 1.0f};
inline constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 Dim{0.05f, 0.06f, 0.10f, 0.72f};
inline constexpr glm::vec4 Go{0.20f, 0.70f, 0.36f, 1.0f};
inline constexpr glm::vec4 Video{0.96f, 0.56f, 0.12f, 1.0f};
inline constexpr glm::vec4 Quiet{0.58f, 0.60f, 0.66f, 1.0f};
inline constexpr glm::vec4 Alarm{0.90f, 0.24f, 0.26f, 1.0f};
inline constexpr glm::vec4 Gold{0.99f, 0.78f, 0.16f, 1.0f};
inline constexpr glm::vec4 GoldDark{0.80f, 0.52f, 0.05f, 1.0f};
inline constexpr glm::vec4 Blue{0.24f, 0.46f, 0.84f, 1.0f};
} // namespace colors

engine::RectTransform* Rect(engine::GameObject* go);
// A UI object at `pos` from the anchor point, `size` big.
engine::GameObject* Node(engine::Transform* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                         glm::vec2 size);
// Stretched over the parent, inset on every side.
engine::GameObject* Fill(engine::Transform* parent, const std::string& name, float inset = 0.0f);

// A rounded panel (nine-sliced, so any size keeps its corners).
engine::Image* RoundPanel(engine::GameObject* go, glm::vec4 color, int radius = 36);
engine::Image* Disc(engine::GameObject* go, glm::vec4 color);
// A label that lets touches through to what lies under it.
engine::Text* Label(engine::GameObject* go, const std::string& text, float size, glm::vec4 color, bool bold = false);

// A rounded button with a caption, and a darker lip under it so it reads as pressable.
engine::Button* LabelButton(engine::Transform* parent, const std::string& name, const std::string& caption,
                            glm::vec4 color, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, float fontSize = 56.0f);

// A coin icon followed by the amount; the read-out's label is left aligned after the icon.
UITemplate::Scripts::General::CoinView* CoinReadout(engine::Transform* parent, const std::string& name,
                                                    glm::vec2 anchor, glm::vec2 pos, float height,
                                                    glm::vec4 textColor = colors::Ink);

// An ON/OFF pill for a setting.
UITemplate::Scripts::General::StateSwitchButton* Switch(engine::Transform* parent, const std::string& name,
                                                        glm::vec2 anchor, glm::vec2 pos);

// Grows and shrinks forever (a call to action).
void Pulse(engine::GameObject* go, float scale = 1.08f, float period = 0.7f);

} // namespace content::screens
