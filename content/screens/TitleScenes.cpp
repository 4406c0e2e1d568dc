// The places the title's buttons lead to: the shop and the capsule machine. Each is a scene of
// its own, entered and left behind the loading fade; leaving loads the main scene again, so the
// title comes back with the coins as they now are and the next stage is built in the looks the
// player chose.
#include <memory>
#include <string>
#include "content/ScreenBuilders.h"
#include "content/UiKit.h"
#include "content/capsule/CapsuleMachine.h"
#include "content/classroom/DeskSkins.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/ShopArt.h"
#include "content/screens/ShopStage.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ads/AdsManager.h"
#include "framework/shell/LoadingManager.h"
#include "game/audio/AudioManager.h"
#include "game/data/User.h"
#include "engine/render/Camera.h"
#include "game/stage/GameSceneManager.h"
#include "game/stage/StageObject.h"
#include "game/ui/UIManager.h"
#include "game/ui/capsule/CapsuleTurn.h"
#include "game/ui/capsule/GachaPon.h"
#include "game/ui/general/CoinView.h"
#include "game/ui/shop/SkinChoice.h"
#include "game/ui/shop/UIShop.h"

using namespace engine;
using namespace content::screens;

namespace content {

namespace {

constexpr const char* kMainScene = "MainGame";
constexpr const char* kPlayerShopPrefab = "Screens/PlayerShop";
constexpr const char* kBackToTitlePrefab = "Screens/BackToTitle";
constexpr float kFade = 0.5f;
constexpr float kCoinsInFullBelow = 1000000.0f;

void GoToTitle() {
    if (auto* loading = TQUL::Manager::LoadingManager::Inst)
        loading->StartCoroutine(loading->BeginChangeScene(kMainScene, nullptr, kFade, false));
}

// A scene entered through the loading fade lifts it once it is ready.
Routine LiftTheFade() {
    if (auto* loading = TQUL::Manager::LoadingManager::Inst) co_await loading->EndChangeScene(kFade);
}

// The records as stored: a scene opened straight from the command line has not read them yet,
// and reading them again after the title changes nothing (every change is saved at once).
void ReadRecords() {
    User::Data::StaticLoad("");
    User::ShopUnlockData::StaticLoad("");
    SkinChoice::LoadShopRows();
}

// ---------------------------------------------------------------- the shop

// The shop's home button asks the registry for the garden; in this game home is the title.
struct BackToTitle : Behaviour {
    void Start() override { GoToTitle(); }
};

GameObject* BuildBackToTitle(Transform* parent) {
    GameObject* go = GameObject::Create("BackToTitle", parent);
    go->AddComponent<BackToTitle>();
    return go;
}

void RewardedVideo(std::function<void(bool)> done) {
    auto* ads = TQUL::Manager::AdsManager::Inst;
    if (!ads) {
        done(false);
        return;
    }
    ads->StartCoroutine(ads->ShowRewardedVideo([done](bool watched) { done(watched); }));
}

GameObject* BuildPlayerShop(Transform* parent) {
    ShopScreenOptions options;
    options.useButton = true;
    options.selectInUse = true;
    options.freeCoins = ShopScreenOptions::FreeCoins{"\xE2\x96\xB6 +" + std::to_string(UIShop::FREE_COIN), RewardedVideo};
    return BuildShopScreen(parent, options);
}

struct ShopFront : Behaviour {
    void Start() override { StartCoroutine(Open()); }
    Routine Open() {
        ReadRecords();
        if (UIManager* registry = UIManager::Inst) registry->setUI(UIList::Shop);
        co_await LiftTheFade();
    }
};

// ---------------------------------------------------------------- the capsule machine

struct ResultCard {
    Ref<GameObject> root;
    Ref<Text> heading, name, note;
    Ref<Image> picture;
    Ref<Button> use;
};

// Takes the coins at TURN, lets the drum give a capsule, and opens it on a card: the new look,
// with a button to put it on at once.
struct CapsuleCorner : Behaviour {
    Ref<GachaPon> machine;
    Ref<UITemplate::Scripts::General::CoinView> coins;
    Ref<Text> status;
    ResultCard card;
    bool busy = false;
    CapsuleTurn::Result last;

