#pragma once
#include <string>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class Text; }

// A word that rises 200 canvas units over its display time, fast at first, slowing to a stop.
class FlyText : public engine::Behaviour {
public:
    engine::Ref<engine::Text> FlyTxt;

    void Init(const std::string& text, float dispTime);
    void Init(const std::string& text, glm::vec4 color, float dispTime);

    static constexpr float RISE = 200.0f;
};
