#pragma once
#include <string>

namespace TQUL::Loader {

// Warnings about damaged game data that the game plays around (a row skipped, a group
// renumbered). The stage data is read again at every stage start; each problem is said once per
// run, not once per stage.
class DataWarnings {
public:
    // Logs the warning unless the same text was logged before in this run.
    static void Warn(const std::string& message);
    // Forgets what was said (registered for test resets).
    static void ResetStatics();
};

} // namespace TQUL::Loader
