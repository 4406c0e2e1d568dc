/*
 * Builds the shop screen from code and wires its objects into a UIShop component, which works with
 * them afterwards. The prefabs for page dots and item previews are registered first, because the
 * screen instantiates them while it is being built. Small builders then make the dots, slots and
 * buttons, and the main function stores the components they return in the shop's lists. Siblings
 * overlap in order of creation, so tags, highlights and frames are created after what they cover.
 * The lists kept for each tab are filled in one loop and share the tab index.
 */
#include <string>
#include "content/ScreenBuilders.h"
#include "content/UiKit.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/ShopArt.h"
#include "content/classroom/DeskSkins.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/BtnOnOff.h"
#include "game/ui/shop/ListBtn.h"
#include "game/ui/shop/PagingToggle.h"
#include "game/ui/shop/UIShop.h"

using namespace engine;
using namespace content::screens;
namespace art = content::screens::shopart;

namespace content {

namespace {

constexpr const char* kDotPrefab = "Shop/PageDot";
// Six slots to a page. BuildSlot's offsets (column minus 1, first row 135 above the grid's centre)
// are worked out for exactly three columns and two rows, so a change here needs new offsets there.
constexpr int kColumns = 3, kRows = 2;
constexpr float kSlotW = 250.0f, kSlotH = 250.0f;
// Laid out from the bottom up: the buttons clear the banner advert's 150 px strip.
constexpr float kGridY = -295.0f, kButtonsY = -725.0f;
constexpr float kTabW = 196.0f, kTabY = 60.0f;

// The one place that forms a preview's key, used both to register and to instantiate, so the two
// cannot drift apart. Tab 1, item 3 gives "Shop/Preview/1/3".
std::string PreviewPrefab(int tab, int item) { return "Shop/Preview/" + std::to_string(tab) + "/" + std::to_string(item); }
// Tab 2 sits at x 0 and neighbours are 204 apart (196 wide plus a gap of 8), so five tabs run from
// -408 to 408. Another number of tabs would be off centre unless the 2 changes too.
float TabX(int t) { return (static_cast<float>(t) - 2.0f) * (kTabW + 8.0f); }

// Lays its children out in a centred row, each `spacing` apart (the page dots).
struct CentredRow : Behaviour {
    float spacing = 70.0f;
    // Runs every frame, so dots added or removed later fall into line without anyone telling the
    // row. It runs in LateUpdate, after the frame's ordinary updates.
    void LateUpdate() override {
        Transform* t = GetTransform();
        const int n = t->ChildCount();
        for (int i = 0; i < n; ++i) {
            auto* rt = dynamic_cast<RectTransform*>(t->GetChild(i));
            // A child without a RectTransform is not moved but still counts in n and i, so it
            // leaves a gap in the row.
            if (!rt) continue;
            // The anchors come first because the anchored position is measured from them. With
            // four children 70 apart the positions are -105, -35, 35 and 105.
            rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rt->SetAnchoredPosition({(static_cast<float>(i) - (n - 1) * 0.5f) * spacing, 0.0f});
        }
    }
};

// The root carries the touch area, and the two discs are looks for BtnOnOff to switch between. The
// lit disc is larger (38 against 26), so the current page differs by size as well as colour. A dot
// starts in its off look.
GameObject* BuildDot(Transform* parent) {
    GameObject* go = Node(parent, "PageDot", {0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f});
    auto* hit = Disc(go, {1, 1, 1, 0.0f}); // a finger-sized target round the small dot
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(hit);
    GameObject* off = Node(go->GetTransform(), "Off", {0.5f, 0.5f}, {0, 0}, {26.0f, 26.0f});
    // Neither visible disc takes raycasts, which leaves the transparent 60-unit disc as the
    // button's only target.
    Disc(off, colors::Quiet)->SetRaycastTarget(false);
    GameObject* on = Node(go->GetTransform(), "On", {0.5f, 0.5f}, {0, 0}, {38.0f, 38.0f});
    Disc(on, colors::Blue)->SetRaycastTarget(false);
    auto* dot = go->AddComponent<BtnOnOff>();
    dot->Btn = button;
    dot->SetParts({on, off});
    dot->SetBtnActive(false);
    return go;
}

// Breathes gently once shown (the hidden templates stay still).
struct Bob : Behaviour {
    void Start() override { Pulse(GetGameObject(), 1.06f, 1.6f); }
};

// The selected item, large, bobbing gently on the preview card.
GameObject* BuildPreview(Transform* parent, int tab, int item) {
    GameObject* go = Node(parent, "Preview", {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 400.0f});
    GameObject* picture = Node(go->GetTransform(), "Picture", {0.5f, 0.5f}, {0.0f, 35.0f}, {270.0f, 270.0f});
    auto* img = picture->AddComponent<Image>();
    // The index is not checked: the item count given for a tab in art::Tabs() must not exceed the
    // number of pictures art::Pictures() returns for it.
    img->SetSprite(art::Pictures(tab)[static_cast<size_t>(item)]);
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    picture->AddComponent<Bob>();
    // Its name on a band over the card's hint.
    GameObject* band = Node(go->GetTransform(), "NameBand", {0.5f, 0.0f}, {0.0f, 44.0f}, {600.0f, 72.0f});
    // Opaque and in the same colour as the preview card, so the hint underneath disappears instead
    // of showing through behind the name.
    RoundPanel(band, {0.92f, 0.88f, 0.80f, 1.0f}, 30)->SetRaycastTarget(false);
    Label(Fill(band->GetTransform(), "Name"), deskskins::Name(tab, item), 44.0f, colors::Ink, true);
    return go;
}

void RegisterPrefabs() {
    // Lasts for the whole run of the program, so building the shop a second time does not register
    // the same names again.
    static bool done = false;
    if (done) return;
    done = true;
    Prefab::Register(kDotPrefab, BuildDot);
    // Each factory captures its tab and item by value, since it is called long after these loops
    // have ended.
    for (size_t t = 0; t < art::Tabs().size(); ++t)
        for (int i = 0; i < art::Tabs()[t].items; ++i)
            Prefab::Register(PreviewPrefab(static_cast<int>(t), i),
                             [t, i](Transform* parent) { return BuildPreview(parent, static_cast<int>(t), i); });
}

// One item slot: picture, a greyed look and a price tag while locked ("OWNED" shows once the
// tag is gone), and a gold frame while selected.
ListBtn* BuildSlot(Transform* page, int index) {
    const int col = index % kColumns, row = index / kColumns;
    // Slot 4 is column 1, row 1, which gives x 0 and y -295 + 135 - 270 = -430. The rows lie at
    // -160 and -430, so their midpoint is kGridY and the slots stay centred on the backing panel.
    const glm::vec2 pos{(static_cast<float>(col) - 1.0f) * (kSlotW + 35.0f),
                        kGridY + 135.0f - static_cast<float>(row) * (kSlotH + 20.0f)};
    GameObject* go = Node(page, "Slot" + std::to_string(index), {0.5f, 0.5f}, pos, {kSlotW, kSlotH});
    auto* face = RoundPanel(go, colors::White, 36);
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(face);
    Transform* s = go->GetTransform();

    GameObject* pic = Node(s, "Picture", {0.5f, 0.5f}, {0.0f, 30.0f}, {170.0f, 170.0f});
    // No sprite is set here. The image is handed over as slot->Img, and the tab's pictures go to
    // the shop separately in TabSpriteList.
    auto* img = pic->AddComponent<Image>();
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);

