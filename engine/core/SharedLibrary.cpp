/*
 * Loads a library on demand with dlopen and looks up symbols in it. Every lookup goes through
 * Open, whose once-flag lets the first caller try the names and gives later callers the same
 * outcome, good or bad.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

namespace {

int OpenFlags(SharedLibrary::Binding binding) {
    // RTLD_NOW makes an unresolved function fail the load instead of a later call; RTLD_LOCAL
    // keeps the library's symbols out of the lookups of libraries loaded afterwards.
    int flags = RTLD_NOW | RTLD_LOCAL;
#ifdef RTLD_DEEPBIND
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    constexpr bool sanitized = true;
#else
    constexpr bool sanitized = false;
#endif
#else
    constexpr bool sanitized = false;
#endif
    if (binding == SharedLibrary::Binding::Own && !sanitized) flags |= RTLD_DEEPBIND;
#else
    (void)binding; // the loader has no such order
#endif
    return flags;
}

} // namespace

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names, Binding binding)
    : _names(names.begin(), names.end()), _binding(binding) {}

bool SharedLibrary::Open() {
    std::call_once(_once, [this] {
        const int flags = OpenFlags(_binding);
        std::string tried;
        for (const std::string& name : _names) {
            _handle = ::dlopen(name.c_str(), flags);
            if (_handle) return;
            // dlerror clears its message as it returns it, so it is read once and kept.
            const char* why = ::dlerror();
            tried += (tried.empty() ? "" : "; ") + std::string(why ? why : name + ": not found");
        }
        // With a.so and b.so both failing, this reads "cannot load a.so (first message; second
        // message)".
        _error = "cannot load " + (_names.empty() ? std::string("a library") : _names.front()) + " (" + tried + ")";
    });
    return _handle != nullptr;
}

void* SharedLibrary::FindRaw(const char* symbol) {
    if (!Open()) return nullptr;
    ::dlerror();
    void* p = ::dlsym(_handle, symbol);
    if (!p) {
        const char* why = ::dlerror();
        // A later successful lookup leaves this text in place, so the null result, not Error(),
        // signals failure.
        _error = std::string("missing ") + symbol + " in " + _names.front() + (why ? std::string(": ") + why : "");
    }
    return p;
}

} // namespace engine
