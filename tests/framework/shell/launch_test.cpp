// The app's start-up, in process: launch scene → common scene's managers → app record → network
// time → loading screen → "Empty" → "MainGame", against a local time server.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "content/Scenes.h"
#include "engine/EngineSystems.h"
#include "engine/render/RenderSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "framework/config/Settings.h"
#include "framework/data/Prefs.h"
#include "framework/shell/LoadingManager.h"
#include "framework/shell/NTP.h"
#include "framework/shell/TQCommon.h"
#include "framework/shell/TimeManager.h"
#include "framework/sound/SoundManager.h"
#include "platform/headless/NullAudio.h"
#include "support/EngineTest.h"
#include "support/TimeServer.h"
#include "support/TempDir.h"

using TQUL::Config::Settings;
using TQUL::Manager::LoadingManager;
using namespace std::chrono_literals;

namespace {

// 2024-01-10 12:00:00 UTC on the device.
constexpr double kDeviceNow = 1704888000.0;

// Runs the real start-up once per test, with a data folder of its own and a local time server. The
// order is: UseTimeRoute to choose the reply, then Launch, then checks against the live managers,
// the stored record or the analytics file. Relaunch puts a second run on the same folder.
class LaunchTest : public cstest::EngineTest {
protected:
    // The folder comes before OpenWorld, which places the save database, the player settings and
    // both device paths in it.
    void SetUp() override {
        EngineTest::SetUp();
        dir = cstest::TempDir("launch").string();
        ASSERT_FALSE(dir.empty());
        OpenWorld();
    }
    void TearDown() override {
        // The hook captures this fixture, so it must be gone before the fixture is. A negative id
        // means that nothing was registered, as when set-up stopped early.
        if (_loadedHook >= 0) engine::SceneManager::RemoveSceneLoaded(_loadedHook);
        EngineTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // What app/main.cpp does before the frame loop, minus the platform.
    void OpenWorld() {
        engine::Application::SetPersistentDataPath(dir);
        engine::Application::SetTemporaryCachePath(dir);
        engine::Resources::SetRoot(CS_ASSETS_DIR);
        ASSERT_TRUE(engine::Prefs::Open(dir + "/save.db").Ok());
        // The test values follow Load, so they stand on top of the loaded settings. The 400 ms
        // total time-out bounds the wait for the route that never answers, and zero latencies take
        // the advertising waits out of the start.
        Settings::Load(CS_ASSETS_DIR, dir);
        Settings::Set("debug_log", true);
        Settings::Set("time_total_timeout_ms", 400);
        Settings::Set("ads_interstitial_latency_ms", 0);
        Settings::Set("ads_rewarded_latency_ms", 0);
        Settings::Set("ads_banner_latency_ms", 0);
        // With a fixed clock the fallback start time can be compared exactly instead of within a
        // tolerance.
        engine::Clock::SetFixed(kDeviceNow);
        engine::Clock::SetUtcOffset(9 * 3600);
        engine::InstallEngineSystems();
        // Nothing looks at these frames; skip drawing them.
        engine::RenderSystem::SetBuildWithoutBackend(false);
        engine::Audio::SetBackend(std::make_unique<platform::NullAudio>());
        content::RegisterAll();
        // Records scene names in load order, for single and additive loads alike, since the mode
        // is ignored.
        _loadedHook = engine::SceneManager::AddSceneLoaded(
            [this](engine::Scene& s, engine::LoadSceneMode) { scenesLoaded.push_back(s.Name()); });
    }

    // A second process over the same data folder: everything in memory is gone.
    void Relaunch() {
        // Prefs is closed first so that OpenWorld can open the same save.db again. The hook id
        // goes back to -1 so that teardown cannot remove an old id if OpenWorld stops before
        // registering a new one. The time route has to be chosen again afterwards, because
        // OpenWorld loads the settings anew.
        engine::Prefs::Close();
        if (_loadedHook >= 0) engine::SceneManager::RemoveSceneLoaded(_loadedHook);
        _loadedHook = -1;
        cstest::ResetAllStatics();
        scenesLoaded.clear();
        OpenWorld();
    }

    // An empty path stores an empty address, which means no request at all and a start on the
    // device clock.
    void UseTimeRoute(const std::string& path) { Settings::Set("time_url", path.empty() ? "" : server.Url(path)); }

    // Frames with a little wall time between them, so the HTTP thread can answer.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 3000) {
        // The condition is tested before each frame and once more after the last. 3000 frames
        // sleep at least 3000 × 0.2 ms = 600 ms, which covers the 400 ms time-out set in
        // OpenWorld.
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Step();
            std::this_thread::sleep_for(200us);
        }
        return pred();
    }

