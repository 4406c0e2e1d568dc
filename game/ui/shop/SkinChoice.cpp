/*
 * Answers which shop looks the player owns and uses, from the shop's rows and the player's unlock
 * record. LoadShopRows has to run first: without rows IsOwned treats every item as owned, and the
 * lists of items still to buy are empty. InUse and Use both ask IsOwned, so a look that is not
 * owned is neither returned nor stored.
 */
#include "game/ui/shop/SkinChoice.h"

#include <cmath>
#include <exception>
#include "engine/core/Debug.h"
#include "framework/data/MasterShopData.h"
#include "framework/loader/CSVLoader.h"
#include "game/data/User.h"

void SkinChoice::LoadShopRows() {
    if (!MasterShopData::Column.empty()) return;
    // Read straight from the file, so the shop's rules hold from the first frame of any scene.
    std::vector<MasterShopData> rows;
    try {
        for (const auto& row : TQUL::Loader::CSVLoader::Load(MasterShopData::Path)) {
            MasterShopData record;
            record.Input(row);
            rows.push_back(record);
        }
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("Shop: " + MasterShopData::Path + ": " + e.what() + "; the shop has no rows");
        MasterShopData::Column.clear();
        // Rows read before the failure are dropped too, so the shop never works from half a list.
        rows.clear();
    }
    MasterShopData::AllData = std::move(rows);
    MasterShopData::FormatData();
    if (MasterShopData::FormattedData.empty())
        engine::Debug::LogWarning("Shop: no rows in " + MasterShopData::Path + "; every item shows as owned");
}

bool SkinChoice::IsOwned(int type, int id) {
    if (id == DEFAULT_ID) return true;
    if (!MasterShopData::Exists(type, id)) return true;
    return User::ShopUnlockData::IsUnlock(type, id);
}

int SkinChoice::InUse(int type) {
    const auto& use = User::ShopUnlockData::Use;
    if (type < 0 || static_cast<size_t>(type) >= use.size()) return DEFAULT_ID;
    const float stored = use[static_cast<size_t>(type)];
    // A choice that is no longer owned (or was never a whole id) falls back to the default look.
    if (!std::isfinite(stored) || stored != std::floor(stored)) return DEFAULT_ID;
    const int id = static_cast<int>(stored);
    return IsOwned(type, id) ? id : DEFAULT_ID;
}

bool SkinChoice::Use(int type, int id) {
    if (type < 0 || id < 0 || !IsOwned(type, id)) return false;
    auto& use = User::ShopUnlockData::Use;
    // Tabs not chosen for yet are filled with the default look: with two entries, a choice for tab
    // 3 grows the list to four and leaves tab 2 on DEFAULT_ID.
    if (use.size() <= static_cast<size_t>(type)) use.resize(static_cast<size_t>(type) + 1, static_cast<float>(DEFAULT_ID));
    use[static_cast<size_t>(type)] = static_cast<float>(id);
    User::ShopUnlockData::StaticSave("");
    return true;
}

std::vector<SkinChoice::Item> SkinChoice::NotOwned() {
    std::vector<Item> items;
    for (const MasterShopData& row : MasterShopData::AllData) {
        if (row.IsHeader() || row.id < 1) continue;
        // Shop rows count items from 1, item ids from 0. Row 1 becomes id 0, the default look,
        // which IsOwned accepts, so it is never listed.
        const int id = row.id - 1;
        if (!IsOwned(row.type, id)) items.push_back({row.type, id, row.value});
    }
    return items;
}

std::optional<SkinChoice::Item> SkinChoice::CheapestNotOwned() {
    std::optional<Item> best;
    for (const Item& item : NotOwned())
        if (!best || item.price < best->price) best = item;
    return best;
}
