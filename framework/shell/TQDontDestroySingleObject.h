#pragma once
#include "engine/core/Behaviour.h"

// Keeps exactly one copy of its object alive across scenes.
class TQDontDestroySingleObject : public engine::Behaviour {
public:
    static inline TQDontDestroySingleObject* Instance = nullptr;
    void Awake() override;
    void OnDestroy() override;
};