    // The active scene's name is not enough: the loading screen may still be up after the scene
    // has become active. Both pointers can be null in the first frames, before the common scene
    // exists.
    bool InMainGame() const {
        auto* loading = LoadingManager::Inst;
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        return active && active->Name() == "MainGame" && loading && !loading->IsLoading();
    }

    // A failed assertion here marks the test as failed but returns from this helper alone; the
    // calling test goes on.
    void Launch(const std::string& scene = "AppLaunch") {
        engine::SceneManager::LoadScene(scene);
        ASSERT_TRUE(RunUntil([this] { return InMainGame(); })) << "start-up did not reach MainGame";
    }

    // One JSON object per line. A missing file gives an empty list, while a malformed line throws
    // and so fails the test.
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(std::filesystem::path(dir) / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // Keeps the order of the file, so positions in this list show which event was sent first.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (auto& e : Events()) out.push_back(e["name"]);
        return out;
    }
    // Reads the saved copy and not TQCommon's record in memory, so a change shows here only after
    // it has been saved. Empty when no record could be loaded.
    std::optional<TQAppData> StoredAppData() const { return TQUL::Utils::Prefs::Load<TQAppData>("app_data_dev"); }

    cstest::TimeServer server;
    std::string dir;
    std::vector<std::string> scenesLoaded;

private:
    int _loadedHook = -1;
};

// ---------------------------------------------------------------- the time service

struct TimeCase {
    // The path on the local server; an empty one means that no address is configured.
    const char* route;
    bool answered; // false: the device clock stands in
};

// GoogleTest finds this by overload and prints the route for a failing case instead of the
// struct's raw bytes.
void PrintTo(const TimeCase& c, std::ostream* os) { *os << (c.route[0] ? c.route : "(none)"); }

