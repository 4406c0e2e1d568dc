#include "app/AutoPlayer.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/shell/LoadingManager.h"
#include "game/data/User.h"
#include "game/stage/CheatObject.h"
#include "game/stage/Enemy.h"
#include "game/stage/GameParams.h"
#include "game/stage/GameSceneManager.h"
#include "game/stage/Player.h"
#include "game/stage/StageObject.h"
#include "game/stage/UIGaming.h"
#include "game/ui/retry/UIRetry.h"
#include "game/ui/reward/UIReward.h"
#include "game/ui/title/UITitle.h"
#include "framework/ui/BtnOnOff.h"
#include "game/ui/shop/ListBtn.h"
#include "game/ui/shop/SkinChoice.h"
#include "game/ui/shop/UIShop.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/MediationNetwork.h"
#include "sdk/review/ReviewPrompt.h"

namespace {

// Seconds of board time the bot wants left before it starts a pull, beyond the pull itself.
constexpr float START_MARGIN = 0.6f;
// It lets go when the watcher will turn within this many seconds.
constexpr float HOLD_MARGIN = 0.3f;
// A question that takes longer than this is answered at random (nothing carries its answer).
constexpr double QUESTION_PATIENCE = 90.0;
// Seconds an object needs to slide back onto the desk after it is let go.
constexpr double RESETTLE_SECONDS = 0.35;

struct Bot {
    AutoPlayer::Options opt;
    std::mt19937_64 rng;
    bool active = false;

    // Finger 0.
    bool down = false;
    glm::vec2 pos{0.0f};
    bool tapPending = false; // a tap's touch is down; it lifts next frame

    // The question in play.
    std::string questionKey;
    double questionSince = 0.0;
    std::set<int> tried;
    std::string knownAnswer;
    bool pressed = false;
    int pulling = -1;
    bool careless = false;
    double dawdleUntil = -1.0; // a careless pull keeps the object out a little after reading it
    double pullSince = 0.0;
    double nextPullAt = 0.0; // an object put back slides home first; touching it then would pull it again
    int plan = -1; // the object the next pull is for, and how it will be made
    bool planCareless = false;
    double planAt = 0.0;

    // The reactive style: when it first saw the question mark in the current pull.
    double tellSeenAt = -1.0;

    // The run.
    double playStart = 0.0;
    double playedSeconds = 0.0; // summed over the stages ended
    int ended = 0, wins = 0, losses = 0;
    bool stopAfterLoad = false;
    int mainLoads = 0;     // completed loads of the main scene
    int stopAtLoads = -1;  // quit once this many have completed
    int loadHook = -1;

    // Shopping: a visit is due after a won stage; the look it is for; what was bought.
    bool shopDue = false;
    bool shopping = false;
    SkinChoice::Item shopFor;
    int shopTaps = 0;
    std::vector<SkinChoice::Item> purchases;

