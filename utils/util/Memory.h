#pragma once
#include <memory>

namespace TQUL::Utils {

// Replaces a variable with a fresh default instance and hands it back, so one line can both
// reset a field and start using it.
class Memory {
public:
    template <typename _Ty>
    static _Ty& New(_Ty& value) {
        value = Fresh<_Ty>::Make();
        return value;
    }

private:
    // For owning pointers "a new default instance" means a new object, not a null pointer.
    template <typename T>
    struct Fresh {
        static T Make() { return T{}; }
    };
    template <typename T>
    struct Fresh<std::shared_ptr<T>> {
        static std::shared_ptr<T> Make() { return std::make_shared<T>(); }
    };
    template <typename T>
    struct Fresh<std::unique_ptr<T>> {
        static std::unique_ptr<T> Make() { return std::make_unique<T>(); }
    };
};

} // namespace TQUL::Utils