    // OWNED, IN USE and the price tag share one position and size, and later ones cover earlier
    // ones. Showing or hiding the upper two is therefore enough to change what the slot says;
    // OWNED itself is never switched off here.
    GameObject* owned = Node(s, "Owned", {0.5f, 0.0f}, {0.0f, 38.0f}, {200.0f, 56.0f});
    Label(owned, "OWNED", 34.0f, colors::Go, true);
    // Over "OWNED" on the look in use.
    GameObject* inUse = Node(s, "InUse", {0.5f, 0.0f}, {0.0f, 38.0f}, {200.0f, 56.0f});
    RoundPanel(inUse, colors::Go, 24)->SetRaycastTarget(false);
    Label(Fill(inUse->GetTransform(), "Text"), "IN USE", 34.0f, colors::White, true);
    inUse->SetActive(false);

    GameObject* dim = Fill(s, "Dim", 6.0f);
    RoundPanel(dim, {1.0f, 1.0f, 1.0f, 0.3f}, 36)->SetRaycastTarget(false);
    GameObject* tag = Node(s, "PriceTag", {0.5f, 0.0f}, {0.0f, 38.0f}, {200.0f, 56.0f});
    RoundPanel(tag, colors::Ink, 24)->SetRaycastTarget(false);
    GameObject* coin = Node(tag->GetTransform(), "Coin", {0.0f, 0.5f}, {32.0f, 0.0f}, {40.0f, 40.0f});
    ui::AddImage(Rect(coin), colors::White, art::Coin())->SetRaycastTarget(false);
    Text* price = Label(Node(tag->GetTransform(), "Price", {0.5f, 0.5f}, {22.0f, 0.0f}, {140.0f, 56.0f}), "", 36.0f,
                        colors::White, true);
    tag->SetActive(false); // shown once a price is written

