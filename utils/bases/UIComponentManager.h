#pragma once
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "utils/errors/AssertionException.h"

namespace Vantor::VTUL::Utils {

// Name-keyed registry of screen components of type T (buttons of a screen, for example).
// Entries are weak: a component destroyed with its screen reads as absent.
template <class T>
class UIComponentManager {
    static_assert(std::is_base_of_v<engine::Component, T>, "T must be a component type");

public:
    virtual ~UIComponentManager() = default;

    // Registers the T of trf's object under name, replacing an earlier entry of that name (an
    // object without a T registers as absent). With isParent, trf is the parent and the
    // component sits on its direct child called name.
    void Add(engine::Transform* trf, const std::string& name, bool isParent) {
        auto& entries = Dict();
        if (isParent) {
            trf = trf ? trf->Find(name) : nullptr;
            if (!trf) throw AssertionException("対象のTransformが見つかりません", "isParentの値を確認してください");
        }
        if (!trf) throw std::invalid_argument("UIComponentManager::Add: no transform given for '" + name + "'");
        entries[name] = engine::Ref<T>(trf->GetGameObject()->GetComponent<T>());
    }

    // Switches the object of the component registered under name on or off. An unknown name
    // (or one whose component is gone) is the caller's mistake.
    void SetActive(const std::string& name, bool isActive) {
        T* component = Get(name);
        if (!component)
            throw std::out_of_range("UIComponentManager::SetActive: no component registered as '" + name + "'");
        component->GetGameObject()->SetActive(isActive);
    }

    // The component registered under name, or nullptr.
    T* Get(const std::string& name) const {
        const auto& entries = Dict();
        auto it = entries.find(name);
        return it == entries.end() ? nullptr : it->second.Get();
    }

    // Drops every entry and the table itself; the manager must not be used afterwards.
    void Release() {
        if (dict) dict->clear();
        dict.reset();
    }

protected:
    std::optional<std::map<std::string, engine::Ref<T>>> dict{std::in_place};

private:
    std::map<std::string, engine::Ref<T>>& Dict() {
        if (!dict) throw std::logic_error("UIComponentManager used after Release()");
        return *dict;
    }
    const std::map<std::string, engine::Ref<T>>& Dict() const {
        if (!dict) throw std::logic_error("UIComponentManager used after Release()");
        return *dict;
    }
};

} // namespace Vantor::VTUL::Utils
