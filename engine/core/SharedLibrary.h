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
    // Where the library's own references are looked up first.
    enum class Binding {
        // The program and what it links, then the library's own dependencies: the usual order.
        Program,
        // The library's own dependencies first. For a large stack of C libraries that needs
        // nothing of the program's: loading it no longer looks each of its thousands of symbols
        // up through every library the program links first (a third of libcurl's load). Builds
        // with a sanitizer, whose allocator every library must reach, load in the usual order.
        Own,
    };
    // The names (sonames) to try, in order.
    SharedLibrary(std::initializer_list<const char*> names, Binding binding = Binding::Program);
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
    Binding _binding;
    std::once_flag _once;
    void* _handle = nullptr;
    std::string _error;
};

} // namespace engine
