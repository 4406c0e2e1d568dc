/*
 * Runs the shop screen: tabs of item slots, paging, choosing, buying, using an item and giving
 * free coins. The handlers change the open tab's page or selection, or the player's record, and
 * then redraw through UpdateDisp, which fills the slots and calls on the other update methods for
 * coins, buttons, preview and frames. Page and selection are kept per tab in maps keyed by tab
 * number. Page numbers are not held in range; GetItemID wraps page and slot together into an item
 * id.
 */
#include "game/ui/shop/UIShop.h"

#include <charconv>
#include "engine/core/NumberText.h"
#include <cmath>
#include <memory>
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/data/MasterShopData.h"
#include "framework/effects/TQEffectManager.h"
#include "framework/ui/BtnOnOff.h"
#include "framework/vibrate/Vibrator.h"
#include "game/audio/AudioManager.h"
#include "game/data/User.h"
#include "game/ui/UIManager.h"
#include "game/ui/shop/ListBtn.h"
#include "game/ui/shop/PagingToggle.h"
#include "game/ui/shop/SkinChoice.h"
#include "engine/core/Statics.h"
#include "utils/util/Util.h"

namespace {

[[maybe_unused]] const bool registered =
    (engine::Statics::Register(&UIShop::ResetStatics), true);

// Layer the UI camera draws: previews sit among the screens.
constexpr int UI_LAYER = 5;
// Height of the screen canvas when the registry has no rectangle to measure.
constexpr float DEFAULT_CANVAS_HEIGHT = 400.0f;
// A light tick, repeated while the coins pour in.
constexpr int COIN_VIBRATE_MS = 20;
constexpr int COIN_VIBRATE_IOS_ID = 1519;
// In milliseconds, while the total below is in seconds; VibrateLoop divides this by 1000 and
// passes 0.1.
constexpr float COIN_VIBRATE_INTERVAL_MS = 100.0f;
constexpr float COIN_VIBRATE_SECONDS = 2.0f;

int Wrap(int x, int n) { return Util::GetLoopID(x, n); }

// Whole numbers as plain digits (the shortest float form writes 100000 as "1e+05").
std::string NumberText(double value) {
    char buf[64];
    // The value is narrowed to float, which holds whole numbers exactly only up to 16777216;
    // 16777217 is written as 16777216.
    auto res = std::abs(value) < 1e15 ? engine::num::ToChars(buf, buf + sizeof buf, static_cast<float>(value), std::chars_format::fixed)
                                      : engine::num::ToChars(buf, buf + sizeof buf, static_cast<float>(value));
    return std::string(buf, res.ptr);
}

} // namespace

void UIShop::ResetStatics() {
    PreviewInfo::ResetStatics();
    _inst.Reset();
}

// ---------------------------------------------------------------- life cycle

void UIShop::Awake() { _inst = this; }