class LaunchTimeTest : public LaunchTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(LaunchTimeTest, StartTimeIsTheServiceTimeOrTheDeviceClockAndStartUpCompletes) {
    UseTimeRoute(GetParam().route);
    Launch();
    // 1700000000 is what the server's good routes report and 1704888000 is the fixed device clock.
    // They lie far apart, so the source of the start time cannot be mistaken.
    const int64_t expected = GetParam().answered ? 1700000000 : static_cast<int64_t>(kDeviceNow);
    ASSERT_NE(TQCommon::Inst, nullptr);
    EXPECT_TRUE(TQCommon::Inst->Initialized);
    EXPECT_EQ(TQCommon::Inst->AppData->LastLaunchTimeUnix, expected);
    // The time manager counts on from the start time it was handed.
    const auto* tm = TQCommon::Inst->TimeManager;
    // Taking the elapsed seconds off the current time must give the start time back. One second of
    // slack covers the fraction lost in a whole-second reading: 1700000002 less 2.4 is
    // 1699999999.6.
    EXPECT_NEAR(static_cast<double>(tm->CurrentTimeUnix()) - tm->ElaspedTimeSecond(), static_cast<double>(expected), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Routes, LaunchTimeTest,
                         ::testing::Values(TimeCase{"/int", true}, TimeCase{"/frac", true}, TimeCase{"/garbage", false},
                                           TimeCase{"/error", false}, TimeCase{"/empty", false},
                                           TimeCase{"/hang", false}, TimeCase{"", false}),
                         [](const auto& info) {
                             // Parameter names may hold only letters, digits and underscores and
                             // must not be empty, so the slash is cut off and the empty route gets
                             // a word.
                             std::string r = info.param.route;
                             return r.empty() ? std::string("NoEndpoint") : r.substr(1);
                         });

// Time-outs of a year in the player's settings are refused: a server that never answers holds the
// start for the shipped time-out only, then the device clock stands in and the title comes.
TEST_F(LaunchTest, ASilentTimeServerHoldsTheStartOnlyForTheCappedTimeOut) {
    // 3.2e10 ms is about 370 days and 2147483647 ms about 25 days. The file is written after
    // OpenWorld has loaded the settings once, so they are loaded again below.
    std::ofstream(std::filesystem::path(dir) / "settings.json")
        << R"({"time_total_timeout_ms": 3.2e10, "time_connect_timeout_ms": 2147483647})";
    Settings::Load(CS_ASSETS_DIR, dir);
    EXPECT_EQ(Settings::Problems().size(), 2u) << ::testing::PrintToString(Settings::Problems());
    // The second Load dropped the values set by OpenWorld, among them the 400 ms time-out; that is
    // why the shipped 5000 ms is expected below and why these are set again.
    Settings::Set("debug_log", true);
    Settings::Set("ads_interstitial_latency_ms", 0);
    UseTimeRoute("/hang");
    const engine::HttpOptions options = TQUL::Utils::NTP::RequestOptions();
    EXPECT_EQ(options.totalTimeoutMs, 5000);
    EXPECT_EQ(options.connectTimeoutMs, 3000);

    engine::SceneManager::LoadScene("AppLaunch");
    // Fixed frames; only the HTTP time-out itself runs on the wall clock. The deadline is generous
    // so a loaded machine cannot fail it, and far below what the refused values would wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.totalTimeoutMs) + 20s;
    // RunUntil counts frames and could give up before a 5 second time-out has passed, so this loop
    // is bounded by the wall clock instead: 5 s plus 20 s.
    while (!engine::Application::Interactive() && std::chrono::steady_clock::now() < deadline) {
        Step();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(engine::Application::Interactive()) << "the title never took a tap";
    // One accepted connection shows that the timed-out request was not tried again during the
    // start.
    EXPECT_EQ(server.HangsAccepted(), 1);
    EXPECT_TRUE(HasLog("NTP: time request failed: timed out"));
    EXPECT_EQ(TQCommon::Inst->AppData->LastLaunchTimeUnix, static_cast<int64_t>(kDeviceNow));
}

// ---------------------------------------------------------------- order of scenes and events

TEST_F(LaunchTest, LaunchAddsTheCommonSceneThenChangesToMainGameThroughEmpty) {
    UseTimeRoute("/int");
    Launch();
    // The launch scene brings in the common scene, and the change to the main scene passes through
    // "Empty". The managers checked below belong to "Common", so they must outlive the scene that
    // created them.
    EXPECT_EQ(scenesLoaded, (std::vector<std::string>{"AppLaunch", "Common", "Empty", "MainGame"}));
    EXPECT_TRUE(HasLog("Load Common-Scene."));
    // The managers of the common scene survived both single-mode loads.
    EXPECT_NE(TQCommon::Inst->AdsManager, nullptr);
    EXPECT_NE(TQCommon::Inst->AnalyticsManager, nullptr);
    EXPECT_NE(TQCommon::Inst->ResourceManager, nullptr);
    EXPECT_NE(TQCommon::Inst->TimerManager, nullptr);
    EXPECT_EQ(LoadingManager::Inst->CurrentName(), "MainGame");
    // "Title" is a name kept by the loading manager; no scene of that name appears in the list of
    // loaded ones.
    EXPECT_EQ(LoadingManager::Inst->PreviousName(), "Title");
    EXPECT_FALSE(LoadingManager::Inst->IsAppLaunch);
}

TEST_F(LaunchTest, AFastLaunchSendsTheTestEventAndReportsNoLoadingIcon) {
    UseTimeRoute("/int");
    Launch();
    const auto events = Events();
    std::vector<std::string> names = EventNames();
    // Gives the index of the first event with that name, or the size of the list if there is none.
    // The assertion below must therefore come before the index is used to read the event.
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    ASSERT_LT(at("test"), static_cast<long>(names.size()));
    EXPECT_EQ(events[at("test")]["params"]["score"], 12345);
    EXPECT_LT(at("test"), at("app_launch_start_loading"));
    EXPECT_LT(at("app_launch_start_loading"), at("app_launch_end_loading_no_loading_icon"));
    // The whole start stayed under the icon's delay, so the event for showing it must be absent
    // and not merely late.
    EXPECT_EQ(std::count(names.begin(), names.end(), "app_launch_show_loading_icon"), 0);
}

// A main scene whose start-up takes longer than the icon's five seconds.
struct SlowStartup : engine::Behaviour {
    // Counted in engine time, so the six seconds pass in fixed frames and cost little wall time.
    float left = 6.0f;
    bool ended = false;
    void Update() override {
        left -= engine::Time::DeltaTime();
        if (left <= 0.0f && !ended) {
            // Update goes on running after the count has reached zero; the flag keeps the closing
            // coroutine from being started again in later frames.
            ended = true;
            StartCoroutine(LoadingManager::Inst->EndChangeScene(0.5f));
        }
    }
};

TEST_F(LaunchTest, ASlowLaunchShowsTheLoadingIconOnceAndReportsIt) {
    UseTimeRoute("/int");
    // Registered after the shipped content and under the same name, so this builder replaces the
    // real main scene. It has to happen before the launch scene is loaded.
    engine::SceneManager::Register("MainGame", [](engine::Scene&) {
        engine::GameObject::Create("Slow")->AddComponent<SlowStartup>();
    });
    engine::SceneManager::LoadScene("AppLaunch");
    // The manager is null until the common scene is up, hence the check in front of the call.
    // Stopping at this moment lets the next line see the icon while it is active.
    ASSERT_TRUE(RunUntil([] { return LoadingManager::Inst && LoadingManager::Inst->ShowedLaunchLoadingIcon(); }));
    EXPECT_TRUE(LoadingManager::Inst->_loadingObject.Get()->ActiveSelf());
    ASSERT_TRUE(RunUntil([this] { return InMainGame(); }));
    EXPECT_FALSE(LoadingManager::Inst->_loadingObject.Get()->ActiveSelf());
    std::vector<std::string> names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "app_launch_show_loading_icon"), 1);
    // The closing event has two forms, and a launch reports the one that matches whether the icon
    // was seen.
    EXPECT_EQ(std::count(names.begin(), names.end(), "app_launch_end_loading_show_loading_icon"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "app_launch_end_loading_no_loading_icon"), 0);
}

