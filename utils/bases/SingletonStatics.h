#pragma once

namespace Vantor::VTUL::Utils {

// Process-wide list of the reset functions of every singleton base's statics. A singleton's
// statics outlive scenes and worlds, so a fresh start (a new test, a world reset) must clear them
// all at once; each singleton type adds its reset here the first time it stores an instance.
class SingletonStatics {
public:
    using ResetFn = void (*)();
    // Adding the same function twice keeps one entry. Safe from any thread.
    static void Register(ResetFn reset);
    // Runs every registered reset, in registration order. The list itself is kept.
    static void ResetAll();
    static int Count();
};

} // namespace Vantor::VTUL::Utils
