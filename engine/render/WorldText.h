#pragma once
#include <string>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextBackend.h"

namespace engine {

class SpriteRenderer;

// Plain text standing in the world (written on a prop, floating over a head). The installed
// TextBackend rasterises it, line by line ('\n' breaks lines, each centred), into one texture
// that a SpriteRenderer on the same object draws in the object's XY plane; the renderer is added
// when missing. Glyphs are white and tinted by the colour. Without a rasterising backend (or
// with empty text) nothing is drawn.
//
// The texture is rebuilt lazily: after a change, at the next GetSprite() call or LateUpdate.
class WorldText : public Behaviour {
public:
    const std::string& GetText() const { return _text; }
    void SetText(const std::string& text);
    const FontStyle& Style() const { return _style; }
    void SetStyle(const FontStyle& style);
    void SetFontSize(float pixels);
    void SetBold(bool bold);
    bool Bold() const { return _style.bold; }
    glm::vec4 Color() const { return _color; }
    void SetColor(const glm::vec4& color);
    // World height of one line of text.
    float LineHeight() const { return _lineHeight; }
    void SetLineHeight(float worldUnits);
    // 0..1 of the text's box, from its bottom-left; (0.5, 0.5) centres it on the object.
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 pivot);
    // Widest the text may stand; longer text is drawn smaller to fit. 0: no limit.
    float MaxWidth() const { return _maxWidth; }
    void SetMaxWidth(float worldUnits);
    // Order among sprites of the same camera.
    void SetSortingOrder(int order);

    // The drawn sprite, rebuilt first if the text changed; null when nothing is drawn.
    SpritePtr GetSprite();
    // World size of the drawn text (zero when nothing is drawn).
    glm::vec2 WorldSize();

    void Awake() override;
    void LateUpdate() override;

private:
    SpriteRenderer* Renderer();
    void Rebuild();

    std::string _text;
    FontStyle _style{"default", 64.0f, false};
    glm::vec4 _color{0.0f, 0.0f, 0.0f, 1.0f};
    float _lineHeight = 0.1f;
    float _maxWidth = 0.0f;
    glm::vec2 _pivot{0.5f, 0.5f};
    int _sortingOrder = 0;
    bool _dirty = true;
    SpritePtr _sprite;
};

} // namespace engine
