#pragma once
#include <map>
#include <string>
#include <vector>
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Coroutine.h"
#include "framework/shell/BehaviourBase.h"
#include "framework/analytics/Parameter.h"
#include "utils/util/UtilList.h"

namespace engine {
class Button;
class GameObject;
class Text;
}
class BtnOnOff;
class ListBtn;
class PagingToggle;

// The shop for cosmetic items. Items are grouped by type into tabs; a tab shows its items a page
// at a time on a fixed grid of slots, with previous/next page buttons and a row of page dots.
// Tapping a slot selects its item; the buy buttons show the selected item's price and are lit
// while it is locked and affordable; pressing one spends the coins and records the unlock.
// Free-coin buttons grant FREE_COIN coins with flying cash and a counting coin display. The
// home button leaves for the garden screen through the screen registry.
//
// Item ids of a tab count from 0 over its pictures; pages wrap, so page -1 shows the last items
// and a page past the end starts again from the first. Prices come from the shop master rows
// (MasterShopData, ids there count from 1); an item without a row costs 1 and counts as owned,
// and so does each tab's first item, the look every player starts with (SkinChoice).
//
// The screen's builder fills the fields before the shop's first frame. The pictures of a tab's
// items are given per tab (TabSpriteList), and so are the objects that preview an item
// (PreviewObjList: objects made from prefabs, one per item id; a missing or empty entry shows
// no preview).
class UIShop : public TQUL::Behaviour::BehaviourBase {
public:
    template <class T> using SubList = Util::List::SubList<T>;

    // The previewed item, shared by every shop so a redraw does not rebuild the same preview.
    class PreviewInfo {
    public:
        static inline int PreviewType = -1;
        static inline int PreviewID = -1;
        // False only when both match the previewed item.
        static bool isDifferent(int type, int id) { return !(type == PreviewType && id == PreviewID); }
        static void ResetStatics() { PreviewType = PreviewID = -1; }
    };

    // Coins per free-coin press, and the count-up of the coin display after one.
    static constexpr int FREE_COIN = 500;
    static constexpr float COIN_COUNT_TIME = 3.0f;
    // The share of COIN_COUNT_TIME the display holds the old amount, while the cash flies.
    static constexpr float COIN_COUNT_HOLD = 0.25f;
    // Analytics name of a buy press. Not sent: the game's analytics catalogue is day-gated and
    // has no shop event, so the parameters are built and only written to the debug log.
    static constexpr const char* UNLOCK_LOG_EVENT = "shop_unlock";

    static UIShop* Inst() { return _inst.Get(); }

    // ---- set by the builder
    std::vector<SubList<engine::Ref<engine::Button>>> TabBtnList; // per tab: the buttons opening it
    std::vector<engine::Ref<engine::GameObject>> TabPageList;     // per tab: its page object
    std::vector<SubList<engine::Ref<ListBtn>>> ItemLists;         // per tab: the slots of one page
    std::vector<engine::Ref<engine::Button>> PageBackBtnList;
    std::vector<engine::Ref<engine::Button>> PageSendBtnList;
    engine::Ref<PagingToggle> Paging;
    std::vector<engine::Ref<BtnOnOff>> UnlockBtnList; // buy buttons
    // Shown instead of the buy buttons while the selected item is owned: lit while it is not the
    // look in use; pressing one puts it in use. Optional.
    std::vector<engine::Ref<BtnOnOff>> UseBtnList;
    // A tab opened with nothing selected selects (and pages to) the look it uses, so the buy
    // button never reads "----".
    bool SelectInUseOnOpen = false;
    std::vector<engine::Ref<engine::Button>> AdsBtnList; // free-coin buttons
    engine::Ref<engine::Button> HomeButton;
    engine::Ref<engine::Text> CoinText;
    // [0] where the flying cash starts, [1] where it lands.
    std::vector<engine::Ref<engine::GameObject>> CoinHormingPosList;
    engine::Ref<engine::GameObject> PreviewRoot;
    engine::Ref<engine::GameObject> PreviewStage;
    // Per tab: the item pictures in item-id order (their number is the tab's item count).
    std::vector<SubList<engine::SpritePtr>> TabSpriteList;
    // Per tab: per item id, the object whose copy previews the item.
    std::vector<SubList<engine::Ref<engine::GameObject>>> PreviewObjList;

    // ---- screen
    void ChangeTabList(int id);
    void UpdateDisp();
    void UpdateCoin();
    void UpdateUnlcokBtn();
    void SwitchSelectingBtn();

    // ---- items
    int GetItemID(int type, int id, int pageID) const;
    std::vector<engine::SpritePtr> GetSpriteList(int type) const;
    int GetPrice(int type, int id) const;
    bool IsUnlock(int type, int id) const;
    bool isExistSelectData(int type) const;
    int PageCount(int type) const;

    // ---- buying and coins
    // What a buy button does: buys the selected item (slot 0 of page 0 when nothing is selected,
    // which then counts as selected) when it is not owned and affordable.
    void Buy();
    // What a use button does: the selected item, when owned, becomes its tab's look.
    void UseSelected();
    void GetCoin();
    // Buzzes activeTime ms every interval ms for totalTime seconds, while the player's
    // vibration switch is on.
    void VibrateLoop(int activeTime, int iosID, float interval, float totalTime);

    // ---- preview
    void SetPreview(int type, int id);
    void RemovePreview();
    engine::GameObject* GetPreviewObj(int type, int id) const;
    engine::GameObject* ViewingObj() const { return _viewingObj.Get(); }

    // ---- tutorial hooks
    engine::Button* GetTutorialItemBtn() const;
    engine::Button* GetBuyBtn() const;
    bool IsSelectTutorialItem();

    // The analytics parameters of one buy press (see UNLOCK_LOG_EVENT).
    std::vector<sdk::analytics::Parameter> UnlockBtnLog(int tabID, int id, bool canUnlock, int prevCoin, int afterCoin);

    // ---- state
    int _selectBtnType() const { return _tabID; }
    // The selection of the open tab; reading stores 0 for a tab without one.
    int _selectPageID();
    int _selectBtnID();
    int TabID() const { return _tabID; }
    int PageID(int type) const;
    void SetPageID(int type, int page) { _pageIDList[type] = page; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void ResetStatics();

private:
    int SlotCount(int type) const;
    int ItemCount(int type) const;
    ListBtn* Slot(int type, int slot) const;

    static inline engine::Ref<UIShop> _inst;

    std::vector<engine::Ref<ListBtn>> _selectingItemBtnList;
    int _tabID = 0;
    std::map<int, int> _dicSelectPageID;
    std::map<int, int> _dicSelectBtnID;
    std::map<int, int> _pageIDList;
    int _getCoin = FREE_COIN;
    engine::Ref<engine::GameObject> _viewingObj;
    engine::Coroutine _coinCountUp;
};
