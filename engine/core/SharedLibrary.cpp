#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) : _names(names.begin(), names.end()) {}

bool SharedLibrary::Open() {
    std::call_once(_once, [this] {
        std::string tried;
        for (const std::string& name : _names) {
            _handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (_handle) return;
            const char* why = ::dlerror();
            tried += (tried.empty() ? "" : "; ") + std::string(why ? why : name + ": not found");
        }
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
        _error = std::string("missing ") + symbol + " in " + _names.front() + (why ? std::string(": ") + why : "");
    }
    return p;
}

} // namespace engine
