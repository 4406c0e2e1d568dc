// Coins spent end to end: the bot buys through the shop's buttons, and what it bought, the look
// it put in use and its coins are in the store even when the game is killed straight after; a
// look in use is what the next stage's desk shows.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "engine/prefs/Prefs.h"
#include "support/Binary.h"
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using cstest::Lines;
using cstest::RunCribsheet;

std::map<std::string, nlohmann::json> Store(const fs::path& dataDir) {
    int rc = 0;
    std::map<std::string, nlohmann::json> store;
    for (const auto& l : Lines(RunCribsheet("--dump-store --data-dir " + dataDir.string(), rc))) {
        auto j = nlohmann::json::parse(l);
        store[j["key"]] = j["value"];
    }
    EXPECT_EQ(cstest::ExitCode(rc), 0);
    return store;
}

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> parts;
    std::string piece;
    for (char c : s) {
        if (c == ',') {
            parts.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!s.empty()) parts.push_back(piece);
    return parts;
}

// Runs the shopping bot and kills it (SIGKILL) the moment it reports its first purchase in use;
// returns that line.
std::string ShopThenKill(const fs::path& dataDir) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        FILE* devnull = std::fopen("/dev/null", "w");
        if (devnull) dup2(fileno(devnull), STDERR_FILENO);
        const std::string dir = dataDir.string();
        execl(CS_BINARY, CS_BINARY, "--headless", "--autoplay", "--bot-shop", "--seed", "3", "--stages", "20", "--time-url", "",
              "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string buffer, found;
    char chunk[4096];
    for (ssize_t n; found.empty() && (n = read(out[0], chunk, sizeof chunk)) > 0;) {
        buffer.append(chunk, static_cast<size_t>(n));
        for (size_t nl; found.empty() && (nl = buffer.find('\n')) != std::string::npos; buffer.erase(0, nl + 1))
            if (buffer.rfind("purchase:", 0) == 0) found = buffer.substr(0, nl);
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended before it was killed";
    return found;
}

TEST(ShopEndToEnd, APurchaseAndTheLookInUseSurviveAKillAndARestart) {
    const fs::path dir = cstest::TempDir("shop-kill");
    ASSERT_FALSE(dir.empty());
    const std::string line = ShopThenKill(dir / "data");
    std::smatch m;
    const std::regex purchase(R"(purchase: tab (\d+), item (\d+), (\d+) coins, coins left (\d+), in use)");
    ASSERT_TRUE(std::regex_match(line, m, purchase)) << "no purchase reported: '" << line << "'";
    const std::string tab = m[1], item = m[2];
    const double left = std::stod(m[4]);

    auto check = [&](const char* when) -> double {
        SCOPED_TRACE(when);
        auto store = Store(dir / "data");
        const auto types = Split(store["User+ShopUnlockData_Type_key"].get<std::string>());
        const auto ids = Split(store["User+ShopUnlockData_Id_key"].get<std::string>());
        EXPECT_EQ(types, std::vector<std::string>{tab});
        EXPECT_EQ(ids, std::vector<std::string>{item});
        const auto use = Split(store["User+ShopUnlockData_Use_key"].get<std::string>());
        const size_t t = static_cast<size_t>(std::stoi(tab));
        EXPECT_EQ(use.size() > t ? use[t] : std::string("none"), item) << "the look in use was not kept";
        return store["User+Data_Coin"].get<double>();
    };
    EXPECT_EQ(check("after the kill"), left);

    // A plain restart reads the records and saves them again at the next won stage: nothing of
    // the purchase is lost, and the coins only grow by the stage's pay.
    int rc = 0;
    const auto out = Lines(RunCribsheet("--headless --autoplay --stages 1 --seed 3 --time-url '' --data-dir " +
                                            (dir / "data").string(), rc));
    ASSERT_EQ(cstest::ExitCode(rc), 0);
    ASSERT_FALSE(out.empty());
    const auto summary = nlohmann::json::parse(out.back());
    ASSERT_EQ(summary["wins"], 1);
    EXPECT_GT(check("after a restart"), left);
    fs::remove_all(dir);
}

TEST(ShopEndToEnd, TheBotListsWhatItBoughtAndPaid) {
    const fs::path dir = cstest::TempDir("shop-bot");
    ASSERT_FALSE(dir.empty());
    int rc = 0;
    const auto out = Lines(RunCribsheet("--headless --autoplay --bot-shop --stages 3 --seed 3 --time-url '' --data-dir " +
                                            (dir / "data").string(), rc));
    ASSERT_EQ(cstest::ExitCode(rc), 0);
    ASSERT_FALSE(out.empty());
    const auto summary = nlohmann::json::parse(out.back());
    ASSERT_TRUE(summary.contains("purchases"));
    const auto& bought = summary["purchases"];
    ASSERT_GE(bought.size(), 1u);
    // Each is the cheapest look not owned when it was bought; the first of a new player is the
    // cheapest row beyond every tab's first item.
    EXPECT_EQ(bought[0]["tab"], 2);
    EXPECT_EQ(bought[0]["item"], 1);
    EXPECT_EQ(bought[0]["price"], 90);
    auto store = Store(dir / "data");
    EXPECT_EQ(store["User+Data_Coin"].get<double>(), summary["coins"].get<double>());
    const auto types = Split(store["User+ShopUnlockData_Type_key"].get<std::string>());
    EXPECT_EQ(types.size(), bought.size());
    fs::remove_all(dir);
}

// ---- the look in use on the desk

struct Shot {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
};

Shot Screenshot(const fs::path& dataDir, const fs::path& png) {
    const std::string cmd = std::string(CS_BINARY) + " --headless --autoplay --seed 3 --at-frame 300 --screenshot " +
                            png.string() + " --time-url '' --data-dir " + dataDir.string() + " >/dev/null 2>&1";
    Shot shot;
    if (std::system(cmd.c_str()) != 0) return shot;
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    if (!raw) return shot;
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!img) return shot;
    shot.w = img->w;
    shot.h = img->h;
    const auto* px = static_cast<const uint8_t*>(img->pixels);
    for (int y = 0; y < img->h; ++y) shot.rgba.insert(shot.rgba.end(), px + y * img->pitch, px + y * img->pitch + img->w * 4);
    SDL_FreeSurface(img);
    return shot;
}

