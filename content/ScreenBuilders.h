#pragma once
#include <functional>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Scene;
class Transform;
}
namespace UITemplate {
class UIMain;
class UIRetry;
class UIReward;
class UISettings;
class UITitle;
class UIWelcomeBack;
}

// Builders of the game's screens. Each lays its screen out under `canvas` (a full-screen canvas
// object, 1080 x 1920 portrait) and returns the screen's behaviour. The screens come out
// visible; their Initialize hides them, as the scene's start-up wiring expects.
namespace content {

// Coins, stage number, settings button, and "TAP TO START": a tap anywhere except on the
// settings button begins the game. A row of four level-up buttons is built hidden; the title
// shows it once level-up controllers are registered.
UITemplate::UITitle* BuildTitleScreen(engine::GameObject& canvas);
// The in-play overlay: coins, level and a progress bar.
UITemplate::UIMain* BuildMainOverlay(engine::GameObject& canvas);
// The won-stage card: grade picture, answer gauge, coins, and the collect button.
UITemplate::UIReward* BuildRewardScreen(engine::GameObject& canvas);
// The caught card. The video and skip buttons are optional: where no video can be offered, or
// where skipping leads to the same place as retrying, they only confuse.
struct RetryScreenOptions {
    bool videoButton = true;
    bool skipButton = true;
};
UITemplate::UIRetry* BuildRetryScreen(engine::GameObject& canvas, RetryScreenOptions options = {});
UITemplate::UIWelcomeBack* BuildWelcomeBackScreen(engine::GameObject& canvas);
// The settings window: sound and vibration switches, close button, privacy link.
UITemplate::UISettings* BuildSettingsWindow(engine::GameObject& canvas);

// The shop: five tabs of classroom goods (erasers, pencil cases, note papers, pencils,
// stickers) drawn in code, six slots a page, a preview card, page dots, free coins and a buy
// button. Built under `parent` (a full-screen object of a canvas); returns the screen's root,
// which carries the UIShop. Nothing in the game opens it.
engine::GameObject* BuildShopScreen(engine::Transform* parent);
// The shop as players get it: a USE button for owned items, each tab opening on the look in use,
// and free coins only through `freeCoins`.
struct ShopScreenOptions {
    bool useButton = false;
    bool selectInUse = false;
    struct FreeCoins {
        std::string caption;
        // Asked at each press; calls back true when the coins are earned.
        std::function<void(std::function<void(bool)>)> grant;
    };
    std::optional<FreeCoins> freeCoins; // absent: the button grants at once
};
engine::GameObject* BuildShopScreen(engine::Transform* parent, const ShopScreenOptions& options);
// "TitleShop": the shop opened from the title; its home button goes back to the title.
void BuildTitleShopScene(engine::Scene& scene);
// "TitleCapsule": the capsule machine opened from the title, a turn for CAPSULE_COST coins.
void BuildTitleCapsuleScene(engine::Scene& scene);
void RegisterTitleScenes();
// "Shop": the shop opened through the screen registry over the player's own records, with the
// shop rows read from MasterData/data_shop, for trying tabs, pages, buying and free coins.
void BuildShopDebugScene(engine::Scene& scene);
void RegisterShopDebugScene();

// "Gameover": the caught card over a dim classroom, then back to "MainGame".
void BuildGameoverScene(engine::Scene& scene);

// "Screens": every screen in turn (about three seconds each), for looking at the layouts.
void BuildScreensDebugScene(engine::Scene& scene);
void RegisterScreensDebugScene();

} // namespace content
