#pragma once
#include <glm/glm.hpp>
#include "engine/core/Transform.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Placement of a UI element inside its parent's rectangle.
//
// The parent's rect (zero-sized at the parent's origin when the parent is not a RectTransform)
// gives each axis an anchor range [anchorMin, anchorMax]. The element's size is
//   parentSize * (anchorMax - anchorMin) + sizeDelta
// and its pivot sits at anchoredPosition from the anchor reference point, the point of the
// anchor range the pivot selects (for equal anchors, the anchor point itself).
//
// Layout is pushed, not pulled: Transform's local position is recomputed whenever anything the
// layout depends on changes (these setters, the parent, a parent's size), and the change flows
// down to descendant RectTransforms. So Transform's world math (LocalToWorldMatrix, Position,
// TransformPoint) is always right. Setting the local or world position directly moves the
// element: anchoredPosition is derived back from the new local position.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Bottom, Top };

    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 v);
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // Pivot in the element's own rect (0,0 lower-left, 1,1 upper-right). Changing it keeps
    // anchoredPosition, so the rect moves around the anchor point.
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 v);
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 v);
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 v);

    // Lower-left / upper-right corner relative to the lower-left / upper-right anchor.
    glm::vec2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    void SetOffsetMin(glm::vec2 v);
    glm::vec2 OffsetMax() const { return _anchoredPosition + _sizeDelta * (glm::vec2(1.0f) - _pivot); }
    void SetOffsetMax(glm::vec2 v);

    // The rect in local space: its origin is the pivot.
    UiRect Rect() const;
    glm::vec2 Size() const;
    // Makes the size along `axis` exactly `size` with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge (both anchors on it) at `inset` from it, `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in order bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(glm::vec3 out[4]) const;
    // The same in world space; for a screen-space canvas world space is screen pixels with the
    // origin at the bottom-left.
    void GetWorldCorners(glm::vec3 out[4]) const;

    // The point of this rect's plane under a screen point (pixels, bottom-left origin), in local
    // space. False when the plane is seen edge-on.
    bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    // The parent's rect, or an empty rect at the origin when the parent is no RectTransform.
    UiRect ParentRect() const;

protected:
    void OnPlacementChanged() override;

private:
    glm::vec2 AnchorReferencePoint() const;
    // Recomputes the local position from the layout fields, then the descendants' when this
    // rect's size or pivot changed.
    void Relayout();

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};
    glm::vec2 _syncedPosition{0.0f}; // the local x, y we last wrote
    // Size and pivot the children were last placed for: children depend on nothing else.
    glm::vec2 _placedSize{0.0f};
    glm::vec2 _placedPivot{0.0f};
    bool _childrenPlaced = false;
    bool _syncing = false;
};

} // namespace engine