    // Created last so that the gold ring is drawn above the face, the picture and the tags. It
    // starts hidden, as no slot is selected yet.
    GameObject* frame = Fill(s, "Frame", -10.0f);
    auto* ring = frame->AddComponent<Image>();
    ring->SetSprite(art::Outline());
    ring->SetType(Image::Type::Sliced);
    ring->SetColor(colors::Gold);
    ring->SetRaycastTarget(false);
    frame->SetActive(false);

    auto* slot = go->AddComponent<ListBtn>();
    slot->Btn = button;
    slot->Img = img;
    // The veil and the price tag are listed together because both belong to the locked state,
    // though only the tag starts hidden.
    slot->LockUIList = {dim, tag};
    slot->TextList = {price};
    slot->SelectingFrameList = {frame};
    slot->InUseList = {inUse};
    return slot;
}

// The buy button: lit (green) while the selected item can be bought, grey otherwise; both
// looks carry the price.
BtnOnOff* BuildBuyButton(Transform* parent) {
    const glm::vec2 size{470.0f, 130.0f};
    GameObject* go = Node(parent, "BuyButton", {0.5f, 0.5f}, {180.0f, kButtonsY}, size);
    auto* hit = RoundPanel(go, {1, 1, 1, 0.0f}, 36);
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(hit);
    auto* buy = go->AddComponent<BtnOnOff>();
    buy->Btn = button;
    GameObject* looks[2];
    // Pass 0 makes the lit look and pass 1 the grey one. The layout is the same in both, so
    // nothing shifts when the button changes state.
    for (int k = 0; k < 2; ++k) {
        const glm::vec4 colour = k == 0 ? colors::Go : colors::Quiet;
        GameObject* look = Fill(go->GetTransform(), k == 0 ? "On" : "Off");
        // The lip is the face's colour at 72 percent brightness, set 10 lower and created before
        // the face, so only its bottom edge shows, like the side of a raised key.
        GameObject* lip = Node(look->GetTransform(), "Lip", {0.5f, 0.5f}, {0.0f, -10.0f}, size);
        RoundPanel(lip, {colour.r * 0.72f, colour.g * 0.72f, colour.b * 0.72f, 1.0f})->SetRaycastTarget(false);
        RoundPanel(Fill(look->GetTransform(), "Face"), colour)->SetRaycastTarget(false);
        Label(Node(look->GetTransform(), "Caption", {0.0f, 0.5f}, {105.0f, 0.0f}, {170.0f, 100.0f}), "BUY", 56.0f,
              colors::White, true);
        GameObject* coin = Node(look->GetTransform(), "Coin", {0.0f, 0.5f}, {235.0f, 0.0f}, {56.0f, 56.0f});
        ui::AddImage(Rect(coin), colors::White, art::Coin())->SetRaycastTarget(false);
        Text* price = Label(Node(look->GetTransform(), "Price", {0.0f, 0.5f}, {355.0f, 0.0f}, {170.0f, 100.0f}), "----",
                            52.0f, colors::White, true);
        price->SetAlignment(TextAnchor::MiddleLeft);
        // Both price texts go into the list, lit look first, so that a price can be written to
        // both and is right whichever look is showing.
        buy->BtnTextList.emplace_back(price);
        looks[k] = look;
    }
    // The lit look goes first and the grey one second, the same order as in BuildDot. Swapping
    // them would show the button as buyable when it is not.
    buy->SetParts({looks[0], looks[1]});
    buy->SetBtnActive(false);
    return buy;
}

// Takes the buy button's place while the selected item is owned: lit (blue) "USE" while it is
// not the look in use, grey "IN USE" once it is.
BtnOnOff* BuildUseButton(Transform* parent) {
    const glm::vec2 size{470.0f, 130.0f};
    // Same place and size as the buy button, so one can stand in for the other without the layout
    // moving. Only one of them should be active at a time.
    GameObject* go = Node(parent, "UseButton", {0.5f, 0.5f}, {180.0f, kButtonsY}, size);
    auto* hit = RoundPanel(go, {1, 1, 1, 0.0f}, 36);
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(hit);
    auto* use = go->AddComponent<BtnOnOff>();
    use->Btn = button;
    GameObject* looks[2];
    for (int k = 0; k < 2; ++k) {
        const glm::vec4 colour = k == 0 ? colors::Blue : colors::Quiet;
        GameObject* look = Fill(go->GetTransform(), k == 0 ? "On" : "Off");
        GameObject* lip = Node(look->GetTransform(), "Lip", {0.5f, 0.5f}, {0.0f, -10.0f}, size);
        RoundPanel(lip, {colour.r * 0.72f, colour.g * 0.72f, colour.b * 0.72f, 1.0f})->SetRaycastTarget(false);
        RoundPanel(Fill(look->GetTransform(), "Face"), colour)->SetRaycastTarget(false);
        Label(Fill(look->GetTransform(), "Caption"), k == 0 ? "USE" : "IN USE", 56.0f, colors::White, true);
        looks[k] = look;
    }
    use->SetParts({looks[0], looks[1]});
    use->SetBtnActive(false);
    // Hidden at first, which leaves the buy button showing until an owned item is selected.
    go->SetActive(false);
    return use;
}

} // namespace

