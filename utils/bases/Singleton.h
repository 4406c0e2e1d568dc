#pragma once
#include <memory>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>
#include "utils/errors/InvalidOperationException.h"

namespace Vantor::VTUL::Utils {

// Base of plain (non-scene) objects of which at most one per concrete type may exist.
// A derived class passes its own type to the base constructor:
//
//     class Registry : public Singleton {
//         friend class Singleton;                 // lets Instance<Registry>() use the private ctor
//         Registry() : Singleton(typeid(Registry)) {}
//     };
//
// Constructing a second object of the same type raises InvalidOperationException
// ("already created instance"). An entry lasts until its object is destroyed; objects made by
// Instance<T>() are owned here and live for the rest of the process (or until ResetStatics).
class Singleton {
public:
    virtual ~Singleton();
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    // The one T, created through its (possibly private) default constructor on first use.
    // Safe from any thread.
    template <class T>
    static T& Instance() {
        Guard guard;
        auto it = _singletonInstances.find(std::type_index(typeid(T)));
        if (it == _singletonInstances.end()) {
            // The constructor registers the object under its type.
            std::unique_ptr<T> created(new T());
            it = _singletonInstances.find(std::type_index(typeid(T)));
            if (it == _singletonInstances.end() || it->second != created.get())
                throw InvalidOperationException("instance was not registered under its own type");
            Owned().push_back(std::move(created));
        }
        auto* inst = dynamic_cast<T*>(it->second);
        if (!inst) throw InvalidOperationException("instance registered under another type");
        return *inst;
    }

    static bool HasInstance(const std::type_info& type);
    // Destroys the objects Instance<T>() made and forgets every entry (between tests;
    // engine::Statics::ResetStatics calls it).
    static void ResetStatics();

protected:
    explicit Singleton(const std::type_info& concreteType);

private:
    // Holds _lockObject unless this thread already does: Instance<T>() runs the constructor,
    // which registers, while holding it.
    class Guard {
    public:
        Guard();
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        bool _owns = false;
    };
    static std::vector<std::unique_ptr<Singleton>>& Owned();

    static std::unordered_map<std::type_index, Singleton*> _singletonInstances;
    static std::mutex _lockObject;
    std::type_index _type;
};

} // namespace Vantor::VTUL::Utils
