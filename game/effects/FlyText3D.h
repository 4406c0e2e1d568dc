#pragma once
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine { class WorldText; }

// A word in the 3D stage that rises and disappears.
class FlyText3D : public engine::Behaviour {
public:
    float _lifetime = 0.5f;
    float _height = 0.4f;
    float _duration = 0.5f;
    engine::Ref<engine::WorldText> _text;
    engine::Ref<engine::Transform> _flyRoot;
    bool _delete = false;

    void Init(const std::string& text, bool deleteWhenDone);
    void Play();
};
