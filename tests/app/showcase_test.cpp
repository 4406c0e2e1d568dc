// The binary end to end: a headless run of the showcase writes a screenshot that shows it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include "support/Binary.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

using cstest::TempDir;

int RunBinary(const std::string& args) {
    std::string cmd = std::string(CS_BINARY) + " " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

TEST(Showcase, HeadlessScreenshotShowsTheScene) {
    fs::path dir = TempDir("shot");
    ASSERT_FALSE(dir.empty());
    fs::path png = dir / "frame.png";
    ASSERT_EQ(RunBinary("--headless --scene Debug --frames 30 --data-dir " + (dir / "data").string() + " --screenshot " + png.string()), 0);
    ASSERT_TRUE(fs::exists(png));

    SDL_Surface* raw = IMG_Load(png.string().c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 1080);
    EXPECT_EQ(img->h, 1920);

    // Sample a grid; the scene has sky, floor, box faces, button and text: many colours.
    std::set<uint32_t> colours;
    auto* px = static_cast<const uint8_t*>(img->pixels);
    bool orange = false, blueButton = false;
    for (int y = 0; y < img->h; y += 24)
        for (int x = 0; x < img->w; x += 24) {
            const uint8_t* p = px + y * img->pitch + x * 4;
            colours.insert((uint32_t(p[0] >> 3) << 10) | (uint32_t(p[1] >> 3) << 5) | uint32_t(p[2] >> 3));
            if (p[0] > 180 && p[1] > 70 && p[1] < 140 && p[2] < 80) orange = true;      // lit box face
            if (p[2] > 170 && p[0] < 90 && p[1] > 110 && p[1] < 170) blueButton = true; // the button
        }
    SDL_FreeSurface(img);
    EXPECT_GT(colours.size(), 20u) << "a flat or nearly flat image";
    EXPECT_TRUE(orange) << "the box is not visible";
    EXPECT_TRUE(blueButton) << "the button is not visible";
    fs::remove_all(dir);
}

TEST(Showcase, DumpStorePrintsJsonLinesAndExits) {
    fs::path dir = TempDir("dump");
    ASSERT_FALSE(dir.empty());
    // A fresh store has nothing to print but must open and exit cleanly.
    std::string out = (dir / "out.txt").string();
    std::string cmd = std::string(CS_BINARY) + " --dump-store --data-dir " + (dir / "data").string() + " >" + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(fs::exists(dir / "data" / "save.db"));
    fs::remove_all(dir);
}

} // namespace

// A machine whose GL driver cannot be loaded: the run ends with one message naming what is
// missing, and the screenshot's failure code, not a crash.
TEST(Showcase, WithoutAGlDriverTheScreenshotFailsWithAMessageNamingThePackages) {
    fs::path dir = TempDir("nogl");
    ASSERT_FALSE(dir.empty());
    // Runs a headless capture, with `env` before the binary; returns its output and exit code.
    auto run = [&](const std::string& env, const fs::path& png, int& code) {
        std::string cmd = env + " " + CS_BINARY + " --headless --scene Debug --frames 3 --time-url '' --data-dir " +
                          (dir / "data").string() + " --screenshot " + png.string() + " 2>&1";
        std::string text;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return text;
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) text.append(buf, n);
        code = cstest::ExitCode(pclose(p));
        return text;
    };
    int withDriver = -1, without = -1;
    run("env -u DISPLAY", dir / "x.png", withDriver);
    EXPECT_EQ(withDriver, 0) << "with the driver, the same run succeeds";
    // The driver folder pointed nowhere.
    std::string text = run("env -u DISPLAY LIBGL_DRIVERS_PATH=" + (dir / "no-drivers").string(), dir / "y.png", without);
    EXPECT_EQ(without, 3) << text;
    EXPECT_NE(text.find("libgl1-mesa-dri"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(dir / "y.png"));
    std::error_code ec;
    fs::remove_all(dir, ec);
}
