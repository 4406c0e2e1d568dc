#pragma once
#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/shell/BehaviourBase.h"

// Creates screens from their templates on demand, keeps the live copies, and destroys them
// again. It owns the copies it made, never the templates. T is the key enum.
template <class T>
class UIManagerBase : public TQUL::Behaviour::BehaviourBase {
public:
    engine::GameObject* _Stage() const { return _stage.Get(); }
    void _Stage(engine::GameObject* stage) { _stage = stage; }

    const std::map<T, engine::Ref<engine::GameObject>>& UITemplateList() const { return _templates; }
    void UITemplateList(std::map<T, engine::Ref<engine::GameObject>> templates) { _templates = std::move(templates); }
    const std::map<T, engine::Ref<engine::GameObject>>& UIInst() const { return _instances; }
    void UIInst(std::map<T, engine::Ref<engine::GameObject>> instances) { _instances = std::move(instances); }
    // Keys of the live copies, oldest first.
    const std::vector<T>& Cashe() const { return _cashe; }

    // The key's copy, made from its template (a child of the stage, at the template's local
    // placement) when there is none yet. Nullptr for a key without a template entry, or whose
    // template is gone; the caller must test the result.
    engine::GameObject* setUI(T key) {
        if (auto it = _instances.find(key); it != _instances.end()) return it->second.Get();
        auto templ = _templates.find(key);
        if (templ == _templates.end()) return nullptr;
        _cashe.push_back(key);
        const engine::GameObject* original = templ->second.Get();
        if (!original) return nullptr;
        engine::GameObject* copy = Instantiate(original, _stage.Get(), false);
        _instances[key] = copy;
        return copy;
    }

    void removeUI(T key) {
        auto it = _instances.find(key);
        if (it == _instances.end()) return;
        if (auto c = std::find(_cashe.begin(), _cashe.end(), key); c != _cashe.end()) _cashe.erase(c);
        engine::GameObject* copy = it->second.Get();
        _instances.erase(it);
        if (copy) engine::Object::Destroy(copy);
    }

    // Newest first.
    void RemoveAllwindow() {
        for (int i = static_cast<int>(_cashe.size()) - 1; i >= 0; --i) {
            if (i >= static_cast<int>(_cashe.size())) continue;
            removeUI(_cashe[static_cast<size_t>(i)]);
        }
    }

    // The key must be registered (std::out_of_range otherwise).
    engine::GameObject* GetTemplate(T key) const { return _templates.at(key).Get(); }
    engine::GameObject* GetInstance(T key) const {
        auto it = _instances.find(key);
        return it == _instances.end() ? nullptr : it->second.Get();
    }
    bool CheckInstance(T key) const { return GetInstance(key) != nullptr; }

    virtual void init() {}

private:
    engine::Ref<engine::GameObject> _stage;
    std::vector<T> _cashe;
    std::map<T, engine::Ref<engine::GameObject>> _templates;
    std::map<T, engine::Ref<engine::GameObject>> _instances;
};