GameObject* BuildShopScreen(Transform* parent) { return BuildShopScreen(parent, ShopScreenOptions{}); }

GameObject* BuildShopScreen(Transform* parent, const ShopScreenOptions& options) {
    // Must come before anything is instantiated: both the dot template and the previews below are
    // looked up by their registered names.
    RegisterPrefabs();
    GameObject* root = Fill(parent, "UIShop");
    Transform* r = root->GetTransform();
    ui::AddImage(Rect(Fill(r, "Background")), colors::Paper);
    // The component is added before its fields are filled, and they are filled bit by bit down to
    // the end of this function. Code in UIShop that needs them must not run before the function
    // returns.
    auto* shop = root->AddComponent<UIShop>();

    // Inactive, so whatever is instantiated under it stays hidden, and a child of the screen's
    // root, so the templates belong to the screen that uses them.
    GameObject* templates = GameObject::Create("Templates", r);
    templates->SetActive(false);

    // ---- top: title, home, coins
    GameObject* ribbon = Node(r, "Header", {0.5f, 1.0f}, {0.0f, -110.0f}, {640.0f, 150.0f});
    RoundPanel(ribbon, colors::Blue, 60)->SetRaycastTarget(false);
    Label(Fill(ribbon->GetTransform(), "Text"), "SHOP", 84.0f, colors::White, true);
    shop->HomeButton = LabelButton(r, "HomeButton", "\xE2\x97\x80", colors::Alarm, {0.0f, 1.0f}, {110.0f, -110.0f},
                                   {140.0f, 130.0f}, 60.0f);

    GameObject* coins = Node(r, "Coins", {0.5f, 1.0f}, {0.0f, -262.0f}, {420.0f, 96.0f});
    RoundPanel(coins, colors::White, 36)->SetRaycastTarget(false);
    GameObject* coinIcon = Node(coins->GetTransform(), "Coin", {0.0f, 0.5f}, {56.0f, 0.0f}, {72.0f, 72.0f});
    ui::AddImage(Rect(coinIcon), colors::White, art::Coin())->SetRaycastTarget(false);
    Text* coinText = Label(Node(coins->GetTransform(), "Amount", {0.0f, 0.5f}, {250.0f, 0.0f}, {300.0f, 96.0f}), "0", 60.0f,
                           colors::Ink, true);
    coinText->SetAlignment(TextAnchor::MiddleLeft);
    shop->CoinText = coinText;

    // ---- preview card (the shop lifts it to a sixth of the canvas height on start)
    GameObject* card = Node(r, "PreviewRoot", {0.5f, 0.5f}, {0.0f, 320.0f}, {640.0f, 400.0f});
    RoundPanel(card, {0.92f, 0.88f, 0.80f, 1.0f}, 60)->SetRaycastTarget(false);
    Label(Node(card->GetTransform(), "Hint", {0.5f, 0.0f}, {0.0f, 34.0f}, {600.0f, 50.0f}), "Tap an item to see it here",
          34.0f, colors::SoftInk);
    shop->PreviewRoot = card;
    // Created after the hint, so a preview placed on this stage covers it.
    shop->PreviewStage = Fill(card->GetTransform(), "PreviewStage");

    // ---- grid backing, page buttons, dots
    RoundPanel(Node(r, "Grid", {0.5f, 0.5f}, {0.0f, kGridY}, {900.0f, 580.0f}), {0.86f, 0.90f, 0.96f, 1.0f}, 60)
        ->SetRaycastTarget(false);
    shop->PageBackBtnList = {LabelButton(r, "PageBack", "\xE2\x97\x80", colors::Blue, {0.5f, 0.5f}, {-495.0f, kGridY},
                                         {80.0f, 200.0f}, 44.0f)};
    shop->PageSendBtnList = {LabelButton(r, "PageSend", "\xE2\x96\xB6", colors::Blue, {0.5f, 0.5f}, {495.0f, kGridY},
                                         {80.0f, 200.0f}, 44.0f)};
    GameObject* dots = Node(r, "PageDots", {0.5f, 0.5f}, {0.0f, -620.0f}, {700.0f, 60.0f});
    dots->AddComponent<CentredRow>();
    auto* paging = dots->AddComponent<PagingToggle>();
    // The template is kept away from the dots object. As a child there it would take a place in
    // CentredRow's count and push the real dots off centre.
    paging->ToggleTemplate = Prefab::Instantiate(kDotPrefab, templates->GetTransform())->GetComponent<BtnOnOff>();
    paging->ToggleStage = dots;
    shop->Paging = paging;

    // ---- tabs: a row of buttons; each tab's page carries its own highlighted tab over its
    // button, so the open tab stands out without code
    for (size_t t = 0; t < art::Tabs().size(); ++t) {
        const int tab = static_cast<int>(t);
        const std::string& caption = art::Tabs()[t].caption;
        Button* tabButton = LabelButton(r, "Tab" + std::to_string(t), caption, colors::Quiet, {0.5f, 0.5f},
                                        {TabX(tab), kTabY}, {kTabW, 110.0f}, 30.0f);
        // Each pass adds exactly one entry to this list and to ItemLists, TabPageList,
        // TabSpriteList and PreviewObjList. They are matched by tab index, so skipping one of them
        // for some tab would shift all later tabs.
        shop->TabBtnList.push_back({{tabButton}});

        GameObject* page = Fill(r, "Page" + std::to_string(t));
        // Raised by 8 and 16 taller than the tab button, so both have their lower edge at y 5 (60
        // - 55 and 68 - 63) while the open tab stands 16 higher. It belongs to the page, so it
        // shows and hides with it.
        GameObject* lit = Node(page->GetTransform(), "OpenTab", {0.5f, 0.5f}, {TabX(tab), kTabY + 8.0f}, {kTabW, 126.0f});
        RoundPanel(lit, colors::Gold, 36)->SetRaycastTarget(false);
        Label(Fill(lit->GetTransform(), "Caption", 6.0f), caption, 30.0f, colors::Ink, true);

        UIShop::SubList<Ref<ListBtn>> slots;
        // Always six slots, however many items the tab has, whereas the previews below are made
        // one for each item. A slot's index is thus a place on the page, not an item number.
        for (int j = 0; j < kColumns * kRows; ++j) slots.List.emplace_back(BuildSlot(page->GetTransform(), j));
        shop->ItemLists.push_back(slots);
        shop->TabPageList.emplace_back(page);

        UIShop::SubList<SpritePtr> pictures;
        UIShop::SubList<Ref<GameObject>> previews;
        pictures.List = art::Pictures(tab);
        for (int i = 0; i < art::Tabs()[t].items; ++i)
            previews.List.emplace_back(Prefab::Instantiate(PreviewPrefab(tab, i), templates->GetTransform()));
        shop->TabSpriteList.push_back(pictures);
        shop->PreviewObjList.push_back(previews);
    }

    // ---- bottom: free coins, buy (or use)
    Button* free = LabelButton(r, "FreeCoinButton",
                               (options.freeCoins ? options.freeCoins->caption : "FREE +" + std::to_string(UIShop::FREE_COIN)),
                               colors::Video, {0.5f, 0.5f}, {-310.0f, kButtonsY}, {380.0f, 130.0f}, 50.0f);
    // With this option the button is kept out of AdsBtnList and gets its own listener, so the
    // coins depend on the caller's answer alone.
    if (options.freeCoins) {
        // The coins come only when the caller says so (a video watched to the end).
        Ref<UIShop> self(shop);
        // Copied because options is only a reference to the caller's object, while the listener
        // lives as long as the button.
        auto grant = options.freeCoins->grant;
        free->onClick.AddListener([self, grant] {
            // The answer may arrive after the screen has been destroyed. The callback holds a Ref
            // and asks it again at that moment, so a late answer, like a refusal, does nothing.
            grant([self](bool granted) {
                if (UIShop* s = self.Get(); s && granted) s->GetCoin();
            });
        });
    } else {
        shop->AdsBtnList = {free};
    }
    shop->UnlockBtnList = {BuildBuyButton(r)};
    // Without the option no use button is built at all, and UseBtnList is left as it was.
    if (options.useButton) shop->UseBtnList = {BuildUseButton(r)};
    shop->SelectInUseOnOpen = options.selectInUse;
    // The button comes first and the counter's icon second, following the coin stream from where
    // it spreads out to where it is pulled in.
    shop->CoinHormingPosList = {free->GetGameObject(), coinIcon};
    return root;
}

} // namespace content
