#pragma once
#include <optional>
#include <string>

// How the watcher of one stage keeps time, from the stage database: later stages turn sooner,
// look longer, warn later, vary more and now and then warn without turning.
struct WatcherTiming {
    float boardTime = 6.0f;   // s facing the board, on average
    float classTime = 2.5f;   // s facing the class, also how long he watches after an answer
    float tellTime = 1.2f;    // s the question mark shows before he turns
    float spread = 0.0f;      // s each board turn is longer or shorter, at random, at most
    float feintChance = 0.0f; // share of warnings after which he turns back to the board instead

    // Why a player could not play against this timing fairly, or none: a time that is not
    // positive, a warning under 0.8 s, a board turn that can be too short for its warning, a
    // feint share outside 0..1 (1 would never turn at all).
    std::optional<std::string> Problem() const;
};
