#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Behaviour;
class Component;
struct TypeList;

// Type look-ups (GetComponent<T>, World::FindObjectOfType<T>) without a dynamic_cast per
// component.
//
// C++ cannot list a class's bases, so a component cannot be filed under each of them when it is
// added without every class naming its base by hand. Instead each concrete component class keeps
// a small table that answers "is it a T?" for every T asked about so far. The first answer for a
// (class, T) pair comes from one dynamic_cast on the instance at hand, which is exact because it
// depends on the two types alone; after that it is an array read. Lists of live components are
// kept only for the types searched for world-wide (see ComponentRegistry).

// A type that components are asked to be: a dense id and the exact test for it.
struct ComponentType {
    int id;
    bool (*probe)(const Component*);
};

int NewComponentTypeId();

template <class T> bool ProbeComponentType(const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }

template <class T> const ComponentType& ComponentTypeOf() {
    static const ComponentType type{NewComponentTypeId(), &ProbeComponentType<T>};
    return type;
}

// Component* to T* once the table has said the component is a T. A plain static_cast where the
// language allows it; an interface not derived from Component needs the cross-cast.
template <class T> T* CastComponent(Component* c) {
    if constexpr (requires(Component* p) { static_cast<T*>(p); }) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
}

// The per-frame hooks a behaviour class has of its own. The frame's passes visit only the
// behaviours whose class has the hook: calling Behaviour's empty one does nothing. A hook
// counts as the class's own unless it is plainly Behaviour's; one the engine cannot see
// (declared private, overloaded) counts as its own.
enum FrameHook : uint8_t { kHookStart = 1, kHookFixedUpdate = 2, kHookUpdate = 4, kHookLateUpdate = 8 };

template <class T> constexpr uint8_t FrameHooksOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        using Empty = void (Behaviour::*)();
        uint8_t hooks = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Start), Empty>; }) hooks |= kHookStart;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Empty>; }) hooks |= kHookFixedUpdate;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Empty>; }) hooks |= kHookUpdate;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Empty>; }) hooks |= kHookLateUpdate;
        return hooks;
    }
}

// What the engine knows about one concrete component class (the type AddComponent made).
class ComponentClass {
public:
    explicit ComponentClass(uint8_t frameHooks) : _frameHooks(frameHooks) {}
    uint8_t FrameHooks() const { return _frameHooks; }
    bool IsA(const ComponentType& type, const Component* sample) const {
        const auto i = static_cast<std::size_t>(type.id);
        if (i < _isA.size() && _isA[i] >= 0) return _isA[i] != 0;
        return Learn(type, sample);
    }

private:
    friend class ComponentRegistry;
    bool Learn(const ComponentType& type, const Component* sample) const;

    uint8_t _frameHooks;
    mutable std::vector<int8_t> _isA; // by type id: 1 yes, 0 no, -1 not asked yet
    std::vector<TypeList*> _lists;    // the world-wide lists this class belongs to
    std::size_t _listsChecked = 0;    // how many of the registry's lists have been tested
    std::vector<Component*> _live;    // its listed components, in the order they were added
    bool _known = false;              // in the registry's list of classes
    bool _dirty = false;              // _live holds a destroyed component
};

// Never freed, like the registry: a component outliving the statics at exit still reads it.
template <class T> ComponentClass* ComponentClassOf() {
    static auto* c = new ComponentClass(FrameHooksOf<T>());
    return c;
}

// Live components by searched-for type, for World::FindObjectOfType and FindObjectsOfType. A
// type's list is made on its first search (from the live components of each class that is one)
// and then kept up to date as components are added and destroyed, so a search costs what it
// finds rather than the world.
//
// Each list is kept in the order a walk of the world would meet its components: scene load
// order (the persistent scene last), then the order objects entered their scene, then the order
// components were added. Components carry that position as a key, and a list is sorted by it
// again only when something was added out of order or an object changed scene.
class ComponentRegistry {
public:
    // The live components that are a `type`, in world order, including ones on inactive
    // objects and ones destroyed this frame (IsDestroyed still false): the caller filters.
    static const std::vector<Component*>& Live(const ComponentType& type);

    // Engine internals: a component joined an object / was destroyed / the destroyed ones may
    // go now / objects changed scene / everything goes (World::Reset).
    static void Add(Component* c);
    static void NoteDestroyed(Component* c);
    static void Compact();
    static void OrderChanged();
    static void Clear();
    static void Remove(Component* c); // a component freed while still listed

private:
    static TypeList* MakeList(const ComponentType& type);
    static bool Before(const Component* a, const Component* b);
    static void Check(ComponentClass* cls, const Component* sample);
};

} // namespace engine
