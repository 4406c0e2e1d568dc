/*
 * Finds the graphics under a screen point, keeps the current selection and the drag threshold, and
 * gives access to the installed UiEventSystem. Hit tests walk the canvases and their entries in
 * reverse drawing order, so the first result is the top-most. Selection and threshold are shared
 * by the whole process until ResetState.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {
namespace {
constexpr float kDefaultDragThreshold = 10.0f;
float g_dragThreshold = kDefaultDragThreshold;
Ref<GameObject> g_selected;
} // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    std::vector<RaycastResult> out;
    auto canvases = Canvas::AllCanvases();
    // Top-most canvas first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        // Brings the root rect up to date with the screen first, since clip rects and point
        // conversion depend on it.
        canvas->Refresh();
        auto entries = canvas->CollectGraphics();
        // Later entries are drawn on top, so they are tested first; i is also reported as the
        // depth, which makes a higher depth nearer the top within one canvas.
        for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
            const Canvas::Entry& e = entries[static_cast<size_t>(i)];
            Graphic* g = e.graphic;
            if (!g->RaycastTarget() || !e.blocksRaycasts) continue;
            if (e.clipped && !(screenPoint.x >= e.clip.x && screenPoint.y >= e.clip.y &&
                               screenPoint.x <= e.clip.x + e.clip.z && screenPoint.y <= e.clip.y + e.clip.w))
                continue;
            RectTransform* rt = g->GetRectTransform();
            if (!rt) continue;
            glm::vec2 local;
            if (!rt->ScreenPointToLocalPoint(screenPoint, local) || !g->IsRaycastLocationValid(local)) continue;
            RaycastResult r;
            r.gameObject = g->GetGameObject();
            r.graphic = g;
            r.canvas = canvas;
            r.screenPosition = screenPoint;
            r.sortingOrder = canvas->SortingOrder();
            r.depth = i;
            out.push_back(std::move(r));
        }
    }
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    if (pointerId == PointerEventData::kMousePointerId) return !RaycastAll(Input::MousePosition()).empty();
    for (const Touch& t : Input::Touches())
        if (t.fingerId == pointerId) return !RaycastAll(t.position).empty();
    // A finger id that is not among the current touches counts as not over the UI.
    return false;
}

float EventSystem::DragThreshold() { return g_dragThreshold; }
void EventSystem::SetDragThreshold(float pixels) { g_dragThreshold = std::max(0.0f, pixels); }

GameObject* EventSystem::CurrentSelectedGameObject() { return g_selected.Get(); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = g_selected.Get();
    if (old == go) return;
    // The new selection is stored before the callbacks run, so a handler asking for the current
    // selection already sees it.
    g_selected.Reset(go);
    if (old) Execute<IDeselectHandler>(old, UiEventType::Deselect, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go) Execute<ISelectHandler>(go, UiEventType::Select, [](ISelectHandler& h) { h.OnSelect(); });
}

UiEventSystem* EventSystem::Current() { return World::System<UiEventSystem>(); }

UiEventSystem* EventSystem::Install() {
    if (auto* s = Current()) return s;
    World::AddSystem(std::make_unique<UiEventSystem>());
    return Current();
}

void EventSystem::ResetState() {
    g_dragThreshold = kDefaultDragThreshold;
    // Clears the handle directly, so no OnDeselect is sent.
    g_selected.Reset();
}

// Has to be called from inside a catch block, because std::current_exception is null elsewhere.
void EventSystem::ReportHandlerException(const GameObject* target) {
    Debug::LogException(std::current_exception(), target ? target->Name() : std::string("UI event"));
}

} // namespace engine
