/*
 * Builds the "Screens" scene, a looping show of five game screens over a plain backdrop. The
 * builder makes the camera, the backdrop and one canvas, builds every screen on that canvas and
 * hands the results to a ScreensTour. The tour's Start wires the screens up once, then its
 * coroutine opens and closes them in turn until it is stopped from outside. Start uses the five
 * refs without checking them, so they have to be set before it runs.
 */
#include <memory>
#include <vector>
#include "content/ScreenBuilders.h"
#include "content/UiKit.h"
#include "content/screens/ScreenKit.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/User.h"
#include "game/stage/GameParams.h"
#include "game/ui/general/CoinView.h"
#include "game/ui/general/LevelView.h"
#include "game/ui/retry/UIRetry.h"
#include "game/ui/reward/UIReward.h"
#include "game/ui/settings/UISettings.h"
#include "game/ui/title/UITitle.h"
#include "game/ui/title/enhance/EnhanceController.h"
#include "game/ui/welcomeback/UIWelcomeBack.h"

using namespace engine;
using namespace content::screens;

namespace content {

namespace {

// Shows each screen for a while, with made-up numbers, over and over. At 60 frames a second the
// title is up around frame 120, the reward card 340, the caught card 500, welcome back 680 and
// the settings window 860. The title's level-up row is live: it spends the player's own coins
// (or offers an advert), so the title shows those coins rather than a made-up amount.
struct ScreensTour : Behaviour {
    Ref<UITemplate::UITitle> title;
    Ref<UITemplate::UIReward> reward;
    Ref<UITemplate::UIRetry> retry;
    Ref<UITemplate::UIWelcomeBack> welcome;
    Ref<UITemplate::UISettings> settings;
    // Made-up settings, kept for the run only. They are shared pointers so that the callbacks
    // given to the settings window can hold them too.
    std::shared_ptr<bool> sound = std::make_shared<bool>(true);
    std::shared_ptr<bool> vibration = std::make_shared<bool>(false);

    void Start() override {
        title->Initialize();
        reward->Initialize();
        retry->Initialize();
        welcome->Initialize();
        settings->Initialize();
        // The callbacks capture these copies instead of `this`, so the two flags live as long as
        // either the tour or a callback needs them.
        auto s = sound, v = vibration;
        settings->SetSoundSettingAction([s] { return *s; }, [s](bool on) { *s = on; });
        settings->SetVibrateSettingAction([v] { return *v; }, [v](bool on) { *v = on; });
        reward->SetReadHoldCoinFunc([] { return 1250; });
        // Has to come before the tour: it loads User::Data, and the tour's first step prints the
        // coins from there.
        RegisterEnhanceRow();
        StartCoroutine(Tour());
    }

    void RegisterEnhanceRow() {
        // The record as stored, so a level-up saves the player's real progress, not defaults.
        User::Data::StaticLoad("");
        // The callback keeps a Ref and asks it again on every call, so it does nothing once the
        // title is gone.
        Ref<UITemplate::UITitle> t = title;
        auto showCoins = [t] {
            if (auto* view = t.Get()) view->CoinView()->Output(User::Data::Coin, "F0");
        };
        std::vector<std::shared_ptr<UITemplate::Parts::Scripts::Title::Enhance::IEnhanceController>> controllers;
        // The title receives the controllers in the order of this list.
        for (auto id : {GameParams::EnhanceID::NUM, GameParams::EnhanceID::MERGE, GameParams::EnhanceID::INCOME,
                        GameParams::EnhanceID::NEXT})
            controllers.push_back(std::make_shared<EnhanceController>(static_cast<int>(id), showCoins, [] { return true; },
                                                                      nullptr));
        title->RegisterEnhanceControllers(controllers);
    }

    // One lap waits 3 + 3.5 + 3 + 3 + 3 = 15.5 seconds, about 930 frames at 60 a second. Each
    // screen is closed before the next is activated.
    Routine Tour() {
        for (;;) {
            // Read again on each lap, so coins spent or earned since the last one show up.
            title->CoinView()->Output(User::Data::Coin, "F0");
            title->LevelView()->Output(7);
            title->Activate();
            auto w1 = Wait::Seconds(3.0f);
            co_await w1;
            title->Close();

            reward->Activate(200, 7, 10);
            auto w2 = Wait::Seconds(3.5f);
            co_await w2;
            reward->Close();

            retry->Activate();
            auto w3 = Wait::Seconds(3.0f);
            co_await w3;
            retry->Close();

            welcome->Activate(150);
            auto w4 = Wait::Seconds(3.0f);
            co_await w4;
            welcome->Close();

            settings->Activate();
            auto w5 = Wait::Seconds(3.0f);
            co_await w5;
            settings->Close();
        }
    }
};

// A stand-in classroom so the screens are seen over something like the game.
void Backdrop() {
    // Order -10 against the screens' 0 keeps this canvas behind them. The images here give up
    // their raycasts so that the scenery takes no touches.
    auto* canvas = Canvas::Create("Backdrop", -10);
    Transform* r = canvas->GetTransform();
    ui::AddImage(ui::FullScreen("Wall", r), {0.93f, 0.88f, 0.76f, 1.0f})->SetRaycastTarget(false);
    // The board hangs from the top edge and the desk stands on the bottom one, so on a taller
    // display the gap between them grows and neither leaves its edge.
    auto* board = Node(r, "Board", {0.5f, 1.0f}, {0.0f, -420.0f}, {900.0f, 420.0f});
    RoundPanel(board, {0.18f, 0.36f, 0.28f, 1.0f}, 24)->SetRaycastTarget(false);
    auto* desk = Node(r, "Desk", {0.5f, 0.0f}, {0.0f, 300.0f}, {1100.0f, 600.0f});
    ui::AddImage(ui::FullScreen("Top", desk->GetTransform()), {0.66f, 0.46f, 0.28f, 1.0f})->SetRaycastTarget(false);
}

} // namespace

void BuildScreensDebugScene(Scene&) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    // The same colour as the backdrop's wall, so no seam shows where the wall might not reach.
    cam->backgroundColor = {0.93f, 0.88f, 0.76f, 1.0f};
    Backdrop();

    auto* canvas = Canvas::Create("ScreensCanvas", 0);
    GameObject& c = *canvas->GetGameObject();
    // The component is made first and its refs filled below; a screen added to the tour needs a
    // ref, a line here, an Initialize call and a step in Tour.
    auto* tour = GameObject::Create("ScreensTour")->AddComponent<ScreensTour>();
    tour->title = BuildTitleScreen(c);
    tour->reward = BuildRewardScreen(c);
    tour->retry = BuildRetryScreen(c);
    tour->welcome = BuildWelcomeBackScreen(c);
    tour->settings = BuildSettingsWindow(c);
}

// Hands over the builder without calling it; the scene's objects are made when the builder runs.
void RegisterScreensDebugScene() { SceneManager::Register("Screens", BuildScreensDebugScene); }

} // namespace content
