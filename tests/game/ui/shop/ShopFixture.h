#pragma once
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextBackend.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/data/MasterShopData.h"
#include "framework/sound/SoundManager.h"
#include "framework/ui/BtnOnOff.h"
#include "game/audio/AudioManager.h"
#include "game/data/User.h"
#include "game/ui/shop/ListBtn.h"
#include "game/ui/shop/PagingToggle.h"
#include "game/ui/shop/UIShop.h"
#include "support/EngineTest.h"
#include "engine/core/Statics.h"

namespace shoptest {

// One tab of a test shop: how many slots its grid has and how many item pictures it sells.
struct TabLayout {
    int slots = 6;
    int items = 12;
};

inline const char* kDotPrefab = "ShopTestDot";

// A rect object under parent, at pos from the parent's lower-left corner.
inline engine::GameObject* Rect(engine::Transform* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    auto* rt = static_cast<engine::RectTransform*>(go->GetTransform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return go;
}

inline engine::Button* MakeButton(engine::Transform* parent, const std::string& name, glm::vec2 pos,
                                  glm::vec2 size = {100, 100}) {
    engine::GameObject* go = Rect(parent, name, pos, size);
    auto* img = go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(img);
    return button;
}

// A page dot: a button with an on and an off picture (the pictures let touches through to it).
inline engine::GameObject* BuildDot(engine::Transform* parent) {
    engine::Button* button = MakeButton(parent, "Dot", {0, 0}, {80, 80});
    engine::GameObject* go = button->GetGameObject();
    engine::GameObject* on = Rect(go->GetTransform(), "On", {0, 0}, {80, 80});
    engine::GameObject* off = Rect(go->GetTransform(), "Off", {0, 0}, {80, 80});
    auto* dot = go->AddComponent<BtnOnOff>();
    dot->Btn = button;
    dot->SetParts({on, off});
    return go;
}

// A preview model for an item: a box on the default layer (the shop moves it to the UI layer).
inline engine::GameObject* BuildPreviewModel(engine::Transform* parent, const std::string& name) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* model = engine::GameObject::Create("Model", go->GetTransform());
    model->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Box(glm::vec3(1.0f));
    model->AddComponent<engine::MeshRenderer>();
    return go;
}

// Named per item, so a copy can tell which item it previews.
inline std::string PreviewPrefab(int tab, int item) {
    return "ShopTestPreview" + std::to_string(tab) + "-" + std::to_string(item);
}

inline engine::SpritePtr ItemSprite(int tab, int item) {
    auto s = engine::Sprite::FromTexture(engine::Texture::Create(1, 1, {255, 255, 255, 255}));
    s->name = "t" + std::to_string(tab) + "-i" + std::to_string(item);
    return s;
}

// A shop laid out plainly: tab buttons in a row at the top, each tab's slots in a row below
// (slot j of every tab at the same place), page buttons, the dots' row, one buy button, one
// free-coin button, a home button, the coin label and the cash end points. Every object is
// named so tests can find it.
// With `useButton`, the shop as players get it: a USE button beside BUY, an "in use" mark on each
// slot, and each tab opening on the look it uses.
inline UIShop* BuildShop(engine::Transform* parent, const std::vector<TabLayout>& tabs, bool previews = false,
                         bool useButton = false) {
    engine::GameObject* root = Rect(parent, "Shop", {540, 960}, {1080, 1920});
    engine::Transform* r = root->GetTransform();
    auto* shop = root->AddComponent<UIShop>();

    engine::GameObject* templates = engine::GameObject::Create("Templates", r);
    templates->SetActive(false);

    for (size_t t = 0; t < tabs.size(); ++t) {
        const std::string tab = std::to_string(t);
        shop->TabBtnList.push_back({{MakeButton(r, "Tab" + tab, {100.0f + 150.0f * t, 1800})}});
        engine::GameObject* page = Rect(r, "Page" + tab, {540, 1200}, {1080, 600});
        shop->TabPageList.emplace_back(page);
        UIShop::SubList<engine::Ref<ListBtn>> slots;
        for (int j = 0; j < tabs[t].slots; ++j) {
            engine::Button* button = MakeButton(page->GetTransform(), "Slot" + std::to_string(j), {100.0f + 150.0f * j, 300});
            auto* slot = button->GetGameObject()->AddComponent<ListBtn>();
            slot->Btn = button;
            slot->Img = button->GetGameObject()->GetComponent<engine::Image>();
            engine::GameObject* lock = Rect(button->GetTransform(), "Lock", {50, 50}, {40, 40});
            engine::GameObject* tag = Rect(button->GetTransform(), "Tag", {50, 10}, {100, 30});
            tag->SetActive(false);
            auto* price = Rect(tag->GetTransform(), "Price", {50, 15}, {100, 30})->AddComponent<engine::Text>();
            engine::GameObject* frame = Rect(button->GetTransform(), "Frame", {50, 50}, {110, 110});
            slot->LockUIList = {lock};
            slot->TextList = {price};
            slot->SelectingFrameList = {frame};
            engine::GameObject* inUse = Rect(button->GetTransform(), "InUse", {50, 90}, {100, 20});
            inUse->SetActive(false);
            slot->InUseList = {inUse};
            slots.List.emplace_back(slot);
        }
        shop->ItemLists.push_back(slots);
        UIShop::SubList<engine::SpritePtr> pictures;
        UIShop::SubList<engine::Ref<engine::GameObject>> models;
        for (int i = 0; i < tabs[t].items; ++i) {
            pictures.List.push_back(ItemSprite(static_cast<int>(t), i));
            if (previews)
                models.List.emplace_back(engine::Prefab::Instantiate(PreviewPrefab(static_cast<int>(t), i), templates->GetTransform()));
        }
        shop->TabSpriteList.push_back(pictures);
        shop->PreviewObjList.push_back(models);
    }

    shop->PageBackBtnList = {MakeButton(r, "Back", {50, 900})};
    shop->PageSendBtnList = {MakeButton(r, "Send", {1030, 900})};

    engine::GameObject* dots = Rect(r, "Dots", {0, 700}, {1080, 100});
    auto* paging = dots->AddComponent<PagingToggle>();
    engine::GameObject* dotTemplate = engine::Prefab::Instantiate(kDotPrefab, templates->GetTransform());
    paging->ToggleTemplate = dotTemplate->GetComponent<BtnOnOff>();
    paging->ToggleStage = dots;
    shop->Paging = paging;

    engine::Button* buyButton = MakeButton(r, "Buy", {540, 400}, {300, 120});
    engine::GameObject* buyOn = Rect(buyButton->GetTransform(), "On", {150, 60}, {300, 120});
    engine::GameObject* buyOff = Rect(buyButton->GetTransform(), "Off", {150, 60}, {300, 120});
    auto* buy = buyButton->GetGameObject()->AddComponent<BtnOnOff>();
    buy->Btn = buyButton;
    buy->SetParts({buyOn, buyOff});
    buy->BtnTextList = {Rect(buyButton->GetTransform(), "BuyPrice", {150, 60}, {300, 120})->AddComponent<engine::Text>()};
    shop->UnlockBtnList = {buy};
    if (useButton) {
        engine::Button* useBtn = MakeButton(r, "Use", {540, 550}, {300, 120});
        auto* use = useBtn->GetGameObject()->AddComponent<BtnOnOff>();
        use->Btn = useBtn;
        use->SetParts({Rect(useBtn->GetTransform(), "On", {150, 60}, {300, 120}),
                       Rect(useBtn->GetTransform(), "Off", {150, 60}, {300, 120})});
        shop->UseBtnList = {use};
        shop->SelectInUseOnOpen = true;
    }

    shop->AdsBtnList = {MakeButton(r, "FreeCoins", {900, 400}, {200, 120})};
    shop->HomeButton = MakeButton(r, "Home", {100, 100});
    engine::GameObject* coin = Rect(r, "Coins", {540, 1880}, {400, 60});
    shop->CoinText = coin->AddComponent<engine::Text>();
    shop->CoinHormingPosList = {shop->AdsBtnList[0]->GetGameObject(), coin};
    engine::GameObject* previewRoot = Rect(r, "PreviewRoot", {540, 960}, {400, 400});
    shop->PreviewRoot = previewRoot;
    shop->PreviewStage = Rect(previewRoot->GetTransform(), "PreviewStage", {200, 200}, {400, 400});
    return shop;
}

// A shop on a 1080 x 1920 canvas with the UI event system, the sound layer ready to play (its
// clips are not loaded; a play shows as a new play id), and shop rows from a CSV text.
class ShopTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::EventSystem::Install();
        engine::TextBackend::Set(nullptr);
        canvas = engine::Canvas::Create("TestCanvas")->GetGameObject();
        engine::Prefab::Register(kDotPrefab, [](engine::Transform* parent) { return BuildDot(parent); });
        sound = engine::GameObject::Create("Sound")->AddComponent<TQUL::Manager::SoundManager>();
        AudioManager::ResetStatics();
        AudioManager::loadedDenom = AudioManager::loadedNumer = 1.0f;
    }
    void TearDown() override {
        AudioManager::ResetStatics();
        engine::Prefab::Clear();
        EngineTest::TearDown();
    }

    // Shop rows as the master file gives them (header first), formatted for lookup.
    static void Rows(const std::vector<std::vector<std::string>>& rows) {
        for (const auto& row : rows) {
            MasterShopData record;
            record.Input(row);
            MasterShopData::AllData.push_back(record);
        }
        MasterShopData::FormatData();
    }
    // A row for every item of every tab: item i of tab t costs 100 × (i + 1).
    static void PriceEverything(const std::vector<TabLayout>& tabs) {
        std::vector<std::vector<std::string>> rows{{"type", "id", "value"}};
        for (size_t t = 0; t < tabs.size(); ++t)
            for (int i = 0; i < tabs[t].items; ++i)
                rows.push_back({std::to_string(t), std::to_string(i + 1), std::to_string(100 * (i + 1))});
        Rows(rows);
    }

    UIShop* Make(const std::vector<TabLayout>& tabs, bool previews = false, bool useButton = false) {
        if (previews)
            for (size_t t = 0; t < tabs.size(); ++t)
                for (int i = 0; i < tabs[t].items; ++i)
                    engine::Prefab::Register(PreviewPrefab(static_cast<int>(t), i), [t, i](engine::Transform* parent) {
                        return BuildPreviewModel(parent, PreviewPrefab(static_cast<int>(t), i));
                    });
        UIShop* shop = nullptr;
        engine::World::Build([&] { shop = BuildShop(canvas->GetTransform(), tabs, previews, useButton); });
        Step(); // Start: tab 1 opens
        return shop;
    }

    static engine::GameObject* Child(const engine::GameObject* root, const std::string& name) {
        engine::Transform* found = root->GetTransform()->FindDeep(name);
        return found ? found->GetGameObject() : nullptr;
    }

    static ListBtn* SlotOf(UIShop* shop, int tab, int slot) {
        return shop->ItemLists[static_cast<size_t>(tab)].List[static_cast<size_t>(slot)].Get();
    }
    // The item each slot of the open tab shows, by its picture's name.
    static std::vector<std::string> Shown(UIShop* shop) {
        std::vector<std::string> out;
        for (const auto& slot : shop->ItemLists[static_cast<size_t>(shop->TabID())].List) {
            const auto& sprite = slot->Img->GetSprite();
            out.push_back(sprite ? sprite->name : "none");
        }
        return out;
    }
    static std::vector<std::string> Items(int tab, std::vector<int> ids) {
        std::vector<std::string> out;
        for (int id : ids) out.push_back("t" + std::to_string(tab) + "-i" + std::to_string(id));
        return out;
    }
    // Slots of the open tab showing their selection frame.
    static std::vector<int> Framed(UIShop* shop) {
        std::vector<int> out;
        const auto& slots = shop->ItemLists[static_cast<size_t>(shop->TabID())].List;
        for (size_t j = 0; j < slots.size(); ++j)
            if (slots[j]->SelectingFrameList[0]->ActiveSelf()) out.push_back(static_cast<int>(j));
        return out;
    }
    static BtnOnOff* BuyButton(UIShop* shop) { return shop->UnlockBtnList[0].Get(); }
    static std::string BuyText(UIShop* shop) { return BuyButton(shop)->BtnTextList[0]->GetText(); }
    static void Press(engine::Button* button) { button->Press(); }
    static void PressSlot(UIShop* shop, int slot) { SlotOf(shop, shop->TabID(), slot)->Btn->Press(); }

    // Play id of a sound key's last play, -1 when it never played.
    static int PlayId(AudioManager::SE key) {
        auto it = AudioManager::SEIndexList.find(key);
        return it == AudioManager::SEIndexList.end() ? -1 : it->second;
    }

    // Lays the built page dots out in a row, 150 apart, so touches can find them.
    static void LayOutDots(UIShop* shop) {
        const auto& dots = shop->Paging->DispToggleList();
        for (size_t i = 0; i < dots.size(); ++i) {
            auto* rt = static_cast<engine::RectTransform*>(dots[i]->GetTransform());
            rt->SetAnchors({0, 0}, {0, 0});
            rt->SetAnchoredPosition({100.0f + 150.0f * static_cast<float>(i), 50.0f});
        }
    }
    static glm::vec2 Center(const engine::GameObject* go) {
        glm::vec3 c[4];
        static_cast<engine::RectTransform*>(go->GetTransform())->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }

    engine::GameObject* canvas = nullptr;
    TQUL::Manager::SoundManager* sound = nullptr;
};

} // namespace shoptest
