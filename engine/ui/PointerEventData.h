#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

// The state of one pointer (a finger, or the mouse with id -1) handed to UI event handlers.
// Positions are screen pixels with the origin at the bottom-left.
struct PointerEventData {
    static constexpr int kMousePointerId = -1;

    int pointerId = kMousePointerId;
    int button = 0; // 0 for touches and the left mouse button
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f}; // since the last frame
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f}; // mouse wheel, for scroll handlers

    Ref<GameObject> pointerEnter;    // the element under the pointer
    Ref<GameObject> pointerPress;    // the handler that took the press (the click candidate)
    Ref<GameObject> rawPointerPress; // the element that was hit at the press
    Ref<GameObject> pointerDrag;     // the handler that gets drag events
    Ref<GameObject> lastPress;
    std::vector<Ref<GameObject>> hovered; // every object the pointer is inside, leaf first

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0.0; // unscaled time of the last press

    // A handler may mark the event used; the event system itself does not look at it.
    bool used = false;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

} // namespace engine
