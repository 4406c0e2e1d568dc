#pragma once
#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;

// A template is a named factory. Instantiating it (or a live object made from it) runs the
// factory again; the copy's Awake calls wait until the factory has finished.
class Prefab {
public:
    using Factory = std::function<GameObject*(Transform* parent)>;
    static void Register(const std::string& name, Factory factory);
    static bool Has(const std::string& name);
    // Nullptr (and an error line) for an unknown name.
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    // Copies a live object by re-running the factory it came from; an object that did not
    // come from a prefab raises std::logic_error.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    static void Clear();
};

} // namespace engine