TEST_F(LaunchTest, StartingInTheCommonSceneAddsNothing) {
    UseTimeRoute("");
    engine::SceneManager::LoadScene("Common");
    // Waits for the common managers and not for the main game, since a start in "Common" changes
    // to no other scene; the list of loaded scenes below confirms it.
    ASSERT_TRUE(RunUntil([] { return TQCommon::Inst && TQCommon::Inst->Initialized; })) << ::testing::PrintToString(logs);
    EXPECT_FALSE(HasLog("Load Common-Scene."));
    EXPECT_EQ(scenesLoaded, (std::vector<std::string>{"Common"}));
}

// ---------------------------------------------------------------- the app record

TEST_F(LaunchTest, ASecondRunKeepsTheAppRecordAndItsIdentity) {
    UseTimeRoute("/int");
    Launch();
    // A copy taken from the store, so it stays valid when Relaunch clears the state in memory. 36
    // is the length of a UUID as text: 32 hex digits and 4 hyphens.
    auto first = StoredAppData();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->UUID.size(), 36u);
    EXPECT_EQ(first->SoundBGMVolume, 70);

    Relaunch();
    // The first run had network time and this one has none, so the launch time must move from
    // 1700000000 to 1704888000 while the UUID stays. That tells an updated record from one merely
    // left alone.
    UseTimeRoute("");
    Launch();
    ASSERT_TRUE(TQCommon::Inst->AppData);
    EXPECT_EQ(TQCommon::Inst->AppData->UUID, first->UUID);
    // This launch had no network time: the device clock stands in.
    EXPECT_EQ(TQCommon::Inst->AppData->LastLaunchTimeUnix, static_cast<int64_t>(kDeviceNow));
}

