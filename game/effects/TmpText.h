#pragma once
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class Text; }

// A numbered on-screen text the effect manager keeps by id.
class TmpText : public engine::Behaviour {
public:
    engine::Ref<engine::Text> Text;
    void SetText(const std::string& text);
};
