#include <string>
#include "content/ScreenBuilders.h"
#include "content/UiKit.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/ShopArt.h"
#include "content/screens/ShopStage.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/data/MasterShopData.h"
#include "framework/effects/TQEffectManager.h"
#include "framework/effects/TQParticleHoming.h"
#include "framework/loader/MasterDataLoader.h"
#include "game/data/User.h"
#include "game/ui/UIManager.h"
#include "game/ui/shop/AddCoinButton.h"
#include "game/ui/shop/UIShop.h"

using namespace engine;
using namespace content::screens;

namespace content {

namespace {

constexpr const char* kShopPrefab = "Screens/Shop";
constexpr const char* kGardenPrefab = "Screens/GardenStandIn";
// This game has no garden; the shop's home button leads here, and this leads back.
GameObject* BuildGardenStandIn(Transform* parent) {
    GameObject* root = Fill(parent, "GardenStandIn");
    Transform* r = root->GetTransform();
    ui::AddImage(Rect(Fill(r, "Background")), {0.80f, 0.90f, 0.78f, 1.0f});
    GameObject* ribbon = Node(r, "Header", {0.5f, 1.0f}, {0.0f, -110.0f}, {640.0f, 150.0f});
    RoundPanel(ribbon, colors::Go, 60)->SetRaycastTarget(false);
    Label(Fill(ribbon->GetTransform(), "Text"), "GARDEN", 84.0f, colors::White, true);
    Label(Node(r, "Note", {0.5f, 0.5f}, {0.0f, 200.0f}, {900.0f, 300.0f}),
          "The shop's home button leads to the garden screen, which this game does not have.", 50.0f, colors::Ink);
    Button* back = LabelButton(r, "OpenShopButton", "OPEN THE SHOP", colors::Blue, {0.5f, 0.5f}, {0.0f, -150.0f},
                               {600.0f, 150.0f}, 56.0f);
    back->onClick.AddListener([] {
        if (UIManager* registry = UIManager::Inst) {
            registry->removeUI(UIList::Garden);
            registry->setUI(UIList::Shop);
        }
    });
    return root;
}

// Reads the player's own records and the shop rows, then opens the shop through the registry.
struct ShopDebug : Behaviour {
    void Start() override { StartCoroutine(Open()); }

    Routine Open() {
        // The records as stored, so buying here spends the player's real coins and keeps what
        // was bought, instead of starting over from a new player's values.
        User::Data::StaticLoad("");
        User::ShopUnlockData::StaticLoad("");
        // The rows are read once per run; a second visit finds them formatted already.
        if (MasterShopData::Column.empty()) {
            co_await TQUL::Loader::MasterDataLoader::LoadMasterDataAsync<MasterShopData>(MasterShopData::AllData,
                                                                                         MasterShopData::Path);
            MasterShopData::FormatData();
        }
        if (MasterShopData::FormattedData.empty())
            Debug::LogWarning("Shop: no rows in " + MasterShopData::Path + "; every item shows as owned");
        if (UIManager* registry = UIManager::Inst) registry->setUI(UIList::Shop);
    }
};

// A developer's coin tap, outside the shop so it stays while the garden stand-in is up.
void DeveloperStrip() {
    auto* canvas = Canvas::Create("DeveloperCanvas", 50);
    Transform* r = canvas->GetTransform();
    Button* add = LabelButton(r, "AddCoinButton", "DEV +1000", colors::SoftInk, {1.0f, 1.0f}, {-125.0f, -262.0f},
                              {210.0f, 96.0f}, 34.0f);
    auto* coins = add->GetGameObject()->AddComponent<AddCoinButton>();
    coins->_button = add;
    coins->_value = 1000;
    // After the coins are added (that listener came first), the open shop shows them.
    add->onClick.AddListener([] {
        if (UIShop* shop = UIShop::Inst()) shop->UpdateDisp();
    });
}

} // namespace

void BuildShopDebugScene(Scene&) {
    if (!Prefab::Has(kShopPrefab)) Prefab::Register(kShopPrefab, [](Transform* parent) { return BuildShopScreen(parent); });
    if (!Prefab::Has(kGardenPrefab)) Prefab::Register(kGardenPrefab, BuildGardenStandIn);

    BuildShopStage(kShopPrefab, kGardenPrefab);

    DeveloperStrip();
    GameObject::Create("ShopDebug")->AddComponent<ShopDebug>();
}

void RegisterShopDebugScene() { SceneManager::Register("Shop", BuildShopDebugScene); }

} // namespace content
