/*
 * Once per frame, turns the state of the fingers and the mouse into events on the UI objects under
 * them. PreUpdate keeps one record per pointer id in a map and passes it through ProcessPointer,
 * which raycasts and then runs the hover, press, drag and release steps in that order. The steps
 * communicate through the record: Press picks the targets that Drag and Release use later, and
 * EnterExit tracks what the pointer is over. Turning input off or losing a finger goes through
 * Release with its cancel flag, which sends neither a click nor a drop.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>
#include <set>
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// Measured from press to press in unscaled time. Presses on one object at 10.0 s and 10.2 s bring
// clickCount to 2; a further one at 10.6 s starts again at 1.
constexpr double kMultiClickSeconds = 0.3;

// Lists every ancestor of `go` including itself, leaf first.
std::vector<GameObject*> Chain(GameObject* go) {
    // A null object gives an empty list.
    std::vector<GameObject*> out;
    for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent()) out.push_back(t->GetGameObject());
    return out;
}

using ES = EventSystem;

} // namespace

const PointerEventData* UiEventSystem::Pointer(int id) const {
    auto it = _pointers.find(id);
    // Points into the map, whose nodes do not move, so it stays valid while other pointers come
    // and go. It dies with its own record: when the finger ends, on Reset or when input is
    // switched off.
    return it == _pointers.end() ? nullptr : &it->second;
}

void UiEventSystem::Reset() {
    // Unlike ReleaseAll, this drops the records without sending up, exit or end-drag events.
    _pointers.clear();
    _inputEnabled = true;
    EventSystem::ResetState();
}

void UiEventSystem::SetInputEnabled(bool on) {
    if (_inputEnabled == on) return;
    _inputEnabled = on;
    if (!on) ReleaseAll();
}

void UiEventSystem::ReleaseAll() {
    for (auto& [id, d] : _pointers) {
        // The up and end-drag events go out before the exits, the same order as when a finger
        // lifts normally.
        Release(d, nullptr, true);
        EnterExit(d, nullptr);
    }
    _pointers.clear();
}

void UiEventSystem::PreUpdate() {
    if (!_inputEnabled) return;
    Canvas::RefreshAll();
    const auto& touches = Input::Touches();

    // Fingers: a record from Began to Ended.
    std::set<int> seen;
    for (const Touch& t : touches) {
        seen.insert(t.fingerId);
        bool began = t.phase == TouchPhase::Began;
        auto it = _pointers.find(t.fingerId);
        if (it == _pointers.end()) {
            if (!began) continue; // a finger that was down before we were watching
            PointerEventData d;
            d.pointerId = t.fingerId;
            d.position = t.position;
            it = _pointers.emplace(t.fingerId, std::move(d)).first;
        }
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // held is true even in the phase that ends the touch, so the last movement still reaches
        // Drag before Release finishes the gesture.
        ProcessPointer(it->second, t.position, began, true, ended, t.phase == TouchPhase::Canceled, false);
        // Erased only after ProcessPointer, so handlers of the final release can still find the
        // record through Pointer().
        if (ended) _pointers.erase(t.fingerId);
    }
    // Fingers that disappeared without an end (input reset): let go without a click.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        // The mouse record never appears in the touch list, so it must be exempt or it would be
        // dropped here.
        if (it->first != PointerEventData::kMousePointerId && !seen.count(it->first)) {
            Release(it->second, nullptr, true);
            EnterExit(it->second, nullptr);
            it = _pointers.erase(it);
        } else {
            ++it;
        }
    }

    // The mouse stands in for a finger while none is down.
    if (touches.empty() && Input::MousePresent()) {
        auto it = _pointers.find(PointerEventData::kMousePointerId);
        if (it == _pointers.end()) {
            PointerEventData d;
            d.pointerId = PointerEventData::kMousePointerId;
            // Starting at the present position makes the first delta zero.
            d.position = Input::MousePosition();
            it = _pointers.emplace(d.pointerId, std::move(d)).first;
        }
        PointerEventData& d = it->second;
        bool press = Input::GetMouseButtonDown(0);
        bool release = Input::GetMouseButtonUp(0);
        // The frame of the button's release counts as held, so its movement is still dragged
        // before the release.
        bool held = Input::GetMouseButton(0) || release;
        ProcessPointer(d, Input::MousePosition(), press, held, release, false, true);
        glm::vec2 wheel = Input::MouseScrollDelta();
        if (wheel != glm::vec2(0.0f)) {
            // Set only around this call, because the mouse record lives on and later events would
            // otherwise carry an old wheel movement. The target is the object ProcessPointer has
            // just hit.
            d.scrollDelta = wheel;
            ES::ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast.gameObject.Get(), UiEventType::Scroll,
                                                 [&](IScrollHandler& h) { h.OnScroll(d); });
            d.scrollDelta = glm::vec2(0.0f);
        }
    }
}

void UiEventSystem::ProcessPointer(PointerEventData& d, glm::vec2 pos, bool press, bool held, bool release,
                                   bool cancel, bool hoverWhenUp) {
    // Moving from (100, 50) to (104, 50) gives (4, 0), but zero in the frame of a press, so
    // movement made before the press is not taken as part of the gesture.
    d.delta = press ? glm::vec2(0.0f) : pos - d.position;
    d.position = pos;
    auto hits = EventSystem::RaycastAll(pos);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* current = d.pointerCurrentRaycast.gameObject.Get();

    // A finger hovers only while it is down; the mouse always.
    if (hoverWhenUp || held || press) EnterExit(d, current);
    // When press and release are both set in one call, this order lets Release find the targets
    // that Press has just chosen.
    if (press) Press(d, current);
    if (held) Drag(d);
    if (release) {
        Release(d, current, cancel);
        if (!hoverWhenUp) EnterExit(d, nullptr);
    }
}

void UiEventSystem::EnterExit(PointerEventData& d, GameObject* newEnter) {
    // An entered object that has since been destroyed reads as null too. That leads to the
    // leave-everything branch, so its surviving ancestors still get their exit.
    GameObject* old = d.pointerEnter.Get();
    if (old == newEnter && newEnter) return;
    if (!newEnter || !old) {
        // Leave everything (or nothing was entered before).
        auto hovered = d.hovered;
        // Walks a copy, so the loop holds even if a handler causes the record's own list to
        // change.
        for (auto& ref : hovered)
            if (GameObject* g = ref.Get())
                ES::Execute<IPointerExitHandler>(g, UiEventType::PointerExit, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
        d.hovered.clear();
        d.pointerEnter.Reset();
        if (!newEnter) return;
    }
    // Exit from the old element up to (not including) the common ancestor, enter the new
    // element's chain down from it.
    auto oldChain = Chain(d.pointerEnter.Get());
    auto newChain = Chain(newEnter);
    // With an old chain of A, Panel, Root and a new one of B, Panel, Root, the common ancestor is
    // Panel: only A is exited and only B entered. Without a shared ancestor this stays null and
    // both loops run through their whole chains.
    GameObject* common = nullptr;
    for (GameObject* a : newChain)
        if (std::find(oldChain.begin(), oldChain.end(), a) != oldChain.end()) {
            common = a;
            break;
        }
    for (GameObject* g : oldChain) {
        if (g == common) break;
        ES::Execute<IPointerExitHandler>(g, UiEventType::PointerExit, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
        std::erase_if(d.hovered, [&](const Ref<GameObject>& r) { return !r || r.Get() == g; });
    }
    // Exit handlers still see the old element in pointerEnter; enter handlers see the new one.
    d.pointerEnter.Reset(newEnter);
    std::vector<GameObject*> entering;
    for (GameObject* g : newChain) {
        if (g == common) break;
        entering.push_back(g);
    }
    for (GameObject* g : entering) {
        ES::Execute<IPointerEnterHandler>(g, UiEventType::PointerEnter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
        d.hovered.emplace_back(g);
    }
}

void UiEventSystem::Press(PointerEventData& d, GameObject* current) {
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;

    // Pressing elsewhere than the selected object's own subtree drops the selection.
    GameObject* sel = EventSystem::CurrentSelectedGameObject();
    // Done before PointerDown is sent, so an object that selects itself in that handler is not
    // deselected again.
    if (sel && ES::GetEventHandler<ISelectHandler>(current, UiEventType::Select) != sel)
        EventSystem::SetSelectedGameObject(nullptr);

    GameObject* pressed = ES::ExecuteHierarchy<IPointerDownHandler>(current, UiEventType::PointerDown,
                                                                    [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that handles clicks but not PointerDown still becomes the pressed one, without
    // which Release would never click it.
    if (!pressed) pressed = ES::GetEventHandler<IPointerClickHandler>(current, UiEventType::PointerClick);

    double now = Time::UnscaledTime();
    if (pressed && pressed == d.lastPress.Get() && now - d.clickTime < kMultiClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;

    d.pointerPress.Reset(pressed);
    d.rawPointerPress.Reset(current);
    // Looked up separately from the pressed object, so the two can differ, as with a button inside
    // a draggable list.
    d.pointerDrag.Reset(ES::GetEventHandler<IDragHandler>(current, UiEventType::Drag));
    if (GameObject* drag = d.pointerDrag.Get())
        ES::Execute<IInitializePotentialDragHandler>(drag, UiEventType::InitializePotentialDrag,
                                                    [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void UiEventSystem::Drag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.Get();
    if (!drag || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        glm::vec2 moved = d.position - d.pressPosition;
        float th = EventSystem::DragThreshold();
        // Compares squares, measured from the press position, so slow movement adds up over
        // frames. With a threshold of 10, a move of (6, 7) gives 85 and waits, while (6, 8) gives
        // 100 and starts the drag.
        if (d.useDragThreshold && glm::dot(moved, moved) < th * th) return;
        ES::Execute<IBeginDragHandler>(drag, UiEventType::BeginDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // Set after the handler, so OnBeginDrag still sees dragging as false.
        d.dragging = true;
    }
    // Someone else took the drag: the pressed element lets go and will not be clicked.
    if (GameObject* pressed = d.pointerPress.Get(); pressed && pressed != drag) {
        // Clearing pointerPress below makes this happen once per drag and keeps Release from
        // sending a second PointerUp. An object that is both pressed and dragged skips this block
        // and can still be clicked on release.
        ES::Execute<IPointerUpHandler>(pressed, UiEventType::PointerUp, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    // Read again, since the handlers above may have destroyed or changed the drag target.
    if (GameObject* g = d.pointerDrag.Get())
        ES::Execute<IDragHandler>(g, UiEventType::Drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void UiEventSystem::Release(PointerEventData& d, GameObject* current, bool cancel) {
    GameObject* pressed = d.pointerPress.Get();
    if (pressed)
        ES::Execute<IPointerUpHandler>(pressed, UiEventType::PointerUp, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // The search goes up from the object under the pointer, so releasing over a child of the
    // pressed object still counts as a click on it.
    GameObject* clickHandler = ES::GetEventHandler<IPointerClickHandler>(current, UiEventType::PointerClick);
    if (pressed && pressed == clickHandler && d.eligibleForClick && !cancel) {
        ES::Execute<IPointerClickHandler>(pressed, UiEventType::PointerClick,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    } else if (d.pointerDrag && d.dragging && !cancel) {
        // Sent while pointerDrag is still set, so the drop target can see what was dragged.
        ES::ExecuteHierarchy<IDropHandler>(current, UiEventType::Drop, [&](IDropHandler& h) { h.OnDrop(d); });
    }
    // Kept for the next Press, which compares against it to count multiple clicks.
    if (pressed) d.lastPress.Reset(pressed);
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    // Sent for a cancelled release as well, so an object that got OnBeginDrag also learns that the
    // drag is over.
    if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging)
        ES::Execute<IEndDragHandler>(drag, UiEventType::EndDrag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag.Reset();
}

} // namespace engine
