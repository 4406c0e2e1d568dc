/*
 * Keeps one table entry per concrete type, added by the base constructor and removed by the
 * destructor. Table access runs under a Guard, which locks once per thread, so Instance can hold
 * the lock while the constructor it calls registers the object.
 */
#include "utils/bases/Singleton.h"

#include "engine/core/Statics.h"

namespace Vantor::VTUL::Utils {

std::unordered_map<std::type_index, Singleton*> Singleton::_singletonInstances;
std::mutex Singleton::_lockObject;

namespace {
thread_local bool t_holdsLock = false;
} // namespace

Singleton::Guard::Guard() {
    if (t_holdsLock) return;
    _lockObject.lock();
    t_holdsLock = true;
    // Only the outermost Guard on a thread gets here, so a nested one leaves the mutex locked when
    // it ends.
    _owns = true;
}

Singleton::Guard::~Guard() {
    if (!_owns) return;
    t_holdsLock = false;
    _lockObject.unlock();
}

std::vector<std::unique_ptr<Singleton>>& Singleton::Owned() {
    static std::vector<std::unique_ptr<Singleton>> owned;
    return owned;
}

Singleton::Singleton(const std::type_info& concreteType) : _type(concreteType) {
    static const bool registered = (engine::Statics::Register(&Singleton::ResetStatics), true);
    (void)registered;
    Guard guard;
    // Throwing here skips ~Singleton, so the first object's entry stays.
    if (_singletonInstances.count(_type)) throw InvalidOperationException("already created instance");
    _singletonInstances.emplace(_type, this);
}

Singleton::~Singleton() {
    Guard guard;
    // Only our own entry: after a reset the type may belong to a newer object.
    auto it = _singletonInstances.find(_type);
    if (it != _singletonInstances.end() && it->second == this) _singletonInstances.erase(it);
}

bool Singleton::HasInstance(const std::type_info& type) {
    Guard guard;
    return _singletonInstances.count(std::type_index(type)) > 0;
}

void Singleton::ResetStatics() {
    std::vector<std::unique_ptr<Singleton>> owned;
    {
        Guard guard;
        owned = std::move(Owned());
        Owned().clear();
        // Also forgets objects not owned here; they stay alive, but their type can be constructed
        // again.
        _singletonInstances.clear();
    }
    // Destroyed outside the lock; their destructors find no entry left to remove.
    owned.clear();
}

} // namespace Vantor::VTUL::Utils
