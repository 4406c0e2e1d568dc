#pragma once
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class Animator; class GameObject; }

// Holds one model instance with its animator and eye line.
class ModelData : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::GameObject> Root;
    engine::Ref<engine::Transform> EyeLine;
    void Init(const std::string& templ);
};

// A marker type for coin objects.
class Coin : public engine::Behaviour {};
