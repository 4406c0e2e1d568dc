#pragma once
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A shared library opened the first time it is asked for, so a run that never needs it (no
// sound, no network time, no screenshot) neither loads it nor what it links at start-up.
// Opening happens once; a library that is missing stays missing, with the loader's message kept
// for the caller to report. Find is meant for filling a table of functions once, under the
// caller's own std::call_once.
class SharedLibrary {
public:
    // The names (sonames) to try, in order.
    SharedLibrary(std::initializer_list<const char*> names);
    ~SharedLibrary() = default; // left loaded: code from it may still run at exit
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool Open();
    // The symbol's address as a pointer of type F, or null (with Error() saying why).
    template <class F> bool Find(const char* symbol, F*& out) {
        out = reinterpret_cast<F*>(FindRaw(symbol));
        return out != nullptr;
    }
    const std::string& Error() const { return _error; }

private:
    void* FindRaw(const char* symbol);

    std::vector<std::string> _names;
    std::once_flag _once;
    void* _handle = nullptr;
    std::string _error;
};

} // namespace engine
