#pragma once
#include <memory>
#include <type_traits>
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Wait.h"
#include "framework/shell/BehaviourBase.h"
#include "engine/core/Statics.h"

namespace TQUL::Behaviour {

// Scene singleton for managers: the first instance created claims Inst and moves its object to
// the persistent scene; any later copy (say, in a scene loaded afterwards) destroys its own
// component on creation and leaves its object alone. T is the derived class itself.
//
// Inst is set during Awake, before any Start, and cleared when that instance is destroyed.
// A derived class that overrides Awake or OnDestroy calls the base version first; after
// SingletonBehaviour<T>::Awake(), `Inst != this` means this copy is on its way out.
template <class T>
class SingletonBehaviour : public BehaviourBase {
    // Declared first: Inst below is bound to it.
    static inline T* _inst = nullptr;
    static inline std::weak_ptr<const engine::Object> _instLife;

public:
    // The surviving instance, or nullptr. Read-only here; only the base assigns it.
    static inline T* const& Inst = _inst;

    // Finishes once Inst is set, checking once per frame (at once when it already is).
    static engine::Routine CheckInst() {
        while (_inst == nullptr) co_await engine::Wait::NextFrame();
    }

    // Forgets Inst (between tests; engine::Statics::ResetStatics calls it).
    static void ResetStatics() {
        _inst = nullptr;
        _instLife.reset();
    }

    void OnDestroy() override {
        if (_inst == static_cast<T*>(this)) ResetStatics();
    }

    void Awake() override { CheckInstance(); }

protected:
    // The instance check of Awake: true when this instance is (or has just become) Inst, false
    // when it is a duplicate and has scheduled its own component for destruction.
    bool CheckInstance() {
        static_assert(std::is_base_of_v<SingletonBehaviour<T>, T>, "T must derive from SingletonBehaviour<T>");
        T* self = static_cast<T*>(this);
        // An Inst whose object vanished without its OnDestroy (a world reset) no longer counts;
        // its address may even have been reused by this very instance.
        if (_inst && _instLife.expired()) ResetStatics();
        if (_inst == self) return true;
        if (_inst) {
            engine::Object::Destroy(this);
            return false;
        }
        static const bool registered = (engine::Statics::Register(&ResetStatics), true);
        (void)registered;
        _inst = self;
        _instLife = weak_from_this();
        engine::Object::DontDestroyOnLoad(GetGameObject());
        return true;
    }
};

} // namespace TQUL::Behaviour
