#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

// A sprite (or a plain colour when there is none) drawn in the rect.
//
// Types: Simple stretches the sprite over the rect; Sliced keeps the sprite's border (nine
// slices; without a border it draws like Simple); Filled draws a part of the sprite given by
// fillAmount along fillMethod.
//
// Fill origins use these numbers: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left (the constants below). Radial fills sweep
// clockwise unless fillClockwise is off, with the angle measured in the rect's normalised
// square, so 0.25 always covers exactly one quadrant.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    static constexpr int kOriginLeft = 0, kOriginRight = 1;
    static constexpr int kOriginBottom = 0, kOriginTop = 1;
    static constexpr int kOrigin360Bottom = 0, kOrigin360Right = 1, kOrigin360Top = 2, kOrigin360Left = 3;

    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(SpritePtr s) { _sprite = std::move(s); }
    // Shown instead of the sprite while set (state looks, temporary icons).
    const SpritePtr& OverrideSprite() const { return _overrideSprite; }
    void SetOverrideSprite(SpritePtr s) { _overrideSprite = std::move(s); }
    const SpritePtr& ActiveSprite() const { return _overrideSprite ? _overrideSprite : _sprite; }

    Type GetType() const { return _type; }
    void SetType(Type t) { _type = t; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int o) { _fillOrigin = o; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float f); // clamped to 0..1
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool on) { _fillClockwise = on; }
    // Sliced: draw the middle slice.
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool on) { _fillCenter = on; }
    // Simple and Filled: fit the sprite's aspect inside the rect (placed by the pivot).
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on) { _preserveAspect = on; }

    // The rect takes the sprite's size in pixels (at 100 pixels per unit; sprites with another
    // pixelsPerUnit scale accordingly).
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(UiMesh& out) override;

private:
    UiRect DrawRect() const;
    void AddSimple(UiMesh& out, const UiRect& r) const;
    void AddSliced(UiMesh& out, const UiRect& r) const;
    void AddFilled(UiMesh& out, const UiRect& r) const;
    void AddRadial(UiMesh& out, const UiRect& r) const;
    UiVertex VertexAt(glm::vec2 p, const UiRect& r, const glm::vec4& color) const;

    SpritePtr _sprite;
    SpritePtr _overrideSprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    bool _fillCenter = true;
    bool _preserveAspect = false;
};

} // namespace engine