void UIShop::Start() {
    for (size_t i = 0; i < TabBtnList.size(); ++i) {
        // Copied into the handler, so each button keeps its own tab number after the loop has
        // moved on.
        const int tab = static_cast<int>(i);
        for (const auto& b : TabBtnList[i].List)
            if (engine::Button* button = b.Get()) button->onClick.AddListener(this, [tab](UIShop& s) { s.ChangeTabList(tab); });
        _pageIDList[tab] = 0;
    }

    for (const auto& slots : ItemLists) {
        for (size_t j = 0; j < slots.List.size(); ++j) {
            ListBtn* slot = slots.List[j].Get();
            engine::Button* button = slot ? slot->Btn.Get() : nullptr;
            if (!button) continue;
            const int slotIndex = static_cast<int>(j);
            button->onClick.AddListener(this, [slotIndex](UIShop& s) {
                // The choice is kept as page and slot of the tab open at the time of the click, so
                // it survives paging and a visit to another tab.
                s._dicSelectPageID[s._tabID] = s._pageIDList[s._tabID];
                s._dicSelectBtnID[s._tabID] = slotIndex;
                s.UpdateDisp();
                s.UpdateUnlcokBtn();
                AudioManager::PlaySE(AudioManager::SE::BtnPush);
            });
        }
    }

    for (const auto& b : PageBackBtnList)
        if (engine::Button* button = b.Get()) button->onClick.AddListener(this, [](UIShop& s) {
            // There is no lower limit: stepping back from page 0 stores -1, and the wrapping of
            // item ids and dots deals with it.
            s._pageIDList[s._tabID] -= 1;
            s.UpdateDisp();
        });
    for (const auto& b : PageSendBtnList)
        if (engine::Button* button = b.Get()) button->onClick.AddListener(this, [](UIShop& s) {
            s._pageIDList[s._tabID] += 1;
            s.UpdateDisp();
        });

    for (const auto& b : UnlockBtnList)
        if (BtnOnOff* buy = b.Get())
            if (engine::Button* button = buy->Btn.Get()) button->onClick.AddListener(this, [](UIShop& s) { s.Buy(); });

    for (const auto& b : UseBtnList)
        if (BtnOnOff* use = b.Get())
            if (engine::Button* button = use->Btn.Get()) button->onClick.AddListener(this, [](UIShop& s) { s.UseSelected(); });

    for (const auto& b : AdsBtnList)
        if (engine::Button* button = b.Get()) button->onClick.AddListener(this, [](UIShop& s) { s.GetCoin(); });

    // This listener is added without an owner, as it touches only the registry and the sound and
    // nothing of the shop.
    if (engine::Button* home = HomeButton.Get())
        home->onClick.AddListener([] {
            // Without a registry there is nowhere to go; the shop stays.
            if (UIManager* registry = UIManager::Inst) {
                registry->removeUI(UIList::Shop);
                registry->setUI(UIList::Garden);
            }
            AudioManager::PlaySE(AudioManager::SE::BtnPush);
        });

    if (PagingToggle* paging = Paging.Get())
        paging->PageChangeFunc += engine::WhileAlive(this, [](UIShop& s, int page) {
            // The dot's number replaces a counter that may have run past either end, so paging
            // goes on from a page that has a dot.
            s._pageIDList[s._tabID] = page;
            s.UpdateDisp();
        });

    // Tabs count from 0, so this opens the second one. It must follow the loop that sets every
    // page to 0, which would otherwise undo the page chosen here for the item in use.
    ChangeTabList(1);

    if (engine::GameObject* root = PreviewRoot.Get()) {
        float h = DEFAULT_CANVAS_HEIGHT;
        engine::GameObject* canvas = UIManager::Inst ? UIManager::Inst->UICanvas() : nullptr;
        if (auto* rect = canvas ? dynamic_cast<engine::RectTransform*>(canvas->GetTransform()) : nullptr)
            h = rect->Rect().height;
        // The root stands a sixth of the canvas height above the centre of its parent's
        // coordinates: a height of 600 gives 100.
        root->GetTransform()->SetLocalPosition({0.0f, h / 6.0f, 300.0f});
    }
}

void UIShop::OnDestroy() {
    // The record of the previewed item is static and outlives this screen; clearing it keeps the
    // next shop from taking the old item for one already on show.
    RemovePreview();
    if (_inst.Get() == this) _inst.Reset();
}

// ---------------------------------------------------------------- items

int UIShop::SlotCount(int type) const {
    if (type < 0 || type >= static_cast<int>(ItemLists.size())) return 0;
    return static_cast<int>(ItemLists[static_cast<size_t>(type)].List.size());
}

int UIShop::ItemCount(int type) const { return static_cast<int>(GetSpriteList(type).size()); }

ListBtn* UIShop::Slot(int type, int slot) const {
    if (slot < 0 || slot >= SlotCount(type)) return nullptr;
    return ItemLists[static_cast<size_t>(type)].List[static_cast<size_t>(slot)].Get();
}

// Returns a copy of the tab's pictures. A tab out of range gives an empty list, so its ItemCount
// is 0.
std::vector<engine::SpritePtr> UIShop::GetSpriteList(int type) const {
    if (type < 0 || type >= static_cast<int>(TabSpriteList.size())) return {};
    return TabSpriteList[static_cast<size_t>(type)].List;
}

