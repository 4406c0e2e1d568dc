#pragma once

namespace engine {

// Process-wide state outlives scenes and worlds, so a fresh start (a new test, a world reset)
// must clear it all at once. Every class that keeps such state has one `ResetStatics()` and adds
// it here, from its own source file or the first time it stores an instance; ResetStatics() below
// runs them all.
class Statics {
public:
    using ResetFn = void (*)();
    // Adding the same function twice keeps one entry. Safe from any thread.
    static void Register(ResetFn reset);
    // Runs every registered reset, in registration order. The list itself is kept.
    static void ResetStatics();
    static int Count();
};

} // namespace engine