    void Start() override {
        ReadRecords();
        ShowCoins();
        StartCoroutine(LiftTheFade());
    }
    void ShowCoins() {
        if (auto* c = coins.Get()) c->Output(User::Data::Coin, "F0");
    }
    void Say(const std::string& text) {
        if (Text* t = status.Get()) t->SetText(text);
    }
    void Turn() {
        if (busy) return;
        AudioManager::PlaySE(AudioManager::SE::BtnPush);
        last = CapsuleTurn::Turn();
        if (last.outcome == CapsuleTurn::Outcome::TooFewCoins) {
            Say("A turn costs " + std::to_string(CapsuleTurn::COST) + " coins. Win a stage for more!");
            return;
        }
        busy = true;
        ShowCoins();
        Say("Here it comes...");
        GachaPon* m = machine.Get();
        // A drum emptied by many turns in one visit still pays out, without the slide.
        if (!m || !m->Emit(WhileAlive(this, [](CapsuleCorner& c) { c.Reveal(); })))
            Reveal();
    }
    void Reveal() {
        busy = false;
        Say("A new look in every capsule!");
        GameObject* root = card.root.Get();
        if (!root) return;
        const bool prize = last.outcome == CapsuleTurn::Outcome::Prize;
        if (Text* t = card.heading.Get()) t->SetText(prize ? "NEW LOOK!" : "ALL COLLECTED!");
        if (Text* t = card.name.Get()) t->SetText(prize ? deskskins::Name(last.item.type, last.item.id) : "You own every look.");
        if (Text* t = card.note.Get())
            t->SetText(prize ? "It is in the shop, ready to use."
                             : "Your " + std::to_string(CapsuleTurn::COST) + " coins are back.");
        if (Image* img = card.picture.Get()) {
            const engine::SpritePtr picture = prize ? shopart::Picture(last.item.type, last.item.id) : nullptr;
            img->SetSprite(picture ? picture : shopart::Coin());
        }
        if (Button* b = card.use.Get()) b->GetGameObject()->SetActive(prize);
        root->SetActive(true);
    }
    void UsePrize() {
        if (last.outcome == CapsuleTurn::Outcome::Prize) SkinChoice::Use(last.item.type, last.item.id);
        CloseCard();
    }
    void CloseCard() {
        AudioManager::PlaySE(AudioManager::SE::BtnPush);
        if (GameObject* root = card.root.Get()) root->SetActive(false);
    }
};

ResultCard BuildResultCard(Transform* canvas) {
    ResultCard card;
    GameObject* root = Fill(canvas, "ResultCard");
    ui::AddImage(Rect(root), colors::Dim); // takes every touch while the card is up
    Transform* r = root->GetTransform();
    GameObject* panel = Node(r, "Panel", {0.5f, 0.5f}, {0.0f, 60.0f}, {860.0f, 1000.0f});
    RoundPanel(panel, colors::Paper, 60)->SetRaycastTarget(false);
    Transform* p = panel->GetTransform();
    card.heading = Label(Node(p, "Heading", {0.5f, 1.0f}, {0.0f, -100.0f}, {800.0f, 110.0f}), "", 84.0f, colors::Alarm, true);
    GameObject* pic = Node(p, "Picture", {0.5f, 0.5f}, {0.0f, 110.0f}, {380.0f, 380.0f});
    auto* img = pic->AddComponent<Image>();
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    card.picture = img;
    card.name = Label(Node(p, "Name", {0.5f, 0.5f}, {0.0f, -140.0f}, {800.0f, 80.0f}), "", 58.0f, colors::Ink, true);
    card.note = Label(Node(p, "Note", {0.5f, 0.5f}, {0.0f, -220.0f}, {800.0f, 60.0f}), "", 40.0f, colors::SoftInk);
    card.use = LabelButton(p, "UseButton", "USE IT", colors::Blue, {0.5f, 0.0f}, {-190.0f, 110.0f}, {340.0f, 130.0f}, 56.0f);
    LabelButton(p, "OkButton", "OK", colors::Go, {0.5f, 0.0f}, {190.0f, 110.0f}, {340.0f, 130.0f}, 56.0f);
    card.root = root;
    root->SetActive(false);
    return card;
}

} // namespace

void BuildTitleShopScene(Scene&) {
    if (!Prefab::Has(kPlayerShopPrefab)) Prefab::Register(kPlayerShopPrefab, BuildPlayerShop);
    if (!Prefab::Has(kBackToTitlePrefab)) Prefab::Register(kBackToTitlePrefab, BuildBackToTitle);
    BuildShopStage(kPlayerShopPrefab, kBackToTitlePrefab);
    GameObject::Create("ShopFront")->AddComponent<ShopFront>();
}

void BuildTitleCapsuleScene(Scene&) {
    const CapsuleRoom room = BuildCapsuleRoom("CAPSULES");
    Transform* c = room.canvas;
    auto* corner = GameObject::Create("CapsuleCorner")->AddComponent<CapsuleCorner>();
    corner->machine = Ref<GachaPon>(room.machine);
    corner->status = Label(Node(c, "Status", {0.5f, 1.0f}, {0.0f, -215.0f}, {1000.0f, 70.0f}), "A new look in every capsule!",
                           44.0f, colors::SoftInk);
    GameObject* pill = Node(c, "CoinPill", {0.5f, 0.0f}, {0.0f, 450.0f}, {420.0f, 100.0f});
    RoundPanel(pill, {1.0f, 1.0f, 1.0f, 0.85f}, 60)->SetRaycastTarget(false);
    auto* coins = CoinReadout(pill->GetTransform(), "CoinView", {0.5f, 0.5f}, {0.0f, 0.0f}, 72.0f);
    coins->SetFullBelow(kCoinsInFullBelow);
    corner->coins = coins;
    Button* back = LabelButton(c, "BackButton", "\xE2\x97\x80", colors::Alarm, {0.0f, 1.0f}, {110.0f, -110.0f}, {140.0f, 130.0f},
                               60.0f);
    Button* turn = LabelButton(c, "TurnButton", "TURN \xC2\xB7 " + std::to_string(CapsuleTurn::COST) + " COINS", colors::Alarm,
                               {0.5f, 0.0f}, {0.0f, 280.0f}, {680.0f, 140.0f}, 56.0f); // clear of the banner
    corner->card = BuildResultCard(c);

    Ref<CapsuleCorner> self(corner);
    turn->onClick.AddListener([self] {
        if (CapsuleCorner* x = self.Get()) x->Turn();
    });
    back->onClick.AddListener([self] {
        CapsuleCorner* x = self.Get();
        // Not with a capsule on its way: its prize is saved, but the player should see it.
        if (x && x->busy) return;
        AudioManager::PlaySE(AudioManager::SE::BtnPush);
        GoToTitle();
    });
    if (Button* use = corner->card.use.Get())
        use->onClick.AddListener([self] {
            if (CapsuleCorner* x = self.Get()) x->UsePrize();
        });
    if (GameObject* card = corner->card.root.Get())
        if (Transform* ok = card->GetTransform()->FindDeep("OkButton"))
            if (auto* b = ok->GetGameObject()->GetComponent<Button>())
                b->onClick.AddListener([self] {
                    if (CapsuleCorner* x = self.Get()) x->CloseCard();
                });
}

void RegisterTitleScenes() {
    SceneManager::Register(GameSceneManager::SHOP_SCENE, BuildTitleShopScene);
    SceneManager::Register(GameSceneManager::CAPSULE_SCENE, BuildTitleCapsuleScene);
}

} // namespace content