int UIShop::GetItemID(int type, int id, int pageID) const {
    // Slots are numbered through all pages and then wrapped by the number of pictures. With 9
    // slots and 10 pictures, slot 2 of page 1 is 2 + 9 = 11, which wraps to item 1, so the last
    // page is filled up with items from the start.
    return Wrap(id + pageID * SlotCount(type), ItemCount(type));
}

int UIShop::GetPrice(int type, int id) const { return MasterShopData::Factory(type, Wrap(id, ItemCount(type))).value; }

bool UIShop::IsUnlock(int type, int id) const {
    // An item the shop does not sell is one the player has, and so is the look he starts with.
    return SkinChoice::IsOwned(type, id);
}

bool UIShop::isExistSelectData(int type) const {
    return _dicSelectPageID.count(type) != 0 && _dicSelectBtnID.count(type) != 0;
}

int UIShop::PageCount(int type) const {
    const int slots = SlotCount(type);
    // A tab without slots has no pages (and no division by zero).
    if (slots == 0) return 0;
    // A page that is only partly needed counts as a whole one: 10 pictures in 9 slots make 2
    // pages.
    return static_cast<int>(std::ceil(static_cast<float>(ItemCount(type)) / static_cast<float>(slots)));
}

int UIShop::PageID(int type) const {
    // Looks up without adding an entry, so a tab whose page was never set reads as page 0.
    auto it = _pageIDList.find(type);
    return it == _pageIDList.end() ? 0 : it->second;
}

// Reading through these two creates the entry when it is missing, and so selects slot 0 of page 0.
// Ask isExistSelectData first wherever a mere look must not make a selection.
int UIShop::_selectPageID() { return _dicSelectPageID.try_emplace(_tabID, 0).first->second; }
int UIShop::_selectBtnID() { return _dicSelectBtnID.try_emplace(_tabID, 0).first->second; }

// ---------------------------------------------------------------- screen

void UIShop::ChangeTabList(int id) {
    _tabID = id;
    // Only a tab without a selection is moved to its item in use; a choice the player made earlier
    // is kept.
    if (SelectInUseOnOpen && !isExistSelectData(id)) {
        const int slots = SlotCount(id);
        if (slots > 0) {
            const int use = SkinChoice::InUse(id);
            // Splits the item id into page and slot, the reverse of GetItemID: with 9 slots, item
            // 11 is page 1, slot 2.
            _pageIDList[id] = _dicSelectPageID[id] = use / slots;
            _dicSelectBtnID[id] = use % slots;
        }
    }
    for (size_t i = 0; i < TabBtnList.size(); ++i) {
        if (i >= TabPageList.size()) break;
        if (engine::GameObject* page = TabPageList[i].Get()) page->SetActive(static_cast<int>(i) == id);
    }
    UpdateDisp();
}

void UIShop::UpdateDisp() {
    const int t = _tabID;
    const int p = PageID(t);
    const std::vector<engine::SpritePtr> pictures = GetSpriteList(t);
    const int slots = SlotCount(t);
    const int count = static_cast<int>(pictures.size());

    for (int i = 0; i < slots; ++i) {
        const int id = GetItemID(t, i, p);
        engine::Debug::Log("spIndex : " + std::to_string(id));
        ListBtn* slot = Slot(t, i);
        if (!slot) continue;
        // Without pictures the ids are not wrapped: such a slot shows no picture.
        slot->SetImage(id >= 0 && id < count ? pictures[static_cast<size_t>(id)] : nullptr);
        // The price comes before the lock state: SetPrice shows its label's parent, and SetUnlock
        // can then hide it again for an owned item.
        slot->SetPrice(GetPrice(t, id));
        slot->SetUnlock(IsUnlock(t, id));
        slot->SetInUse(SkinChoice::InUse(t) == id);
    }

    const int pageCount = PageCount(t);
    const float exact = slots == 0 ? 0.0f : std::ceil(static_cast<float>(count) / static_cast<float>(slots));
    engine::Debug::Log("page  : " + std::to_string(pageCount) + " = " + Util::FormatGeneral(static_cast<float>(count)) +
                       " / " + Util::FormatGeneral(static_cast<float>(slots)) + " -> " + Util::FormatGeneral(exact) +
                       " -> " + std::to_string(pageCount) + " ");

    // The remainder may be negative and UpdatePaging corrects it: page -1 of 2 arrives as -1 and
    // lights dot 1. With no pages the number is passed as it is, which avoids dividing by zero.
    if (PagingToggle* paging = Paging.Get()) paging->UpdatePaging(pageCount, pageCount == 0 ? p : p % pageCount);

    UpdateCoin();
    UpdateUnlcokBtn();
    SwitchSelectingBtn();

    // The paging arrows are shown on tabs 0 to 3 and hidden on tabs from 4 up.
    for (const auto* list : {&PageBackBtnList, &PageSendBtnList})
        for (const auto& b : *list)
            if (engine::Button* button = b.Get()) button->GetGameObject()->SetActive(t < 4);
}

