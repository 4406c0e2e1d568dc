// cribsheet: command line, data folder, save store, settings, scenes, then the frame loop.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "app/AutoPlayer.h"
#include "app/BrowserPage.h"
#include "content/GameData.h"
#include "content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/NumberText.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Clock.h"
#include "engine/EngineSystems.h"
#include "engine/audio/Audio.h"
#include "engine/device/Device.h"
#include "engine/net/Http.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/NullAudio.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDevice.h"
#include "engine/prefs/Prefs.h"
#include "framework/config/Settings.h"
#include "platform/ExitStatus.h"
#include "platform/Runner.h"

namespace fs = std::filesystem;

namespace {

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/cribsheet";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/cribsheet";
    return "./cribsheet-data";
}

std::string AssetsDir() {
    // CRIBSHEET_ASSETS names another copy (tests run the binary over damaged data this way); then
    // next to the binary (an installed copy), then the source tree it was built from.
    if (const char* dir = std::getenv("CRIBSHEET_ASSETS"); dir && *dir) return dir;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "assets";
        if (fs::exists(beside / "settings.json")) return beside.string();
    }
    return CS_ASSETS_DIR;
}

// A whole number of type T, at least `least`, with a message that says which of those it is not
// (CLI11's own range checks call "abc" out of range).
template <class T> CLI::Validator WholeAtLeast(T least) {
    return CLI::Validator(
        [least](std::string& text) -> std::string {
            T v{};
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec == std::errc::result_out_of_range) return "\"" + text + "\" is too large";
            if (ec != std::errc() || end != text.data() + text.size()) return "\"" + text + "\" is not a whole number";
            if (v < least) return "\"" + text + "\" is less than " + std::to_string(least);
            return {};
        },
        least > 0 ? "POSITIVE" : "NONNEGATIVE");
}

// A number from `lo` to `hi`, said the same way.
CLI::Validator NumberFromTo(float lo, float hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            float v = 0.0f;
            auto [end, ec] = engine::num::FromChars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc() || end != text.data() + text.size()) return "\"" + text + "\" is not a number";
            if (!(v >= lo && v <= hi)) return "\"" + text + "\" is not from " + CLI::detail::to_string(lo) + " to " + CLI::detail::to_string(hi);
            return {};
        },
        "FLOAT in [" + CLI::detail::to_string(lo) + " - " + CLI::detail::to_string(hi) + "]");
}

// "WxH" in screen pixels, each side 1..16384 (the largest texture most GPUs take).
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    constexpr long kMaxSide = 16384;
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto side = [&](const std::string& digits, int& out) {
        // Digits only: no sign, no spaces, and a length that cannot overflow before the range check.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        long v = std::stol(digits);
        if (v < 1 || v > kMaxSide) return false;
        out = static_cast<int>(v);
        return true;
    };
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

// CLI11 refuses with its own statuses (105, 109, ...); every refusal of the command line ends
// with one status instead, named through the log. --help is printed on standard output.
int CommandLineExit(const CLI::App& cli, const CLI::ParseError& e) {
    std::ostringstream out, err;
    const int code = cli.exit(e, out, err);
    std::cout << out.str() << std::flush;
    if (code == 0) return platform::ExitStatus::Ok;
    std::string message = err.str();
    while (!message.empty() && message.back() == '\n') message.pop_back();
    engine::Debug::LogError("cribsheet: " + message);
    return platform::ExitStatus::CommandLine;
}

