#include "engine/core/ComponentType.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

struct TypeList {
    const ComponentType* type = nullptr;
    std::vector<Component*> items;
    bool sorted = true;      // false once something was added out of world order
    uint64_t sortedAt = 0;   // the scene-order change it was last sorted after
    bool dirty = false;      // holds a destroyed component
};

namespace {

struct RegistryState {
    std::vector<std::unique_ptr<TypeList>> lists; // creation order
    std::vector<TypeList*> byType;                // by type id
    std::vector<TypeList*> dirty;
    std::vector<ComponentClass*> classes;         // every class a component was listed of
    std::vector<ComponentClass*> dirtyClasses;
    uint64_t orderChanges = 0;
};

// Never freed: components still alive when statics are torn down at exit may ask it.
RegistryState& R() {
    static auto* state = new RegistryState;
    return *state;
}

} // namespace

int NewComponentTypeId() {
    static int next = 0;
    return next++;
}

bool ComponentClass::Learn(const ComponentType& type, const Component* sample) const {
    const auto i = static_cast<size_t>(type.id);
    if (i >= _isA.size()) _isA.resize(i + 1, -1);
    const bool yes = type.probe(sample);
    _isA[i] = yes ? 1 : 0;
    return yes;
}

Component::~Component() {
    if (_listed) ComponentRegistry::Remove(this);
}

// World order: scene, then the object's arrival in it, then the component's on the object.
bool ComponentRegistry::Before(const Component* a, const Component* b) {
    const GameObject* ga = a->GetGameObject();
    const GameObject* gb = b->GetGameObject();
    return std::tie(ga->_sceneRank, ga->_sceneSeq, a->_addedSeq) < std::tie(gb->_sceneRank, gb->_sceneSeq, b->_addedSeq);
}

void ComponentRegistry::Check(ComponentClass* cls, const Component* sample) {
    auto& lists = R().lists;
    for (; cls->_listsChecked < lists.size(); ++cls->_listsChecked) {
        TypeList* list = lists[cls->_listsChecked].get();
        if (cls->IsA(*list->type, sample)) cls->_lists.push_back(list);
    }
}

TypeList* ComponentRegistry::MakeList(const ComponentType& type) {
    auto& r = R();
    r.lists.push_back(std::make_unique<TypeList>());
    TypeList* list = r.lists.back().get();
    list->type = &type;
    list->sortedAt = r.orderChanges;
    const auto id = static_cast<size_t>(type.id);
    if (id >= r.byType.size()) r.byType.resize(id + 1, nullptr);
    r.byType[id] = list;
    // Whole classes at a time: a class is a `type` or not, whichever of its components asks.
    // Destroyed ones are skipped as a walk of the world would skip them.
    for (ComponentClass* cls : r.classes) {
        if (cls->_live.empty()) continue;
        Check(cls, cls->_live.front());
        if (!cls->IsA(type, cls->_live.front())) continue;
        for (Component* c : cls->_live)
            if (!c->IsDestroyed() && !c->GetGameObject()->IsDestroyed()) list->items.push_back(c);
    }
    std::sort(list->items.begin(), list->items.end(), &ComponentRegistry::Before);
    return list;
}

const std::vector<Component*>& ComponentRegistry::Live(const ComponentType& type) {
    auto& r = R();
    const auto id = static_cast<size_t>(type.id);
    TypeList* list = id < r.byType.size() ? r.byType[id] : nullptr;
    if (!list) list = MakeList(type);
    if (!list->sorted || list->sortedAt != r.orderChanges) {
        if (!std::is_sorted(list->items.begin(), list->items.end(), &ComponentRegistry::Before))
            std::sort(list->items.begin(), list->items.end(), &ComponentRegistry::Before);
        list->sorted = true;
        list->sortedAt = r.orderChanges;
    }
    return list->items;
}

void ComponentRegistry::Add(Component* c) {
    auto* cls = const_cast<ComponentClass*>(c->_class);
    if (!cls->_known) {
        cls->_known = true;
        R().classes.push_back(cls);
    }
    cls->_live.push_back(c);
    Check(cls, c);
    for (TypeList* list : cls->_lists) {
        if (list->sorted && !list->items.empty() && !Before(list->items.back(), c)) list->sorted = false;
        list->items.push_back(c);
    }
    c->_listed = true;
}

void ComponentRegistry::NoteDestroyed(Component* c) {
    if (!c->_listed) return;
    auto& r = R();
    auto* cls = const_cast<ComponentClass*>(c->_class);
    if (!cls->_dirty) {
        cls->_dirty = true;
        r.dirtyClasses.push_back(cls);
    }
    for (TypeList* list : c->_class->_lists)
        if (!list->dirty) {
            list->dirty = true;
            r.dirty.push_back(list);
        }
}

// Every list of a destroyed component was marked, so one pass over the marked lists takes
// each destroyed component off all of its lists.
void ComponentRegistry::Compact() {
    auto& r = R();
    const auto drop = [](std::vector<Component*>& items) {
        std::erase_if(items, [](Component* c) {
            if (!c->IsDestroyed()) return false;
            c->_listed = false;
            return true;
        });
    };
    for (ComponentClass* cls : r.dirtyClasses) {
        drop(cls->_live);
        cls->_dirty = false;
    }
    r.dirtyClasses.clear();
    for (TypeList* list : r.dirty) {
        drop(list->items);
        list->dirty = false;
    }
    r.dirty.clear();
}

void ComponentRegistry::OrderChanged() { ++R().orderChanges; }

void ComponentRegistry::Clear() {
    auto& r = R();
    for (ComponentClass* cls : r.classes) {
        for (Component* c : cls->_live) c->_listed = false;
        cls->_live.clear();
        cls->_dirty = false;
    }
    r.dirtyClasses.clear();
    for (auto& list : r.lists) {
        list->items.clear();
        list->sorted = true;
        list->dirty = false;
    }
    r.dirty.clear();
}

void ComponentRegistry::Remove(Component* c) {
    auto* cls = const_cast<ComponentClass*>(c->_class);
    std::erase(cls->_live, c);
    for (TypeList* list : cls->_lists) std::erase(list->items, c);
    c->_listed = false;
}

} // namespace engine
