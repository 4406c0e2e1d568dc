#pragma once
#include "engine/render/SpriteRenderer.h"

namespace TQUL::Extensions {

class SpriteExtensions {
public:
    // Keeps the colour's red, green and blue.
    static void SetAlpha(engine::SpriteRenderer* spriteRenderer, float alpha) { spriteRenderer->color.a = alpha; }
};

} // namespace TQUL::Extensions