int Refuse(const std::string& message) {
    engine::Debug::LogError("cribsheet: " + message);
    return platform::ExitStatus::CommandLine;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"CribSheet: sit the exam, cheat, don't get caught."};
    bool headless = false, realtime = false, dumpStore = false, verbose = false, autoplay = false, frameStats = false;
    bool botShop = false;
    float botRisk = 0.0f, botReaction = 0.3f;
    std::string botStyle = "careful";
    int stages = -1;
    int frames = -1, atFrame = -1;
    long long seed = -1;
    std::string dataDir, screenshot, timeUrl, startScene, window;
    cli.add_flag("--headless", headless, "no window; fixed time step, unpaced");
    cli.add_flag("--realtime", realtime, "pace a headless run to the wall clock");
    cli.add_option("--frames", frames, "stop after N frames")->check(WholeAtLeast(1));
    cli.add_option("--seed", seed, "seed of the shared random generator")->check(WholeAtLeast(0LL));
    cli.add_option("--data-dir", dataDir, "folder for the save store, logs and settings");
    cli.add_option("--screenshot", screenshot, "write a PNG of frame --at-frame to FILE");
    cli.add_option("--at-frame", atFrame, "frame to capture (default: the last frame run)")->check(WholeAtLeast(1));
    cli.add_option("--time-url", timeUrl, "network time endpoint (overrides the setting)");
    cli.add_option("--scene", startScene, "start in this scene (\"Debug\": the engine showcase)");
    cli.add_flag("--verbose", verbose, "keep the debug log on after start-up (setting \"debug_log\")");
    cli.add_flag("--autoplay", autoplay, "a bot plays through the touch path, one summary line per stage");
    cli.add_option("--bot-risk", botRisk, "0..1: how often the bot pulls without watching the watcher")->check(NumberFromTo(0.0f, 1.0f));
    cli.add_option("--bot-style", botStyle, "careful (knows the watcher's clock; see --bot-risk) or reactive (sees only the screen)")
        ->check(CLI::IsMember({"careful", "reactive"}));
    cli.add_option("--bot-reaction", botReaction, "with --bot-style reactive: seconds from the question mark to letting go")
        ->check(NumberFromTo(0.0f, 10.0f));
    cli.add_flag("--bot-shop", botShop, "with --autoplay: after a won stage the bot buys the cheapest look it can afford and uses it");
    cli.add_option("--stages", stages, "with --autoplay: stop after N stages and print a JSON summary")->check(WholeAtLeast(1));
    cli.add_flag("--dump-store", dumpStore, "print every key of the save store as JSON lines and exit");
    cli.add_option("--window", window, "window size in screen pixels, WxH (default: a phone shape that fits the display)");
    cli.add_flag("--frame-stats", frameStats, "at exit, print one JSON line of frame and start-up timings");
    cli.failure_message([](const CLI::App*, const CLI::Error& e) { return std::string(e.what()) + " (see --help)"; });
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return CommandLineExit(cli, e);
    }
    if (cli.count("--stages") > 0 && !autoplay) return Refuse("--stages counts the bot's stages; it needs --autoplay");
    if (botShop && !autoplay) return Refuse("--bot-shop sends the bot shopping; it needs --autoplay");
    if (cli.count("--bot-style") > 0 && !autoplay) return Refuse("--bot-style chooses how the bot plays; it needs --autoplay");
    if (cli.count("--bot-reaction") > 0 && botStyle != "reactive")
        return Refuse("--bot-reaction is the reactive bot's; it needs --bot-style reactive");
    if (cli.count("--bot-risk") > 0 && botStyle == "reactive")
        return Refuse("--bot-risk is the careful bot's; the reactive bot takes --bot-reaction");

    int windowWidth = 0, windowHeight = 0;
    if (cli.count("--window") > 0 && !ParseWindowSize(window, windowWidth, windowHeight))
        return Refuse("--window \"" + window + "\": expected WxH in pixels, each side 1..16384 (e.g. 540x960)");

    if (dataDir.empty()) dataDir = DefaultDataDir();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) return Refuse("cannot create the data folder " + dataDir + ": " + ec.message());
    std::string assets = AssetsDir();
    engine::Application::SetPersistentDataPath(dataDir);
    engine::Application::SetTemporaryCachePath(dataDir + "/cache");
    fs::create_directories(dataDir + "/cache", ec);
    engine::Application::SetAssetsPath(assets);
    engine::Application::SetPlatform(headless ? "headless" : "sdl");

    auto opened = engine::Prefs::Open(dataDir + "/save.db");
    if (!opened.Ok()) {
        // The game still runs on an in-memory store; nothing is lost that was on disk.
        engine::Debug::LogError("cribsheet: the save store could not be opened (" + opened.error +
                                "); progress will not be saved");
    }
    if (dumpStore) {
        engine::Prefs::DumpJsonLines(std::cout);
        engine::Prefs::Close();
        return platform::ExitStatus::Ok;
    }

    TQUL::Config::Settings::Load(assets, dataDir);
    // Given empty, it means "no time service": the device clock stands in.
    if (cli.count("--time-url") > 0) TQUL::Config::Settings::Set("time_url", timeUrl);
    if (verbose) TQUL::Config::Settings::Set("debug_log", true);
    for (auto& p : TQUL::Config::Settings::Problems()) engine::Debug::LogWarning("cribsheet: " + p);
    // The launch asks for the network time: curl loads meanwhile, while the platform starts.
    if (!TQUL::Config::Settings::GetString("time_url").empty()) engine::Http::Prepare();

    engine::Random::InitState(seed >= 0 ? static_cast<uint64_t>(seed)
                                        : static_cast<uint64_t>(engine::Clock::NowUnix() * 1000.0));

    engine::InstallEngineSystems();
    // Sound: SDL_mixer in the window, the silent clock-keeping device headless (or when no
    // audio device can be opened).
    if (headless || !engine::Audio::SetBackend(std::make_unique<platform::SdlAudio>()))
        engine::Audio::SetBackend(std::make_unique<platform::NullAudio>());
    // Links, vibration and the screen's insets: the desktop's through SDL, or recorded headless.
    if (headless) engine::Device::SetBackend(std::make_unique<platform::HeadlessDevice>());
    else engine::Device::SetBackend(std::make_unique<platform::SdlDevice>());

    content::RegisterAll();
    if (startScene.empty()) startScene = content::StartScene();
    if (!engine::SceneManager::IsRegistered(startScene)) return Refuse("there is no scene named \"" + startScene + "\"");
    // The game's data is read before anything is shown: damage it can play around is warned
    // about, damage it cannot ends the run here rather than on a screen that never moves.
    if (startScene == content::StartScene()) {
        const std::vector<std::string> fatal = content::CheckGameData();
        if (!fatal.empty()) {
            for (const std::string& problem : fatal) engine::Debug::LogError("the game data cannot be played: " + problem);
            engine::Prefs::Close();
            return platform::ExitStatus::GameDataUnplayable;
        }
    }
    BrowserPage::Install();
    engine::SceneManager::LoadScene(startScene);

    platform::RunOptions run;
    run.headless = headless;
    run.realtime = realtime;
    run.frames = frames;
    run.screenshotPath = screenshot;
    run.screenshotFrame = atFrame;
    run.windowWidth = windowWidth;
    run.windowHeight = windowHeight;
    run.frameStats = frameStats;
    std::function<void()> onFrame;
    if (autoplay) {
        AutoPlayer::Options bot;
        bot.style = botStyle == "reactive" ? AutoPlayer::Style::Reactive : AutoPlayer::Style::Careful;
        bot.risk = botRisk;
        bot.reaction = botReaction;
        bot.stages = stages;
        bot.shop = botShop;
        bot.seed = seed >= 0 ? static_cast<uint64_t>(seed) : 1;
        AutoPlayer::Start(bot);
        onFrame = [] { AutoPlayer::Tick(); };
    }
#ifdef __EMSCRIPTEN__
    onFrame = [bot = std::move(onFrame)] {
        if (bot) bot();
        BrowserPage::FrameDone();
    };
#endif
    auto end = [] {
        // Before main returns: a thread still reading or fetching would outlive the statics it uses.
        engine::StopEngineThreads();
        engine::Device::SetBackend(nullptr); // closes the haptic device before static teardown
        engine::Prefs::Close(); // an orderly quit flushes
    };
    // In a browser page Run does not return; the run's end comes through here instead.
    run.onEnd = [end](int) { end(); };
    const int rc = platform::Run(run, onFrame);
    end();
    return rc;
}
