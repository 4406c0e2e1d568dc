#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

// Clips the drawing of its subtree to this object's rect (its screen bounding box), and hides
// the clipped parts from pointer hits. Put it on a scroll view's viewport.
class RectMask2D : public Behaviour {};

} // namespace engine
