#pragma once
#include <map>
#include <string>
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace cstest {

// Objects a test script names, held weakly so a destroyed one reads as gone. "-" names none.
class NamedObjects {
public:
    engine::GameObject* Get(const std::string& name) {
        if (name == "-") return nullptr;
        auto it = _objects.find(name);
        if (it == _objects.end() || !it->second) ADD_FAILURE() << "no live object " << name;
        return it == _objects.end() ? nullptr : it->second.Get();
    }
    engine::Transform* TransformOf(const std::string& name) {
        engine::GameObject* go = Get(name);
        return go ? go->GetTransform() : nullptr;
    }
    // Names every object of the subtree by its own name.
    void Adopt(engine::GameObject* root) {
        root->VisitSubtree(true, [&](const engine::GameObject* g) {
            _objects[g->Name()] = const_cast<engine::GameObject*>(g);
            return true;
        });
    }

protected:
    std::map<std::string, engine::Ref<engine::GameObject>> _objects;
};

} // namespace cstest
