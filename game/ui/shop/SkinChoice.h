#pragma once
#include <optional>
#include <vector>

// What the player owns and uses of the shop's looks. Each shop tab dresses one thing on the desk;
// its first item (DEFAULT_ID) is the look every player starts with, so it is owned without being
// bought, and it is what a tab uses until the player chooses another.
class SkinChoice {
public:
    static constexpr int DEFAULT_ID = 0;

    struct Item {
        int type = 0; // shop tab
        int id = 0;   // 0-based item id
        int price = 0;
    };

    // Reads the shop rows (MasterData/data_shop) once per run, if nothing has read them yet.
    static void LoadShopRows();

    // Owned: the default look, an item the shop has no row for (nothing to buy), or one unlocked.
    static bool IsOwned(int type, int id);
    // The item the tab uses: the chosen one while it is owned, else the default look.
    static int InUse(int type);
    // Makes an owned item the tab's look and saves the choice; false (and nothing changes) for an
    // item not owned or a negative tab.
    static bool Use(int type, int id);

    // Every item the shop sells that the player does not own, in shop-row order.
    static std::vector<Item> NotOwned();
    // The cheapest of them (the first in row order among equals), if any.
    static std::optional<Item> CheapestNotOwned();
};