void UIShop::UpdateCoin() {
    if (engine::Text* text = CoinText.Get()) text->SetText(NumberText(User::Data::Coin));
}

void UIShop::UpdateUnlcokBtn() {
    const int t = _tabID;
    std::string priceText = "----";
    bool lit = false;
    // Without use buttons the buy buttons stay up for owned items too (dark), as before.
    bool owned = false, inUse = false;
    if (isExistSelectData(t)) {
        // The selection is known to exist here, so these two reads add nothing to the maps.
        const int id = GetItemID(t, _selectBtnID(), _selectPageID());
        priceText = std::to_string(GetPrice(t, id));
        owned = IsUnlock(t, id);
        inUse = SkinChoice::InUse(t) == id;
        // Having exactly the price is enough: 500 coins light the button for an item at 500, 499
        // do not. Buy makes the same comparison again on the press.
        lit = !owned && User::Data::Coin >= static_cast<float>(MasterShopData::Factory(t, id).value);
        // Once per redraw, however many buy buttons there are (or none).
        if (PreviewInfo::isDifferent(t, id)) SetPreview(t, id);
    } else {
        RemovePreview();
    }
    for (const auto& b : UnlockBtnList) {
        BtnOnOff* buy = b.Get();
        if (!buy) continue;
        for (const auto& label : buy->BtnTextList)
            if (engine::Text* text = label.Get()) text->SetText(priceText);
        buy->SetBtnActive(lit);
        // With use buttons present, the buy button gives way to them once the item is owned.
        if (!UseBtnList.empty()) buy->GetGameObject()->SetActive(!owned);
    }
    for (const auto& b : UseBtnList) {
        BtnOnOff* use = b.Get();
        if (!use) continue;
        // Without a selection owned is still false, so the use buttons are hidden as well.
        use->GetGameObject()->SetActive(owned);
        use->SetBtnActive(!inUse);
    }
}

// These frames may belong to the tab that was open before, so they are taken down through the
// stored list and not through the current tab's slots.
void UIShop::SwitchSelectingBtn() {
    for (const auto& slot : _selectingItemBtnList)
        if (ListBtn* s = slot.Get()) s->Select(false);
    _selectingItemBtnList.clear();

    const int t = _tabID;
    const int slots = SlotCount(t);
    if (!isExistSelectData(t)) {
        for (int k = 0; k < slots; ++k)
            if (ListBtn* s = Slot(t, k)) s->Select(false);
        return;
    }
    const int count = ItemCount(t);
    // Slots are compared by item and not by page and slot, because wrapping can show one item in
    // two places. With 9 slots and 10 pictures, selected item 0 is framed in slot 0 of page 0 and
    // also in slot 1 of page 1, where 1 + 9 = 10 wraps to 0.
    const int selected = Wrap(GetItemID(t, _selectBtnID(), _selectPageID()), count);
    const int page = PageID(t);
    for (int k = 0; k < slots; ++k) {
        ListBtn* s = Slot(t, k);
        if (!s) continue;
        // Unframed too: a tab first drawn with a selection has no earlier frames to take down.
        if (Wrap(GetItemID(t, k, page), count) != selected) {
            s->Select(false);
            continue;
        }
        s->Select(true);
        _selectingItemBtnList.emplace_back(s);
    }
}

