/*
 * Builds the launch, common and empty scenes. The launch scene is a camera and one component; the
 * common scene creates the managers, the loading overlays and the shared dialogs, then lists some
 * of those objects in TQCommon's _dontDestroyOnLoads. Where a component needs references, its
 * object is switched off, filled in and switched on last, so the component does not wake with
 * empty fields.
 */
#include "content/AppScenes.h"

#include "content/UiKit.h"
#include "content/prefabs/DialogPrefabs.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ads/AdsManager.h"
#include "framework/ads/AppReview.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/shell/AppLaunch.h"
#include "framework/shell/LoadingManager.h"
#include "framework/shell/NTP.h"
#include "framework/shell/TQCommon.h"
#include "framework/shell/TQLoadingAnimationController.h"
#include "framework/shell/TimeManager.h"
#include "framework/sound/SoundManager.h"
#include "game/audio/AudioManager.h"

using namespace engine;

namespace content {
namespace {

// Shared by the launch scene's camera and the FadeLogo overlay, so the logo screen and the scene
// behind it have the same background. Change both together.
constexpr glm::vec4 kPaper{0.96f, 0.94f, 0.88f, 1.0f};
constexpr glm::vec4 kInk{0.16f, 0.20f, 0.32f, 1.0f};

void AddCamera(glm::vec4 background) {
    auto* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
}

// The overlay's alpha is what its fade clips animate ("alpha" on the overlay itself).
Animator* AddFadeAnimator(GameObject* overlay, const std::string& controller) {
    auto* group = overlay->AddComponent<CanvasGroup>();
    // The animator can come back null, for instance to a caller whose controller did not load; the
    // channel is then not registered and the null is passed on to the caller.
    Animator* animator = ui::AddAnimator(overlay, controller);
    if (animator) {
        // The callback holds a Ref and asks it again on each call, because the animator may still
        // run the channel when the group is gone; a raw pointer would dangle there.
        Ref<CanvasGroup> target(group);
        animator->RegisterChannel("", "alpha", [target](float a) {
            if (CanvasGroup* g = target.Get()) g->SetAlpha(a);
        });
        // Scene changes switch the overlay off and on; it must come back where it was left.
        animator->SetKeepStateOnDisable(true);
    }
    return animator;
}

// The full-screen overlays, the loading icon and the loading manager that drives them. Built
// inactive so the manager wakes up with its references already set.
void BuildLoadingCanvas() {
    Canvas* canvas = Canvas::Create("LoadingCanvas", 1000);
    GameObject* root = canvas->GetGameObject();
    root->SetActive(false);
    Transform* t = canvas->GetTransform();

    // The three overlays are siblings under one canvas, and the loading icon is created last,
    // after both full-screen fades.
    RectTransform* fade = ui::FullScreen("Fade", t);
    ui::AddImage(fade, {0.05f, 0.06f, 0.10f, 1.0f});
    Animator* fadeAnimator = AddFadeAnimator(fade->GetGameObject(), "Fade");

    RectTransform* logo = ui::FullScreen("FadeLogo", t);
    ui::AddImage(logo, kPaper);
    RectTransform* title = ui::Object("Title", logo, {0.5f, 0.5f}, {0.0f, 120.0f}, {1000.0f, 240.0f});
    ui::AddText(title, "CribSheet", 150.0f, kInk, true);
    RectTransform* motto = ui::Object("Motto", logo, {0.5f, 0.5f}, {0.0f, -40.0f}, {1000.0f, 100.0f});
    ui::AddText(motto, "Keep your eyes on your own paper.", 48.0f, {0.45f, 0.42f, 0.38f, 1.0f});
    Animator* logoAnimator = AddFadeAnimator(logo->GetGameObject(), "FadeLogo");

    // The spinner: a ring whose radial fill drains and refills while the whole icon turns.
    RectTransform* loading = ui::Object("Loading", t, {1.0f, 0.0f}, {-140.0f, 180.0f}, {150.0f, 150.0f});
    RectTransform* arc = ui::Object("Arc", loading, {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f});
    Image* arcImage = ui::AddImage(arc, {0.98f, 0.75f, 0.25f, 1.0f}, ui::Ring(128));
    arcImage->SetType(Image::Type::Filled);
    arcImage->SetFillMethod(Image::FillMethod::Radial360);
    arcImage->SetFillOrigin(Image::kOrigin360Top);
    // The controller sits on the icon and gets the arc as a separate object, so the turn of the
    // whole and the fill of the ring do not interfere.
    auto* spinner = loading->GetGameObject()->AddComponent<TQLoadingAnimationController>();
    spinner->ImageObj = Ref<GameObject>(arc->GetGameObject());

    // Each overlay starts hidden by its own active flag. Switching the root on at the end
    // therefore shows none of them; the manager holds the references it needs to show one later.
    fade->GetGameObject()->SetActive(false);
    logo->GetGameObject()->SetActive(false);
    loading->GetGameObject()->SetActive(false);

    // Added while the root is still inactive: the five references below must be in place before
    // SetActive(true) wakes the manager.
    auto* manager = root->AddComponent<TQUL::Manager::LoadingManager>();
    manager->_fadeObject = Ref<GameObject>(fade->GetGameObject());
    manager->_fadeAnimator = Ref<Animator>(fadeAnimator);
    manager->_fadeLogoObject = Ref<GameObject>(logo->GetGameObject());
    manager->_fadeLogoAnimator = Ref<Animator>(logoAnimator);
    manager->_loadingObject = Ref<GameObject>(loading->GetGameObject());
    root->SetActive(true);
}

// For managers that need nothing set from here: the object is active from the start, so a
// component with references to fill in must not be added this way.
template <class T>
void AddManager(const char* name) {
    GameObject::Create(name)->AddComponent<T>();
}

} // namespace

void BuildAppLaunchScene(Scene&) {
    AddCamera(kPaper);
    GameObject::Create("AppLaunch")->AddComponent<AppLaunch>();
}

void BuildCommonScene(Scene&) {
    AddManager<TQUL::Manager::SoundManager>("SoundManager");
    AddManager<TQUL::Manager::TimeManager>("TimeManager");
    AddManager<TQUL::Manager::AnalyticsManager>("AnalyticsManager");
    AddManager<TQUL::Manager::AdsManager>("AdsManager");
    BuildLoadingCanvas();

    // Shared dialog and toast UI, kept for the whole run: the toast line is what tells the player
    // that no rewarded video is available, from whichever scene asked for one.
    GameObject* dialog = Prefab::Instantiate(kCommonDialogPrefab);
    GameObject* messages = Prefab::Instantiate(kSystemMessageManagerPrefab);
    GameObject* toast = Prefab::Instantiate(kSystemMessagePrefab);
    GameObject* audio = GameObject::Create("AudioManager");
    audio->AddComponent<AudioManager>();
    GameObject* review = GameObject::Create("AppReview");
    review->AddComponent<TQUL::Utils::AppReview>();

    GameObject* common = GameObject::Create("TQCommon");
    // Off until the list is filled, so TQCommon finds all its entries when it wakes. An object
    // added to the scene later has to be put in the list before the switch-on below.
    common->SetActive(false);
    common->AddComponent<TQUL::Utils::NTP>();
    auto* tq = common->AddComponent<TQCommon>();
    for (GameObject* go : {dialog, messages, toast, audio, review})
        if (go) tq->_dontDestroyOnLoads.emplace_back(go);
    common->SetActive(true);
}

// The same dark colour as the Fade overlay, so the picture does not change when the overlay lifts
// or falls over this scene.
void BuildEmptyScene(Scene&) { AddCamera({0.05f, 0.06f, 0.10f, 1.0f}); }

} // namespace content
