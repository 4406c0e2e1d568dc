// Headless screenshots of the moments a player must be able to read: the title, a pulled object
// with its answer, a catch, the reward screen and the retry screen. Each picture must show its
// moment, not a flat or blank frame.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include "support/Binary.h"
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

struct Moment {
    const char* name;
    const char* args; // scene and frames
    int frame;
    // A colour the moment cannot be shown without, and at least how much of the frame it covers
    // (sampled on a 24-pixel grid).
    std::function<bool(Rgb)> mark;
    int minSamples;
};

void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

class MomentTest : public ::testing::TestWithParam<Moment> {};

TEST_P(MomentTest, TheScreenshotShowsIt) {
    const Moment& m = GetParam();
    const fs::path dir = cstest::TempDir("moment");
    ASSERT_FALSE(dir.empty());
    const fs::path png = dir / "shot.png";
    const std::string cmd = std::string(CS_BINARY) + " --headless " + m.args + " --frames " + std::to_string(m.frame) +
                            " --at-frame " + std::to_string(m.frame) + " --screenshot " + png.string() +
                            " --time-url '' --data-dir " + (dir / "data").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    SDL_Surface* raw = IMG_Load(png.string().c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(img, nullptr);
    std::set<uint32_t> colours;
    int marked = 0;
    const auto* px = static_cast<const uint8_t*>(img->pixels);
    for (int y = 0; y < img->h; y += 24)
        for (int x = 0; x < img->w; x += 24) {
            const uint8_t* p = px + y * img->pitch + x * 4;
            colours.insert((uint32_t(p[0] >> 3) << 10) | (uint32_t(p[1] >> 3) << 5) | uint32_t(p[2] >> 3));
            if (m.mark({p[0], p[1], p[2]})) ++marked;
        }
    EXPECT_EQ(img->w, 1080);
    EXPECT_EQ(img->h, 1920);
    SDL_FreeSurface(img);
    EXPECT_GT(colours.size(), 20u) << "a flat frame";
    EXPECT_GE(marked, m.minSamples) << "the moment's colour is missing";
    fs::remove_all(dir);
}

bool Red(Rgb c) { return c.r > 200 && c.g < 90 && c.b < 90; }
bool Green(Rgb c) { return c.g > 150 && c.r < 90 && c.b < 120; }
bool Gold(Rgb c) { return c.r > 220 && c.g > 160 && c.g < 230 && c.b < 90; }
bool Paper(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 215; }
bool SettingsBlue(Rgb c) { return c.b > 180 && c.r < 90 && c.g > 90 && c.g < 150; }

INSTANTIATE_TEST_SUITE_P(
    Moments, MomentTest,
    ::testing::Values(
        // The title over the classroom: its card and the settings button.
        Moment{"Title", "", 200, [](Rgb c) { return SettingsBlue(c); }, 20},
        // A pulled note fills the middle of the view; its star says it carries the answer.
        Moment{"Pulled", "--scene ClassroomPull", 200, [](Rgb c) { return Paper(c); }, 300},
        Moment{"PulledStar", "--scene ClassroomPull", 200, [](Rgb c) { return Gold(c); }, 3},
        // Caught: the cone turns red and the caution mark pops up.
        Moment{"Caught", "--scene ClassroomCatch", 100, [](Rgb c) { return Red(c); }, 400},
        Moment{"Reward", "--scene Screens", 340, [](Rgb c) { return Green(c); }, 150},
        Moment{"Retry", "--scene Screens", 500, [](Rgb c) { return Red(c); }, 100}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
