/*
 * Turns mangled names into readable ones, returning the input unchanged where demangling fails.
 */
#include "utils/debug/TypeName.h"

#include <cstdlib>
#include <memory>
#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace Vantor::VTUL::Utils {

std::string TypeName::Demangle(const char* mangled) {
    if (!mangled) return {};
#if defined(__GNUG__)
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as deleter.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    if (status == 0 && out) return out.get();
#endif
    return mangled;
}

} // namespace Vantor::VTUL::Utils
