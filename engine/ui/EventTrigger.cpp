/*
 * Maps pointer event types to callbacks: AddListener files a function under its type's entry, and
 * Fire runs the callbacks of the matching entries.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

EventTrigger::Entry& EventTrigger::GetOrAddEntry(EventTriggerType type) {
    for (Entry& e : triggers)
        if (e.eventID == type) return e;
    triggers.push_back(Entry{type, {}});
    return triggers.back();
}

int EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
    return GetOrAddEntry(type).callback.AddListener(std::move(fn));
}

bool EventTrigger::HandlesEvent(UiEventType type) const {
    for (const Entry& e : triggers)
        if (e.eventID == type) return true;
    return false;
}

void EventTrigger::Fire(UiEventType type, PointerEventData& d) {
    // By index: a listener may add entries (and so move the vector).
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) {
            // Invoking a copy keeps the running callback intact when a listener grows triggers and
            // relocates its entries.
            UiEvent<PointerEventData&> cb = triggers[i].callback;
            cb.Invoke(d);
        }
}

} // namespace engine
