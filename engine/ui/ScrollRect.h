#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;

// A scroll view: dragging (or the mouse wheel) moves `content` inside `viewport` (this object's
// rect when none is set). Put a raycast-target graphic on the viewport (or content) so pointers
// hit it, and a RectMask2D on the viewport to clip.
//
// normalizedPosition is 0 at the left / bottom edge of the content and 1 at the right / top.
// Movement: Unrestricted; Elastic (may be pulled past the edges, springs back); Clamped (never
// shows anything beyond the content). After a release the content coasts (inertia) unless off.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    UiEvent<glm::vec2> onValueChanged; // the new normalized position

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* rt);
    RectTransform* Viewport() const; // the one set, else this object's rect
    void SetViewport(RectTransform* rt) { _viewport.Reset(rt); }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType m) { _movementType = m; }
    float Elasticity() const { return _elasticity; } // seconds to spring back
    void SetElasticity(float s) { _elasticity = s; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    // Fraction of the velocity kept after one second of coasting.
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float r) { _decelerationRate = r; }
    // Canvas units moved per wheel notch.
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float s) { _scrollSensitivity = s; }

    glm::vec2 Velocity() const { return _velocity; }
    void SetVelocity(glm::vec2 v) { _velocity = v; }
    void StopMovement() { _velocity = glm::vec2(0.0f); }
    bool IsDragging() const { return _dragging; }

    glm::vec2 NormalizedPosition();
    void SetNormalizedPosition(glm::vec2 p);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 Size() const { return max - min; }
    };
    // Content and view boxes in the viewport's local space.
    bool UpdateBounds();
    // How far the content must move (viewport space) to respect the bounds after moving by delta.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    // Viewport-space vector to the content parent's space.
    glm::vec2 ViewToContent(glm::vec2 v) const;
    glm::vec2 ContentToView(glm::vec2 v) const;
    void SetContentAnchoredPosition(glm::vec2 p);
    void SetNormalizedPositionAxis(float value, int axis);
    void NotifyIfMoved();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Clamped;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 40.0f;

    Bounds _view;
    Bounds _contentBounds;
    glm::vec2 _velocity{0.0f};
    bool _dragging = false;
    glm::vec2 _pointerStart{0.0f};      // viewport space
    glm::vec2 _contentStart{0.0f};      // content anchored position at the drag start
    glm::vec2 _prevPosition{0.0f};      // content anchored position last frame
    glm::vec2 _notifiedPosition{0.0f};  // content position last reported through onValueChanged
};

} // namespace engine