TEST_F(LaunchTest, AnUnreadableAppRecordIsReplacedByAFreshOne) {
    // The elements are never closed, so the record cannot be parsed. It is put in place before the
    // launch, and start-up must neither fail on it nor keep it.
    engine::Prefs::SetString("app_data_dev", "<TQAppData><UUID>");
    engine::Prefs::Save();
    UseTimeRoute("");
    Launch();
    auto stored = StoredAppData();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->UUID.size(), 36u);
    EXPECT_EQ(stored->SoundSEVolume, 100);
}

// ---------------------------------------------------------------- sound volumes

struct StoredVolumeCase {
    const char* name;
    std::optional<std::pair<int, int>> stored; // music and effect percent in the app record; none: a fresh install
    int bgm, se;                               // what the sound manager then uses
};
void PrintTo(const StoredVolumeCase& c, std::ostream* os) { *os << c.name; }

// Adds the stored volumes as a parameter to the launch fixture. A case writes its record before
// the start, so the volumes have to come from the store and not from a later call.
class StoredVolumes : public LaunchTest, public ::testing::WithParamInterface<StoredVolumeCase> {
protected:
    // Static, so it can be handed to RunUntil as it is. The checks for null cover the frames
    // before the sound manager and its music source exist.
    static bool MusicPlaying() {
        auto* sound = TQUL::Manager::SoundManager::Inst;
        return sound && sound->BGMSource() && sound->BGMSource()->IsPlaying();
    }
};