    // An advert or review prompt on screen.
    engine::Ref<sdk::ads::AdOverlay> ad;
    engine::Ref<sdk::ads::AdOverlay> seenAd; // the last advert counted below
    int adsMidQuestion = 0;                  // interstitials opened while a question waited
    engine::Ref<sdk::review::ReviewPrompt> prompt;
    int64_t nextOverlaySearch = 0;
};

Bot& B() {
    static Bot bot;
    return bot;
}

void Down(glm::vec2 p) {
    Bot& b = B();
    engine::Input::TouchDown(0, p);
    b.down = true;
    b.pos = p;
}

void Up() {
    Bot& b = B();
    if (!b.down) return;
    engine::Input::TouchUp(0, b.pos);
    b.down = false;
    b.tapPending = false;
}

// Down now, up on the next frame: a click on whatever UI lies there.
bool Tap(glm::vec2 p) {
    Bot& b = B();
    if (b.down) {
        Up();
        return false;
    }
    Down(p);
    b.tapPending = true;
    return true;
}

bool Shown(const engine::Component* c) { return c && c->GetGameObject()->ActiveInHierarchy(); }

bool Usable(const engine::Button* button) { return Shown(button) && button->IsInteractable(); }

glm::vec2 Centre(const engine::Component* c) {
    auto* rt = dynamic_cast<const engine::RectTransform*>(c->GetTransform());
    if (!rt) return {0.0f, 0.0f};
    glm::vec3 corners[4];
    rt->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

bool TapButton(const engine::Button* button) { return Usable(button) && Tap(Centre(button)); }

bool InScene(const char* name) {
    const engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s && s->Name() == name;
}

bool Loading() {
    auto* loading = TQUL::Manager::LoadingManager::Inst;
    return !loading || loading->IsLoading();
}

// How long the watcher keeps facing the board; negative when he faces the class or has not
// started turning.
float BoardTimeLeft() {
    Enemy* e = Enemy::Inst();
    if (!e || e->_time < 0.0f || e->_turnCount % 2 == 0) return -1.0f;
    return e->BoardTurnLength() - static_cast<float>(engine::Time::TimeSinceStart() - e->_time);
}

// Overlays that sit over the game: close them the way a player would. A new one is looked for a
// few times a second, as a player would notice it; while one is up nothing else is touched.
bool HandleOverlays() {
    Bot& b = B();
    const int64_t frame = engine::Time::FrameCount();
    if (!b.ad && !b.prompt && frame >= b.nextOverlaySearch) {
        b.nextOverlaySearch = frame + 5;
        b.ad = engine::Ref<sdk::ads::AdOverlay>(engine::World::FindObjectOfType<sdk::ads::AdOverlay>());
        if (!b.ad)
            b.prompt = engine::Ref<sdk::review::ReviewPrompt>(engine::World::FindObjectOfType<sdk::review::ReviewPrompt>());
    }
    if (b.ad || b.prompt) {
        // Whatever the finger held is let go: the hand goes to the overlay, and the screen
        // under it (the watcher's warning among it) can no longer be watched.
        if (!b.tapPending && b.pulling >= 0) {
            Up();
            b.pulling = -1;
            b.tellSeenAt = -1.0;
        }
    }
    if (auto* ad = b.ad.Get()) {
        TapButton(ad->CloseButton());
        return true;
    }
    if (auto* prompt = b.prompt.Get()) {
        TapButton(prompt->NotNowButton());
        return true;
    }
    return false;
}

// An interstitial that opens while a question waits for its answer lands under a finger about
// to press one. Looked at every frame, so none is missed.
void NoteAdvertOpening() {
    Bot& b = B();
    sdk::ads::AdOverlay* ad = sdk::ads::MediationNetwork::CurrentOverlay();
    if (!ad || ad == b.seenAd.Get()) return;
    b.seenAd = engine::Ref<sdk::ads::AdOverlay>(ad);
    if (ad->GetKind() != sdk::ads::AdOverlay::Kind::Interstitial || !InScene("MainGame")) return;
    GameSceneManager* gsm = GameSceneManager::Inst;
    StageObject* stage = gsm ? gsm->CurrentStageObject() : nullptr;
    UIGaming* ui = UIGaming::Inst();
    if (GameParams::State::Inst->Phase == GameParams::Phase::PLAY && stage && ui && ui->QuestionShowing() &&
        !stage->_isAnswer)
        ++b.adsMidQuestion;
}

void NewQuestion(const std::string& key) {
    Bot& b = B();
    b.questionKey = key;
    b.questionSince = engine::Time::TimeSinceStart();
    b.tried.clear();
    b.knownAnswer.clear();
    b.pressed = false;
    b.pulling = -1;
    b.careless = false;
    b.plan = -1;
}

void PressAnswer(UIGaming* ui, const std::string& answer) {
    Bot& b = B();
    int button = -1;
    for (int i = 0; i < 2; ++i)
        if (ui->AnswerText(i) == answer) button = i;
    if (button < 0) button = static_cast<int>(b.rng() % 2);
    if (TapButton(ui->_btnAnswer[static_cast<size_t>(button)].Get())) b.pressed = true;
}

// What a player sees of the watcher: whether his back is turned (his pose, not his clock) and
// whether the question mark is up.
bool FacesBoard(const Enemy& e) {
    if (auto* a = e._animator.Get()) return a->GetInteger("State") == static_cast<int>(Enemy::AnimState::BACK);
    return e._turnCount % 2 == 1;
}

bool TellShowing(const Enemy& e) {
    const engine::GameObject* tell = e._effQuestion.Get();
    return tell && tell->ActiveInHierarchy();
}

// Where to put a finger on a laid-out object: the middle of what can be touched, not its pivot
// (a hinge, an edge).
bool ScreenPointOf(engine::GameObject* go, const Player& player, glm::vec2& out) {
    engine::Camera* cam = player._cheatObjCamera ? player._cheatObjCamera.Get() : engine::Camera::Main();
    if (!go || !cam) return false;
    glm::vec3 aim = go->GetTransform()->Position();
    if (auto* box = go->GetComponentInChildren<engine::BoxCollider>(true)) aim = box->GetTransform()->TransformPoint(box->Center());
    const glm::vec3 screen = cam->WorldToScreenPoint(aim);
    out = {screen.x, screen.y};
    return true;
}

// Reads the pulled object once it is fully out: its answer, if it is one of the buttons', and
// which slot it lay in.
void ReadHeld(const CheatObject& held, UIGaming& ui, const std::vector<engine::Ref<engine::GameObject>>& objects) {
    Bot& b = B();
    const std::string text = held._txtAnswer ? held._txtAnswer->GetText() : std::string();
    if (!text.empty() && (text == ui.AnswerText(0) || text == ui.AnswerText(1))) b.knownAnswer = text;
    for (int i = 0; i < static_cast<int>(objects.size()); ++i)
        if (objects[static_cast<size_t>(i)].Get() == held.GetGameObject()) b.tried.insert(i);
    b.tried.insert(b.pulling);
}

void PlayReactive(StageObject& stage, UIGaming& ui, Player& player, const Enemy& enemy);

void Play() {
    Bot& b = B();
    GameSceneManager* gsm = GameSceneManager::Inst;
    StageObject* stage = gsm ? gsm->CurrentStageObject() : nullptr;
    UIGaming* ui = UIGaming::Inst();
    Player* player = Player::Inst();
    if (!stage || !ui || !player) return;
    if (stage->IsSetting || !ui->QuestionShowing()) {
        Up();
        return;
    }
    const auto& state = *GameParams::State::Inst;
    const std::string key = std::to_string(b.ended) + "/" + std::to_string(state.InnnerStageID) + "/" + ui->QuestionText();
    if (key != b.questionKey) NewQuestion(key);
    if (b.pressed) return;
    if (b.opt.style == AutoPlayer::Style::Reactive) {
        if (const Enemy* enemy = Enemy::Inst()) PlayReactive(*stage, *ui, *player, *enemy);
        return;
    }

    const auto& objects = stage->CheatObjects();
    const float boardLeft = BoardTimeLeft();
    const bool giveUp = engine::Time::TimeSinceStart() - b.questionSince > QUESTION_PATIENCE;

    if (!b.knownAnswer.empty() || giveUp || b.tried.size() >= objects.size()) {
        if (b.down) {
            Up();
            return;
        }
        PressAnswer(ui, b.knownAnswer);
        return;
    }

    if (b.pulling >= 0) {
        if (!b.careless && boardLeft < HOLD_MARGIN) {
            // He is about to turn: put it back and try again on his next board turn.
            Up();
            b.pulling = -1;
            b.nextPullAt = engine::Time::TimeSinceStart() + RESETTLE_SECONDS;
            return;
        }
        if (!b.down) {
            b.pulling = -1; // the touch ended elsewhere; choose again
            return;
        }
        CheatObject* held = player->_selectObj.Get();
        const double now = engine::Time::TimeSinceStart();
        if (!held) {
            // Nothing came out under the finger: count the slot as looked at and move on.
            if (now - b.pullSince > 0.3) {
                b.tried.insert(b.pulling);
                b.pulling = -1;
                Up();
            }
            return;
        }
        if (player->_elapsedPullTime < player->_pullTime) return;
        if (b.careless && b.dawdleUntil < 0.0) {
            std::uniform_real_distribution<double> dawdle(0.0, 1.5);
            b.dawdleUntil = now + dawdle(b.rng);
        }
        if (b.careless && now < b.dawdleUntil) return;
        // Whichever object came out has been read.
        ReadHeld(*held, *ui, objects);
        b.pulling = -1;
        b.dawdleUntil = -1.0;
        b.nextPullAt = now + RESETTLE_SECONDS;
        Up();
        return;
    }

    // Choose the next object to look under.
    int next = -1;
    for (int i = 0; i < static_cast<int>(objects.size()); ++i)
        if (!b.tried.count(i)) {
            next = i;
            break;
        }
    if (next < 0) return;
    // Even a careless player does not pull while the watcher looks straight at him; he dawdles
    // before pulling, then ignores the warning and the time left.
    if (boardLeft <= 0.0f) return;
    const double now = engine::Time::TimeSinceStart();
    if (now < b.nextPullAt) return;
    if (b.plan != next) {
        std::uniform_real_distribution<float> coin(0.0f, 1.0f);
        std::uniform_real_distribution<double> hesitate(0.0, 5.0);
        b.plan = next;
        b.planCareless = coin(b.rng) < b.opt.risk;
        b.planAt = b.planCareless ? now + hesitate(b.rng) : now;
    }
    const bool careless = b.planCareless;
    if (now < b.planAt) return;
    const bool safe = boardLeft > player->_pullTime + START_MARGIN;
    if (!safe && !careless) return;
    glm::vec2 at;
    if (!ScreenPointOf(objects[static_cast<size_t>(next)].Get(), *player, at)) return;
    if (b.down) {
        Up();
        return;
    }
    Down(at);
    b.plan = -1;
    b.pulling = next;
    b.careless = careless;
    b.dawdleUntil = -1.0;
    b.pullSince = engine::Time::TimeSinceStart();
}

void PlayReactive(StageObject& stage, UIGaming& ui, Player& player, const Enemy& enemy) {
    Bot& b = B();
    const double now = engine::Time::TimeSinceStart();
    const auto& objects = stage.CheatObjects();
    const bool tell = TellShowing(enemy);

    if (b.pulling >= 0) {
        if (!b.down) {
            b.pulling = -1;
            return;
        }
        if (CheatObject* held = player._selectObj.Get(); held && player._elapsedPullTime >= player._pullTime)
            ReadHeld(*held, ui, objects);
        if (tell && b.tellSeenAt < 0.0) b.tellSeenAt = now;
        // It holds on until the warning, however long that is, and then takes its time to react.
        if (b.tellSeenAt < 0.0 || now - b.tellSeenAt < static_cast<double>(b.opt.reaction)) return;
        if (!player._selectObj) b.tried.insert(b.pulling); // nothing came out: look elsewhere
        Up();
        b.pulling = -1;
        b.tellSeenAt = -1.0;
        b.nextPullAt = now + RESETTLE_SECONDS;
        return;
    }

    const bool giveUp = now - b.questionSince > QUESTION_PATIENCE;
    if (!b.knownAnswer.empty() || giveUp || b.tried.size() >= objects.size()) {
        if (b.down) {
            Up();
            return;
        }
        PressAnswer(&ui, b.knownAnswer);
        return;
    }
    if (!FacesBoard(enemy) || tell || now < b.nextPullAt) return;
    int next = -1;
    for (int i = 0; i < static_cast<int>(objects.size()) && next < 0; ++i)
        if (!b.tried.count(i)) next = i;
    glm::vec2 at;
    if (next < 0 || !ScreenPointOf(objects[static_cast<size_t>(next)].Get(), player, at)) return;
    if (b.down) {
        Up();
        return;
    }
    Down(at);
    b.pulling = next;
    b.tellSeenAt = -1.0;
    b.pullSince = now;
}

void OnStageEnded(bool win, int stage, int score, int questions) {
    Bot& b = B();
    Up();
    ++b.ended;
    (win ? b.wins : b.losses) += 1;
    if (win && b.opt.shop) b.shopDue = true;
    const double seconds = engine::Time::TimeSinceStart() - b.playStart;
    b.playedSeconds += seconds;
    if (b.opt.printStages) {
        // The coins before this stage's reward, which comes after the line: the next line (or the
        // summary) shows what the stage paid.
        std::printf("stage %d: %s, score %d/%d, %.1f s, coins %lld\n", stage, win ? "won" : "caught", score, questions,
                    seconds, static_cast<long long>(User::Data::Coin));
        std::fflush(stdout);
    }
    // Stop once the next stage has loaded: by then the records of this one are saved.
    if (b.opt.stages > 0 && b.ended >= b.opt.stages) {
        b.stopAfterLoad = true;
        b.stopAtLoads = b.mainLoads + 1;
    }
}

// At the title after a won stage: go shopping when the coins cover the cheapest look not owned.
bool MaybeGoShopping(UITemplate::UITitle& title) {
    Bot& b = B();
    if (!b.shopDue) return false;
    SkinChoice::LoadShopRows();
    const auto cheapest = SkinChoice::CheapestNotOwned();
    if (!cheapest || User::Data::Coin < static_cast<float>(cheapest->price)) {
        b.shopDue = false;
        return false;
    }
    // The finger first comes off whatever it last touched; the visit waits for the button.
    if (!TapButton(title.SkinButton())) return true;
    b.shopDue = false;
    b.shopping = true;
    b.shopFor = *cheapest;
    b.shopTaps = 0;
    return true;
}

// In the shop, one tap a step, as a player would: the tab, the page, the item, BUY, USE, home.
void Shop() {
    Bot& b = B();
    UIShop* shop = UIShop::Inst();
    if (!shop) return;
    // A shop that does not answer is left rather than tapped for ever.
    constexpr int MAX_TAPS = 40;
    const SkinChoice::Item want = b.shopFor;
    auto leave = [&] {
        if (TapButton(shop->HomeButton.Get())) b.shopping = false;
    };
    if (!b.shopping || ++b.shopTaps > MAX_TAPS) {
        leave();
        return;
    }
    const size_t tab = static_cast<size_t>(want.type);
    if (tab >= shop->ItemLists.size() || tab >= shop->TabBtnList.size()) {
        leave();
        return;
    }
    const int slots = static_cast<int>(shop->ItemLists[tab].List.size());
    if (slots == 0) {
        leave();
        return;
    }
    if (shop->TabID() != want.type) {
        if (!shop->TabBtnList[tab].List.empty()) TapButton(shop->TabBtnList[tab].List.front().Get());
        return;
    }
    if (shop->PageID(want.type) != want.id / slots) {
        if (!shop->PageSendBtnList.empty()) TapButton(shop->PageSendBtnList.front().Get());
        return;
    }
    const bool selected = shop->isExistSelectData(want.type) &&
                          shop->GetItemID(want.type, shop->_selectBtnID(), shop->_selectPageID()) == want.id;
    if (!selected) {
        if (ListBtn* slot = shop->ItemLists[tab].List[static_cast<size_t>(want.id % slots)].Get()) TapButton(slot->Btn.Get());
        return;
    }
    if (!SkinChoice::IsOwned(want.type, want.id)) {
        TapButton(shop->GetBuyBtn());
        return;
    }
    if (SkinChoice::InUse(want.type) != want.id) {
        if (!shop->UseBtnList.empty())
            if (BtnOnOff* use = shop->UseBtnList.front().Get()) TapButton(use->Btn.Get());
        return;
    }
    // Bought and in use: both are saved by now.
    b.purchases.push_back(want);
    std::printf("purchase: tab %d, item %d, %d coins, coins left %lld, in use\n", want.type, want.id, want.price,
                static_cast<long long>(User::Data::Coin));
    std::fflush(stdout);
    b.shopping = false;
    leave();
}

} // namespace

void AutoPlayer::Start(const Options& options) {
    Bot& b = B();
    b = Bot{};
    b.opt = options;
    b.rng.seed(options.seed);
    b.active = true;
    GameSceneManager::StageEnded = OnStageEnded;
    b.loadHook = engine::SceneManager::AddSceneLoaded([](engine::Scene& scene, engine::LoadSceneMode) {
        if (scene.Name() == "MainGame") ++B().mainLoads;
    });
}

bool AutoPlayer::Active() { return B().active; }

int AutoPlayer::StagesEnded() { return B().ended; }

std::string AutoPlayer::SummaryJson() {
    const Bot& b = B();
    nlohmann::json j{{"stages", b.ended},
                     {"wins", b.wins},
                     {"losses", b.losses},
                     {"final_stage", User::Data::StageID},
                     {"coins", static_cast<int64_t>(User::Data::Coin)},
                     {"question_id", User::Data::QuestionID},
                     {"ads_mid_question", b.adsMidQuestion}};
    if (b.opt.shop) {
        nlohmann::json bought = nlohmann::json::array();
        for (const SkinChoice::Item& item : b.purchases)
            bought.push_back({{"tab", item.type}, {"item", item.id}, {"price", item.price}});
        j["purchases"] = bought;
    }
    // Rounded to the tenth, as the stage lines print it.
    j["mean_stage_s"] = b.ended > 0 ? nlohmann::json(std::round(b.playedSeconds / b.ended * 10.0) / 10.0) : nlohmann::json(nullptr);
    return j.dump();
}

void AutoPlayer::Tick() {
    Bot& b = B();
    if (!b.active) return;
    NoteAdvertOpening();
    if (b.tapPending) {
        Up();
        return;
    }
    if (Loading()) {
        Up();
        return;
    }
    if (b.stopAfterLoad && b.mainLoads >= b.stopAtLoads && InScene("MainGame")) {
        std::printf("%s\n", SummaryJson().c_str());
        std::fflush(stdout);
        b.active = false;
        engine::Application::Quit();
        return;
    }
    if (HandleOverlays()) return;

    if (InScene("Gameover")) {
        if (auto* retry = engine::World::FindObjectOfType<UITemplate::UIRetry>()) TapButton(retry->RetryButton());
        return;
    }
    if (InScene(GameSceneManager::SHOP_SCENE)) {
        Shop();
        return;
    }
    if (!InScene("MainGame")) return;
    const auto phase = GameParams::State::Inst->Phase;
    GameSceneManager* gsm = GameSceneManager::Inst;
    if (phase == GameParams::Phase::START) {
        UITemplate::UITitle* title = gsm ? gsm->UITitle() : nullptr;
        if (Shown(title)) {
            if (MaybeGoShopping(*title)) return;
            // Anywhere on the title but its buttons begins the game.
            if (Tap({540.0f, 760.0f})) b.playStart = engine::Time::TimeSinceStart();
        }
        return;
    }
    if (phase == GameParams::Phase::PLAY) {
        Play();
        return;
    }
    if (gsm && gsm->Finished()) {
        auto* reward = gsm->UIReward();
        if (reward && reward->IsFlowRunning()) TapButton(reward->GetCoinButton());
    }
}
