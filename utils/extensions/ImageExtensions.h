#pragma once
#include "engine/ui/Image.h"

namespace TQUL::Extensions {

class ImageExtensions {
public:
    // Keeps the colour's red, green and blue.
    static void SetAlpha(engine::Image* image, float alpha) {
        glm::vec4 c = image->Color();
        c.a = alpha;
        image->SetColor(c);
    }
};

} // namespace TQUL::Extensions
