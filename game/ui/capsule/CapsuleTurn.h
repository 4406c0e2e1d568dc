#pragma once
#include "game/ui/shop/SkinChoice.h"

// One turn of the capsule machine, as the player pays for it: COST coins for a look of any shop
// tab the player does not own yet, drawn at random from all of them alike. The prize is recorded
// at the press (coins saved, then the unlock), before the capsule comes out, so leaving or
// losing the game during the animation loses neither. With every look owned the turn costs
// nothing: the coins go back at once.
class CapsuleTurn {
public:
    static constexpr int COST = 300;

    enum class Outcome { TooFewCoins, Prize, AllOwned };
    struct Result {
        Outcome outcome = Outcome::TooFewCoins;
        SkinChoice::Item item; // the prize, for Outcome::Prize
    };

    // `pick(n)` returns a number in [0, n) (the shared random generator when absent).
    static Result Turn(int (*pick)(int n) = nullptr);
};
