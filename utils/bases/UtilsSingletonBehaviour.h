#pragma once
#include <type_traits>
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/core/Statics.h"
#include "utils/debug/TypeName.h"

namespace Vantor::VTUL::Utils {

// Older scene singleton: the instance is looked up among the loaded scenes on demand rather
// than claimed at creation, and its object is NOT kept across scene changes. T is the derived
// class itself. Derived classes that override Awake or OnDestroy call the base version first.
template <class T>
class UtilsSingletonBehaviour : public engine::Behaviour {
public:
    // The live instance, or nullptr (with an error line) when no loaded scene has one.
    static T* Instance() {
        T* inst = _instance.Get();
        if (!inst) {
            inst = engine::World::FindObjectOfType<T>();
            Store(inst);
        }
        if (!inst) engine::Debug::LogError(TypeName::Of<T>() + " is nothing");
        return inst;
    }

    void Awake() override {
        static_assert(std::is_base_of_v<UtilsSingletonBehaviour<T>, T>, "T must derive from UtilsSingletonBehaviour<T>");
        // Not the one the lookup settles on: a stray copy, which removes only itself.
        if (Instance() != static_cast<T*>(this)) engine::Object::Destroy(this);
    }

    void OnDestroy() override {
        if (_instance.Get() == static_cast<T*>(this)) _instance.Reset();
    }

    // Forgets the instance (between tests; engine::Statics::ResetStatics calls it).
    static void ResetStatics() { _instance.Reset(); }

private:
    static void Store(T* inst) {
        if (!inst) return;
        static const bool registered = (engine::Statics::Register(&ResetStatics), true);
        (void)registered;
        _instance.Reset(inst);
    }
    // A weak handle: an instance destroyed without its hooks (a world reset) reads as absent.
    static inline engine::Ref<T> _instance;
};

} // namespace Vantor::VTUL::Utils
