#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

// Press feedback for a button object: the object grows to 1.1 times its scale while a pointer
// is down on it and returns to that scale when the pointer is lifted.
class ButtonPush : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr float PUSH_SCALE = 1.1f;

    // Takes the local scale the object has at creation as its resting scale.
    void Awake() override;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

private:
    glm::vec3 _defaultScale{1.0f};
};
