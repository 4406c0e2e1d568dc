/*
 * Settles a capsule purchase in one call: first the price, then the list of unowned looks, then
 * the draw, and only then any change to the player's data.
 */
#include "game/ui/capsule/CapsuleTurn.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/data/User.h"

CapsuleTurn::Result CapsuleTurn::Turn(int (*pick)(int n)) {
    Result result;
    // The default outcome, TooFewCoins, is returned here: 299 coins are refused, 300 are enough.
    if (User::Data::Coin < static_cast<float>(COST)) return result;
    const std::vector<SkinChoice::Item> prizes = SkinChoice::NotOwned();
    if (prizes.empty()) {
        // The coins are taken and given straight back: nothing changes, nothing to save.
        result.outcome = Outcome::AllOwned;
        return result;
    }
    const int n = static_cast<int>(prizes.size());
    int k = pick ? pick(n) : engine::Random::Range(0, n);
    // A custom pick can return anything; the index must be valid before it reaches the vector.
    if (k < 0 || k >= n) {
        engine::Debug::LogWarning("capsule: a pick of " + std::to_string(k) + " among " + std::to_string(n) +
                                  " prizes; the first is given");
        k = 0;
    }
    result.outcome = Outcome::Prize;
    result.item = prizes[static_cast<size_t>(k)];
    User::Data::Coin -= static_cast<float>(COST);
    User::Data::StaticSave("");
    User::ShopUnlockData::Unlock(result.item.type, result.item.id);
    return result;
}