TEST_P(StoredVolumes, TheAppRecordsVolumesApplyFromTheStart) {
    const StoredVolumeCase& c = GetParam();
    // Without stored values no record is written, and the defaults of a new one apply: 70 for
    // music and 100 for effects.
    if (c.stored) {
        TQAppData record;
        record.Initialize();
        record.SoundBGMVolume = c.stored->first;
        record.SoundSEVolume = c.stored->second;
        TQUL::Utils::Prefs::SetData("app_data_dev", record);
        engine::Prefs::Save();
    }
    UseTimeRoute("");
    Launch();
    auto* sound = TQUL::Manager::SoundManager::Inst;
    ASSERT_NE(sound, nullptr);
    // The manager's values are bounded to 0 to 100 even when the record's are not: 250 becomes 100
    // and -4 becomes 0.
    EXPECT_EQ(sound->SoundBGMVolume(), c.bgm);
    EXPECT_EQ(sound->SoundSEVolume(), c.se);
    ASSERT_TRUE(RunUntil(MusicPlaying, 600)) << "the classroom's music never started";
    EXPECT_NEAR(sound->BGMSource()->Volume(), c.bgm / 100.0f, 1e-6f);
    // PlaySE returns an id for the sound, not a channel. The channel has to be looked up, and a
    // negative result means that the id is not playing on one.
    const int id = sound->PlaySE("Sound/SE/se_button_push");
    ASSERT_GE(sound->FindSEChannel(id), 0);
    EXPECT_NEAR(sound->SESource(sound->FindSEChannel(id))->Volume(), c.se / 100.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Launch, StoredVolumes,
                         ::testing::Values(StoredVolumeCase{"FreshInstall", std::nullopt, 70, 100},
                                           StoredVolumeCase{"Stored", std::pair{30, 55}, 30, 55},
                                           StoredVolumeCase{"Silent", std::pair{0, 0}, 0, 0},
                                           StoredVolumeCase{"OutOfRangeIsBounded", std::pair{250, -4}, 100, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST_F on the parameterised fixture, used for MusicPlaying. It must not call GetParam,
// which has no value outside a TEST_P.
TEST_F(StoredVolumes, AChangeAppliesAtOnceAndOutlivesTheRun) {
    UseTimeRoute("");
    Launch();
    auto* sound = TQUL::Manager::SoundManager::Inst;
    ASSERT_TRUE(RunUntil(MusicPlaying, 600));
    const int id = sound->PlaySE("Sound/SE/se_button_push", TQUL::Manager::SoundManager::SEType::None, 0.5f);
    // Kept from before the change, so the check below looks at the very source that was already
    // playing.
    const int channel = sound->FindSEChannel(id);
    ASSERT_GE(channel, 0);

    TQCommon::Inst->SetSoundVolumes(40, 60);
    EXPECT_NEAR(sound->BGMSource()->Volume(), 0.4f, 1e-6f) << "the music already playing";
    EXPECT_NEAR(sound->SESource(channel)->Volume(), 0.3f, 1e-6f) << "60 % of the effect's own 0.5";
    auto stored = StoredAppData();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->SoundBGMVolume, 40);
    EXPECT_EQ(stored->SoundSEVolume, 60);

    // Values out of range are bounded before they are stored, so the record itself holds 100 and
    // 0.
    TQCommon::Inst->SetSoundVolumes(140, -1);
    EXPECT_EQ(StoredAppData()->SoundBGMVolume, 100);
    EXPECT_EQ(StoredAppData()->SoundSEVolume, 0);
    // Neither value is a default, so finding 25 and 80 after the relaunch proves that they came
    // from the store.
    TQCommon::Inst->SetSoundVolumes(25, 80);

    Relaunch();
    UseTimeRoute("");
    Launch();
    // The manager is fetched anew because the pointer held above belongs to the run that Relaunch
    // ended.
    EXPECT_EQ(TQUL::Manager::SoundManager::Inst->SoundBGMVolume(), 25);
    EXPECT_EQ(TQUL::Manager::SoundManager::Inst->SoundSEVolume(), 80);
}

TEST_F(LaunchTest, MainGameAutoSavesEveryTenSecondsButOtherScenesDoNot) {
    UseTimeRoute("/int");
    Launch();
    TQCommon::Inst->AppData->SuperCash = 7;
    // Just past the ten-second interval, so one automatic save has happened. The stored copy is
    // read, not the record changed above.
    StepSeconds(10.1);
    EXPECT_EQ(StoredAppData()->SuperCash, 7);

    // Loaded directly, without the loading manager, so that the main game is no longer active.
    // Twelve seconds would be enough for another save there; pausing must not store the 8 either.
    engine::SceneManager::LoadScene("Empty");
    Step(2);
    TQCommon::Inst->AppData->SuperCash = 8;
    StepSeconds(12.0);
    engine::World::SetPaused(true);
    EXPECT_EQ(StoredAppData()->SuperCash, 7);
}

TEST_F(LaunchTest, PausingInMainGameSavesAndResumingAsksForTheTimeAgain) {
    UseTimeRoute("/int");
    Launch();
    TQCommon::Inst->AppData->SuperCash = 3;
    engine::World::SetPaused(true);
    EXPECT_EQ(StoredAppData()->SuperCash, 3);
    EXPECT_TRUE(HasLog("バックグラウンドに行った"));

    // A value far in the past: counting on from 5 could not reach 1700000000 within these frames,
    // so getting there proves that a new reply arrived after the resume.
    TQCommon::Inst->TimeManager->SetCurrentTimeUnix(5);
    engine::World::SetPaused(false);
    EXPECT_TRUE(HasLog("復帰した"));
    ASSERT_TRUE(RunUntil([] { return TQCommon::Inst->TimeManager->CurrentTimeUnix() >= 1700000000; }, 500));
    EXPECT_LT(TQCommon::Inst->TimeManager->CurrentTimeUnix(), 1700000010);
}

// ---------------------------------------------------------------- scene changes

TEST_F(LaunchTest, AnUnforcedChangeToTheActiveSceneIsDroppedAForcedOneReloads) {
    UseTimeRoute("/int");
    Launch();
    const size_t before = scenesLoaded.size();
    LoadingManager* loading = LoadingManager::Inst;
    // The last argument is the force flag. Two seconds leave room for the 0.5 second fade, so an
    // accepted change would have shown up in the list.
    loading->StartCoroutine(loading->BeginChangeScene("MainGame", nullptr, 0.5f, false));
    StepSeconds(2.0);
    EXPECT_EQ(scenesLoaded.size(), before);
    EXPECT_FALSE(loading->IsLoading());

    loading->StartCoroutine(loading->BeginChangeScene("MainGame", nullptr, 0.5f, true));
    // A forced reload adds two entries, "Empty" and then "MainGame", even though the main scene
    // was active already.
    ASSERT_TRUE(RunUntil([&] { return scenesLoaded.size() == before + 2; }));
    EXPECT_EQ(scenesLoaded[before], "Empty");
    EXPECT_EQ(scenesLoaded[before + 1], "MainGame");
    ASSERT_TRUE(RunUntil([this] { return InMainGame(); }));
}

TEST_F(LaunchTest, AChangeRequestedWhileAnotherRunsIsDropped) {
    UseTimeRoute("/int");
    Launch();
    const size_t before = scenesLoaded.size();
    LoadingManager* loading = LoadingManager::Inst;
    loading->StartCoroutine(loading->BeginChangeScene("MainGame", nullptr, 0.5f, true));
    // One frame lets the first change get under way, so the second request meets a change in
    // progress. Though forced, it is dropped, and the count grows by the first change's two scenes
    // alone.
    Step();
    loading->StartCoroutine(loading->BeginChangeScene("Empty", nullptr, 0.5f, true));
    ASSERT_TRUE(RunUntil([this] { return InMainGame(); }));
    EXPECT_EQ(scenesLoaded.size(), before + 2);
}

// ---------------------------------------------------------------- time text

struct TimeTextCase {
    float time;
    const char* text;
};
void PrintTo(const TimeTextCase& c, std::ostream* os) { *os << c.time; }

class ConvertTimeTextTest : public ::testing::TestWithParam<TimeTextCase> {};

TEST_P(ConvertTimeTextTest, ListsOnlyTheNonZeroParts) {
    EXPECT_EQ(TQCommon::ConvertTimeText(GetParam().time), GetParam().text);
}

// 90061 is 86400 + 3600 + 60 + 1, hence one of each unit. Fractions are cut and not rounded, so
// 59.9 gives 59s and 0.5 gives nothing. 4294967296 is 49710 days with 23296 seconds left, which
// are 6h, 28m and 16s.
INSTANTIATE_TEST_SUITE_P(Table, ConvertTimeTextTest,
                         ::testing::Values(TimeTextCase{3725.0f, "1h2m5s"}, TimeTextCase{86400.0f, "1day"},
                                           TimeTextCase{90061.0f, "1day1h1m1s"}, TimeTextCase{0.5f, ""},
                                           TimeTextCase{0.0f, ""}, TimeTextCase{-3.0f, ""},
                                           TimeTextCase{59.9f, "59s"}, TimeTextCase{3600.0f, "1h"},
                                           // Beyond 32 bits the count must not wrap negative.
                                           TimeTextCase{4294967296.0f, "49710day6h28m16s"}),
                         [](const auto& info) {
                             // Three cases expect an empty text and would share a name; the index
                             // keeps them apart, as in Empty_3 and Empty_4.
                             std::string t = info.param.text;
                             return (t.empty() ? std::string("Empty") : t) + "_" + std::to_string(info.index);
                         });

} // namespace
