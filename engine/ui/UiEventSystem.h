#pragma once
#include <map>
#include "engine/core/FrameSystem.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Turns touches (and the mouse, as pointer -1, while no finger is down) into UI pointer events.
// Runs in PreUpdate, so handlers fire before any behaviour's Update of the frame.
//
// Per pointer and frame: enter/exit as the element under it changes (touches hover only while
// down); on a press, PointerDown to the first handler up from the hit (that object, or the
// first click handler, becomes pointerPress), and the first drag handler becomes pointerDrag;
// while held, a move past the drag threshold sends BeginDrag then Drag (a drag taken by another
// object sends PointerUp to the pressed one and cancels its click); on release, PointerUp to
// pointerPress, PointerClick when released over the same click handler, Drop, then EndDrag.
// A cancelled touch releases without a click. The mouse wheel sends Scroll.
class UiEventSystem : public FrameSystem {
public:
    const char* SystemName() const override { return "UiEventSystem"; }
    void PreUpdate() override;
    void Reset() override;

    // Off: no pointer events at all (pointers in progress are released without clicks).
    bool InputEnabled() const { return _inputEnabled; }
    void SetInputEnabled(bool on);

    // The event data of a pointer in progress (touch id, or -1 for the mouse), or null.
    const PointerEventData* Pointer(int pointerId) const;

private:
    void ProcessPointer(PointerEventData& d, glm::vec2 pos, bool press, bool held, bool release, bool cancel,
                        bool hoverWhenUp);
    void Press(PointerEventData& d, GameObject* current);
    void Release(PointerEventData& d, GameObject* current, bool cancel);
    void Drag(PointerEventData& d);
    void EnterExit(PointerEventData& d, GameObject* newEnter);
    void ReleaseAll();

    std::map<int, PointerEventData> _pointers;
    bool _inputEnabled = true;
};

} // namespace engine