// ---------------------------------------------------------------- buying and coins

void UIShop::Buy() {
    const int t = _tabID;
    // Has to be read before the next line, whose calls create a selection when there is none.
    const bool hadSelection = isExistSelectData(t);
    const int id = GetItemID(t, _selectBtnID(), _selectPageID());
    const int price = GetPrice(t, id);
    const float prevCoin = User::Data::Coin;

    bool unlocked = false;
    // Owned means what the grid shows: an item the shop has no row for is not for sale.
    if (!IsUnlock(t, id) && User::Data::Coin >= static_cast<float>(price)) {
        User::Data::Coin -= static_cast<float>(price);
        User::Data::StaticSave("");
        User::ShopUnlockData::Unlock(t, id);
        unlocked = true;
        // A free-coin count-up still running would count on from the coins before the purchase.
        if (_coinCountUp) StopCoroutine(_coinCountUp);
        _coinCountUp = {};
    }
    // The press may have made slot 0 the selection; show it, bought or not.
    if (unlocked || !hadSelection) UpdateDisp();

    AudioManager::PlaySE(AudioManager::SE::BtnPush);
    // Refused presses are logged too; the coins before and after are then equal. Both amounts are
    // cut to whole numbers.
    UnlockBtnLog(t, id, unlocked, static_cast<int>(prevCoin), static_cast<int>(User::Data::Coin));
}

void UIShop::UseSelected() {
    const int t = _tabID;
    // Unlike Buy, a press without a selection does nothing, not even a sound. The check also keeps
    // the reads below from creating a selection.
    if (!isExistSelectData(t)) return;
    const int id = GetItemID(t, _selectBtnID(), _selectPageID());
    if (SkinChoice::Use(t, id)) UpdateDisp();
    AudioManager::PlaySE(AudioManager::SE::BtnPush);
}

// The coins are added and saved at once; the effect and the count-up only change what is seen.
// Stopping the count-up or closing the shop therefore loses no coins.
void UIShop::GetCoin() {
    const double startCoin = User::Data::Coin;
    User::Data::Coin += static_cast<float>(_getCoin);
    User::Data::StaticSave("");

    // The first entry is passed as the first position and the second as the second, so a shorter
    // list gets no effect.
    if (CoinHormingPosList.size() >= 2)
        if (auto* effects = TQUL::Utils::TQEffectManager::Inst())
            effects->CreateHomingNormalCash(CoinHormingPosList[0].Get(), CoinHormingPosList[1].Get());

    // The flag is shared because the callback runs many times after this method has returned, and
    // the sound must play once for the whole count-up.
    auto coinSoundPlayed = std::make_shared<bool>(false);
    const double gained = _getCoin;
    // Only one count-up may write the text. A second press starts from the full total of the
    // first, because startCoin is read from the record and not from the label.
    if (_coinCountUp) StopCoroutine(_coinCountUp);
    _coinCountUp = StartCoroutine(Util::PlayFuncAnimationRoutine(
        engine::WhileAlive(this, [startCoin, gained, coinSoundPlayed](UIShop& shop, float r) {
            constexpr double bound = COIN_COUNT_HOLD;
            if (r > bound) {
                // The text stands still until r passes the bound, then rises evenly to the new
                // total at r = 1. Halfway through that rise, 1000 coins with 100 gained read 1050.
                if (engine::Text* text = shop.CoinText.Get())
                    text->SetText(NumberText(std::floor(startCoin + (r - bound) * gained / (1.0 - bound))));
                if (!*coinSoundPlayed) {
                    *coinSoundPlayed = true;
                    AudioManager::PlaySE(AudioManager::SE::Coin);
                }
            }
            // The end redraws from the record, which also lights the buy button if the selected
            // item can now be paid for.
            if (r >= 1.0f) shop.UpdateDisp();
        }),
        COIN_COUNT_TIME));

    VibrateLoop(COIN_VIBRATE_MS, COIN_VIBRATE_IOS_ID, COIN_VIBRATE_INTERVAL_MS, COIN_VIBRATE_SECONDS);
}

