#pragma once
#include <string>
#include <typeinfo>

namespace Vantor::VTUL::Utils {

// Readable, namespace-qualified type names for log lines ("Vantor::VTUL::Utils::Foo").
class TypeName {
public:
    template <class T>
    static std::string Of() {
        return Demangle(typeid(T).name());
    }
    static std::string Of(const std::type_info& type) { return Demangle(type.name()); }
    // The mangled name itself when the toolchain cannot demangle it.
    static std::string Demangle(const char* mangled);
};

} // namespace Vantor::VTUL::Utils
