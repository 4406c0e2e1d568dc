#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class RectTransform;

// Base of everything a canvas draws. Lives on an object whose transform is a RectTransform and
// builds its triangles in that rect's local space; the canvas turns them into screen pixels.
//
// The drawn colour is color() times a tint that state transitions cross-fade (so a button's
// pressed look never overwrites the colour game code set) times the alpha of enclosing
// CanvasGroups.
class Graphic : public Behaviour {
public:
    glm::vec4 Color() const { return _color; }
    virtual void SetColor(const glm::vec4& c);
    // Keeps red, green and blue.
    void SetAlpha(float a);

    // Whether pointer hits land on this graphic. Transparency does not matter: an invisible
    // graphic still catches touches unless this is off.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    // The tint at the current time, and fading it: over `duration` seconds (0: at once) of
    // unscaled time (or scaled game time when !ignoreTimeScale). With useAlpha false the alpha
    // is left alone; with useRgb false only the alpha changes.
    glm::vec4 Tint() const;
    void CrossFadeColor(const glm::vec4& target, float duration, bool ignoreTimeScale = true, bool useAlpha = true,
                        bool useRgb = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = true);

    RectTransform* GetRectTransform() const;
    // The root canvas drawing this graphic, or null.
    Canvas* GetCanvas() const;

    // Builds the geometry (local rect space, colours applied) and runs the mesh modifiers of
    // this object. Empty when there is no RectTransform.
    void BuildMesh(UiMesh& out);

    // Hit test of a point in local space (already known to be inside the rect's plane).
    virtual bool IsRaycastLocationValid(glm::vec2 localPoint) const;

    // Resize to the content's own size (sprites, textures); nothing by default.
    virtual void SetNativeSize() {}

protected:
    virtual void OnPopulateMesh(UiMesh& out) = 0;
    // color() * Tint(): what plain geometry should use.
    glm::vec4 VertexColor() const { return _color * Tint(); }

private:
    double Now(bool unscaled) const;

    glm::vec4 _color{1.0f};
    bool _raycastTarget = true;
    // The tint cross-fade.
    glm::vec4 _tintFrom{1.0f};
    glm::vec4 _tintTo{1.0f};
    double _fadeStart = 0.0;
    float _fadeDuration = 0.0f;
    bool _fadeUnscaled = true;
};

} // namespace engine
