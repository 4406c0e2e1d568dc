#pragma once
#include <memory>
#include <string>
#include <glm/glm.hpp>
#include "engine/render/Texture.h"

namespace engine {

struct FontStyle {
    std::string font = "default"; // "default" (sans), "cjk" (Japanese-capable)
    float size = 36.0f;          // pixels
    bool bold = false;
};

// Real font metrics and rasterising of one run of plain text. The platform supplies it
// (SDL_ttf); without one, measurements fall back to a fixed-advance estimate.
class TextBackend {
public:
    virtual ~TextBackend() = default;
    virtual glm::vec2 Measure(const std::string& utf8, const FontStyle& style) = 0;
    virtual float LineHeight(const FontStyle& style) = 0;
    virtual float Ascent(const FontStyle& style) = 0;
    // White glyphs on transparent; the caller tints. Null for empty text.
    virtual TexturePtr Rasterize(const std::string& utf8, const FontStyle& style) = 0;

    static void Set(std::shared_ptr<TextBackend> backend);
    static TextBackend* Get(); // never null: falls back to the estimate
};

} // namespace engine
