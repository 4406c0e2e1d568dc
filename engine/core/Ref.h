#pragma once
#include <memory>
#include <type_traits>
#include <utility>
#include "engine/core/Object.h"

namespace engine {

// Weak handle to a scene object or component. Reads as absent (false, Get() == nullptr) once the
// object is destroyed, so holders never see a dangling pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) { Reset(obj); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Reset(other.Get()); }

    void Reset(T* obj = nullptr) {
        if (obj) {
            _weak = static_cast<const Object*>(obj)->weak_from_this();
            _ptr = obj;
        } else {
            _weak.reset();
            _ptr = nullptr;
        }
    }
    T* Get() const {
        if (!_ptr) return nullptr;
        auto locked = _weak.lock();
        if (!locked || static_cast<const Object*>(_ptr)->IsDestroyed()) return nullptr;
        return _ptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    std::weak_ptr<const Object> _weak;
    T* _ptr = nullptr;
};

// A callback bound to the object it acts on: it calls fn(owner, args...) while the owner lives
// and does nothing once the owner is destroyed, so a button, a routine or a service may keep it
// past the owner's end. WhileAlive(this, [](UIShop& shop) { shop.Close(); }).
template <class T, class F>
auto WhileAlive(T* owner, F fn) {
    return [ref = Ref<T>(owner), fn = std::move(fn)](auto&&... args) {
        if (T* o = ref.Get()) fn(*o, std::forward<decltype(args)>(args)...);
    };
}

} // namespace engine