TEST(ShopEndToEnd, ThePencilInUseIsTheOneOnTheNextStagesDesk) {
    const fs::path dir = cstest::TempDir("shop-look");
    ASSERT_FALSE(dir.empty());
    // One player as he starts (the lemon pencil); one who owns the sky-blue pencil and uses it.
    // The pencil lies beside the paper on every desk, whatever the layout puts there.
    const fs::path plain = dir / "plain", dressed = dir / "dressed";
    fs::create_directories(plain);
    fs::create_directories(dressed);
    ASSERT_TRUE(engine::Prefs::Open((dressed / "save.db").string()).Ok());
    engine::Prefs::SetString("User+ShopUnlockData_Type_key", "3");
    engine::Prefs::SetString("User+ShopUnlockData_Id_key", "3");
    engine::Prefs::SetString("User+ShopUnlockData_Use_key", "0,0,0,3,0");
    ASSERT_TRUE(engine::Prefs::Save());
    engine::Prefs::Close();

    const Shot a = Screenshot(plain, dir / "plain.png"), b = Screenshot(dressed, dir / "dressed.png");
    ASSERT_EQ(a.w, 1080);
    ASSERT_EQ(b.w, 1080);
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    // Where the two differ, the plain desk shows the yellow pencil and the dressed one blue.
    long yellowThen = 0, blueNow = 0, differing = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        const int ar = a.rgba[i], ag = a.rgba[i + 1], ab = a.rgba[i + 2];
        const int br = b.rgba[i], bg = b.rgba[i + 1], bb = b.rgba[i + 2];
        if (std::abs(ar - br) + std::abs(ag - bg) + std::abs(ab - bb) < 60) continue;
        ++differing;
        if (ar > ab + 60 && ag > ab + 60) ++yellowThen;
        if (bb > br + 60) ++blueNow;
    }
    EXPECT_GT(differing, 500) << "the desk looks the same with and without the look in use";
    EXPECT_GT(yellowThen, differing / 3);
    EXPECT_GT(blueNow, differing / 3);
    fs::remove_all(dir);
}

} // namespace
