#pragma once
#include <cstdint>
#include <string>

// The bot behind --autoplay. It plays through the device touch path only: each frame it looks
// at what a player would see (the watcher, the question, the text on a pulled object, the
// buttons on screen) and scripts finger 0 accordingly. It never calls game code to act.
//
// The careful style knows the watcher's clock. With risk 0 it pulls only while he faces the
// board with time to spare, and lets go when he is about to turn. With risk R, each pull is
// careless with probability R: it ignores the watcher, and so gets caught now and then.
//
// The reactive style plays like a person who knows nothing but the screen: it pulls while he
// faces the board with no question mark up, keeps the object out, and lets go `reaction` seconds
// after it sees the question mark. It tests whether the warning is warning enough.
class AutoPlayer {
public:
    enum class Style { Careful, Reactive };
    struct Options {
        Style style = Style::Careful;
        float risk = 0.0f;     // careful style only
        float reaction = 0.3f; // reactive style: seconds from seeing the question mark to letting go
        int stages = -1; // stop after this many stages have ended; -1: never
        uint64_t seed = 1;
        bool printStages = true; // one line on stdout as each stage ends
        // After a won stage, when the coins cover the cheapest look not owned, the bot goes from
        // the title to the shop, buys that look, puts it in use and comes back (a line on stdout
        // once it is in use).
        bool shop = false;
    };

    // Installs the bot; call before the frame loop.
    static void Start(const Options& options);
    // One frame of decisions; call after platform input, before the world's frame.
    static void Tick();
    static bool Active();
    // Stages ended (won or caught) since Start.
    static int StagesEnded();

    // The one-line JSON summary printed at the end; "mean_stage_s" is the mean play time of the
    // stages ended (null before the first); "purchases" lists what the bot bought, in order
    // (tab, item, price), when it shops.
    static std::string SummaryJson();
};