void UIShop::VibrateLoop(int activeTime, int iosID, float interval, float totalTime) {
    StartCoroutine(Util::TickRoutine(totalTime, interval / 1000.0f, [activeTime, iosID] {
        // The setting is read at each tick, so switching vibration off stops the rest of a loop
        // already running.
        if (User::Data::IsVibrationActive) TQUL::Utils::Vibrator::Vibrate(activeTime, iosID);
    }));
}

std::vector<sdk::analytics::Parameter> UIShop::UnlockBtnLog(int tabID, int id, bool canUnlock, int prevCoin,
                                                           int afterCoin) {
    // The logged item id counts from 1, as the shop's rows do: item 0 is sent as 1. This method
    // writes the log line and returns the parameters to its caller.
    std::vector<sdk::analytics::Parameter> parameters{
        {"item_type", tabID},
        {"item_id", id + 1},
        {"is_unlocked", canUnlock ? 1 : 0},
        {"prevCoin", prevCoin},
        {"afterCoin", afterCoin},
    };
    engine::Debug::Log(std::string(UNLOCK_LOG_EVENT) + " : item_type " + std::to_string(tabID) + ", item_id " +
                       std::to_string(id + 1) + ", is_unlocked " + (canUnlock ? "1" : "0") + ", prevCoin " +
                       std::to_string(prevCoin) + ", afterCoin " + std::to_string(afterCoin));
    return parameters;
}

// ---------------------------------------------------------------- preview

engine::GameObject* UIShop::GetPreviewObj(int type, int id) const {
    if (type < 0 || type >= static_cast<int>(PreviewObjList.size())) return nullptr;
    const auto& objects = PreviewObjList[static_cast<size_t>(type)].List;
    if (id < 0 || id >= static_cast<int>(objects.size())) return nullptr;
    return objects[static_cast<size_t>(id)].Get();
}

void UIShop::SetPreview(int type, int id) {
    // This clears PreviewInfo, so the new item is recorded after it. It is recorded before the
    // object is looked up, so an item without a preview object is not tried again at each redraw.
    RemovePreview();
    PreviewInfo::PreviewType = type;
    PreviewInfo::PreviewID = id;
    engine::GameObject* obj = GetPreviewObj(type, id);
    if (!obj) return;
    if (obj->PrefabName().empty()) {
        engine::Debug::LogWarning("shop preview '" + obj->Name() + "' was not made from a prefab; nothing to copy");
        return;
    }
    engine::GameObject* copy = Instantiate(obj, PreviewStage.Get(), false);
    if (!copy) return;
    _viewingObj = copy;
    // Inactive children are included, since parts of the copy may be hidden now and shown later.
    // The layer is set before the copy itself is made active.
    for (engine::MeshRenderer* renderer : copy->GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->GetGameObject()->SetLayer(UI_LAYER);
    copy->SetActive(true);
}

void UIShop::RemovePreview() {
    if (engine::GameObject* viewing = _viewingObj.Get()) engine::Object::Destroy(viewing);
    _viewingObj.Reset();
    // Forgetting the item as well lets the same one be shown again when it is next selected.
    PreviewInfo::ResetStatics();
}

// ---------------------------------------------------------------- tutorial hooks

engine::Button* UIShop::GetTutorialItemBtn() const {
    // This is the first slot of whichever tab is open, with whatever item the current page puts
    // there.
    ListBtn* first = Slot(_tabID, 0);
    return first ? first->Btn.Get() : nullptr;
}

engine::Button* UIShop::GetBuyBtn() const {
    if (UnlockBtnList.empty()) return nullptr;
    BtnOnOff* buy = UnlockBtnList.front().Get();
    return buy ? buy->Btn.Get() : nullptr;
}

// The existence check comes first so that asking does not itself select slot 0. The page is not
// looked at: slot 0 chosen on any page of tab 1 counts.
bool UIShop::IsSelectTutorialItem() { return isExistSelectData(_tabID) && _tabID == 1 && _selectBtnID() == 0; }
