#pragma once
#include <functional>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

using EventTriggerType = UiEventType;

// Calls listeners for chosen pointer events of its object. It claims only the event types it
// has entries for, so, say, a PointerEnter trigger on a button inside a scroll view does not
// steal the view's drags.
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UiEvent<PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    // The first entry of that type, added when there is none.
    Entry& GetOrAddEntry(EventTriggerType type);
    // Adds a listener to the entry of that type; returns its id within that entry.
    int AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn);

    bool HandlesEvent(UiEventType type) const override;

    void OnPointerEnter(PointerEventData& d) override { Fire(UiEventType::PointerEnter, d); }
    void OnPointerExit(PointerEventData& d) override { Fire(UiEventType::PointerExit, d); }
    void OnPointerDown(PointerEventData& d) override { Fire(UiEventType::PointerDown, d); }
    void OnPointerUp(PointerEventData& d) override { Fire(UiEventType::PointerUp, d); }
    void OnPointerClick(PointerEventData& d) override { Fire(UiEventType::PointerClick, d); }
    void OnInitializePotentialDrag(PointerEventData& d) override { Fire(UiEventType::InitializePotentialDrag, d); }
    void OnBeginDrag(PointerEventData& d) override { Fire(UiEventType::BeginDrag, d); }
    void OnDrag(PointerEventData& d) override { Fire(UiEventType::Drag, d); }
    void OnEndDrag(PointerEventData& d) override { Fire(UiEventType::EndDrag, d); }
    void OnDrop(PointerEventData& d) override { Fire(UiEventType::Drop, d); }
    void OnScroll(PointerEventData& d) override { Fire(UiEventType::Scroll, d); }

private:
    void Fire(UiEventType type, PointerEventData& d);
};

} // namespace engine
