#pragma once
#include <glm/glm.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class Canvas;
class Graphic;

// One UI element under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    glm::vec2 screenPosition{0.0f};
    int sortingOrder = 0; // of the canvas
    int depth = 0;        // draw index within the canvas; higher is drawn later (on top)

    bool IsValid() const { return static_cast<bool>(gameObject); }
};

} // namespace engine
