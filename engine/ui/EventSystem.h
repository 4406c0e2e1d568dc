#pragma once
#include <functional>
#include <memory>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class UiEventSystem;

// UI hit tests, selection and event dispatch. Pointer input itself is turned into events by
// the UiEventSystem frame system (install it once with Install()).
class EventSystem {
public:
    // Every raycast-target graphic under the point (screen pixels, bottom-left origin), top-most
    // first: overlay canvases before camera ones, higher sortingOrder first, then reverse
    // drawing order. Inactive objects, disabled graphics, graphics with raycastTarget off,
    // subtrees of a CanvasGroup that does not block raycasts, and parts clipped by a
    // RectMask2D are never hit.
    static std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint);
    // Whether that pointer (a finger id, or -1 for the mouse) is over any UI element now.
    static bool IsPointerOverGameObject(int pointerId = PointerEventData::kMousePointerId);

    // Pixels a pointer must travel from its press before a drag begins (default 10).
    static float DragThreshold();
    static void SetDragThreshold(float pixels);

    // The selected object (the last Selectable pressed); selecting sends OnDeselect to the old
    // one and OnSelect to the new one.
    static GameObject* CurrentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* go);

    static UiEventSystem* Current(); // null when not installed
    static UiEventSystem* Install(); // adds the frame system unless it is there

    // ---- dispatch
    // Whether `go` has an active component handling events of type H.
    template <class H> static bool CanHandle(const GameObject* go, UiEventType type) {
        if (!go || go->IsDestroyed()) return false;
        for (auto& c : go->Components()) {
            if (!Live(c.get())) continue;
            if (auto* h = dynamic_cast<H*>(c.get()); h && h->HandlesEvent(type)) return true;
        }
        return false;
    }
    // The first object from `start` up through its ancestors that handles H, or null.
    template <class H> static GameObject* GetEventHandler(GameObject* start, UiEventType type) {
        for (Transform* t = start ? start->GetTransform() : nullptr; t; t = t->Parent())
            if (CanHandle<H>(t->GetGameObject(), type)) return t->GetGameObject();
        return nullptr;
    }
    // Calls fn on every active handler on `target` itself; a throwing handler is logged and
    // the others still run. True when at least one handler ran.
    template <class H> static bool Execute(GameObject* target, UiEventType type, const std::function<void(H&)>& fn) {
        if (!target || target->IsDestroyed()) return false;
        // Handlers may add or remove components; keep them alive and iterate a snapshot.
        auto comps = target->Components();
        bool any = false;
        for (auto& c : comps) {
            if (!Live(c.get())) continue;
            auto* h = dynamic_cast<H*>(c.get());
            if (!h || !h->HandlesEvent(type)) continue;
            any = true;
            try {
                fn(*h);
            } catch (...) {
                ReportHandlerException(target);
            }
        }
        return any;
    }
    // Execute on GetEventHandler(start); returns the object that handled it, or null.
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* start, UiEventType type, const std::function<void(H&)>& fn) {
        GameObject* target = GetEventHandler<H>(start, type);
        if (target) Execute<H>(target, type, fn);
        return target;
    }

    // Drops the selection and restores the default drag threshold.
    static void ResetState();

private:
    static bool Live(const Component* c) {
        if (!c || c->IsDestroyed()) return false;
        if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->IsActiveAndEnabled();
        return c->GetGameObject() && c->GetGameObject()->ActiveInHierarchy();
    }
    static void ReportHandlerException(const GameObject* target);
};

} // namespace engine
