/*
 * Keeps a process-wide table of factories by name and builds objects by running them. Both
 * Instantiate overloads end in the by-name one, which stamps the name on the new object; that
 * stamp is what lets the other overload copy a live object. Such a copy starts from what the
 * factory makes, not from the original's current state.
 */
#include "engine/core/Prefab.h"

#include <map>
#include <stdexcept>
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::map<std::string, Prefab::Factory>& Registry() {
    static std::map<std::string, Prefab::Factory> r;
    return r;
}
} // namespace

void Prefab::Register(const std::string& name, Factory factory) { Registry()[name] = std::move(factory); }
bool Prefab::Has(const std::string& name) { return Registry().count(name) > 0; }
void Prefab::Clear() { Registry().clear(); }

GameObject* Prefab::Instantiate(const std::string& name, Transform* parent, bool worldPositionStays) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Debug::LogError("Prefab '" + name + "' is not registered");
        return nullptr;
    }
    // Holding a copy keeps the callable alive even if the factory replaces its own entry or clears
    // the table while it runs.
    auto factory = it->second; // the factory may register more prefabs
    GameObject* go = nullptr;
    World::Build([&] {
        go = factory(parent);
        if (!go) return;
        go->_prefabName = name;
        // Skipped when the factory already attached the object to parent, in which case
        // worldPositionStays has no effect.
        if (go->GetTransform()->Parent() != parent) go->GetTransform()->SetParent(parent, worldPositionStays);
    });
    return go;
}

GameObject* Prefab::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) throw std::invalid_argument("Instantiate: the original is absent");
    if (original->PrefabName().empty())
        throw std::logic_error("Instantiate: '" + original->Name() + "' was not made from a prefab");
    return Instantiate(original->PrefabName(), parent, worldPositionStays);
}

} // namespace engine
