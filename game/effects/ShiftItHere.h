#pragma once
#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

// A hint marker that bobs up and down until the stage reaches its result.
class ShiftItHere : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    engine::SequencePtr _loop;
};
