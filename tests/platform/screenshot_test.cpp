/*
 * Runs the whole platform loop through platform::Run and checks its exit code, the PNG it saves,
 * the log, or what behaviours recorded along the way. RunnerTest points SDL at its dummy driver
 * and makes a temporary folder; tests that need a real window start an XServer and then switch the
 * environment over before the run. Scene objects are created before Run, which drives their
 * updates and shuts them down at the end. Screenshots are read back with LoadPng and compared by
 * pixel, mostly with loose thresholds because the box is lit and turning.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <set>
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextBackend.h"
#include "platform/Runner.h"
#include "support/EngineTest.h"
#include "support/WindowGrab.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A decoded PNG, RGBA, rows from the top.
struct Image {
    int w = 0, h = 0;
    // Four bytes per pixel with no padding between rows, so the size is w * h * 4.
    std::vector<uint8_t> px;
    // No bounds check: x and y must lie inside the image. At width 270, pixel (20, 20) starts at
    // byte (20 * 270 + 20) * 4 = 21680.
    glm::ivec4 At(int x, int y) const {
        size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
};

// On failure returns false and leaves out as it was, since nothing is written until both the load
// and the conversion have succeeded.
bool LoadPng(const std::string& path, Image& out) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return false;
    // A PNG may decode to another layout, such as RGB or a palette. RGBA32 fixes the byte order as
    // R, G, B, A on any machine, which At relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return false;
    out.w = rgba->w;
    out.h = rgba->h;
    out.px.resize(size_t(out.w) * size_t(out.h) * 4);
    // Rows are copied one at a time because the surface's pitch may be larger than w * 4.
    for (int y = 0; y < out.h; ++y)
        std::memcpy(out.px.data() + size_t(y) * size_t(out.w) * 4,
                    static_cast<uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(out.w) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

class Spinner : public Behaviour {
public:
    // 90 degrees a second, scaled by frame time, so the picture differs from frame to frame.
    void Update() override { GetTransform()->Rotate({0.0f, 90.0f * Time::DeltaTime(), 0.0f}); }
};

class RunnerTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        // No display here or in CI: SDL's window code runs on its dummy driver.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        EngineTest::SetUp();
        // The process id keeps test processes running side by side out of each other's folders.
        dir = fs::path(::testing::TempDir()) / ("cs_platform_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Sky above, a lit red box turning in the middle, and an overlay: a green corner quad and
    // a line of text on a black band.
    void BuildScene() {
        RenderSettings::skyTopColor = {0.1f, 0.2f, 0.9f, 1.0f};
        RenderSettings::skyBottomColor = {0.9f, 0.8f, 0.3f, 1.0f};
        auto* camGo = GameObject::Create("Main Camera");
        camGo->GetTransform()->SetPosition({0, 0, -5});
        camGo->AddComponent<Camera>();
        auto* box = GameObject::Create("Box");
        box->GetTransform()->SetEulerAngles({20, 30, 0});
        MeshRenderer::Add(box, Mesh::Box({1.5f, 1.5f, 1.5f}), Material::Create({0.95f, 0.1f, 0.1f, 1.0f}));
        box->AddComponent<Spinner>();
        // The lambda captures nothing, so it can be called after BuildScene has returned. Its
        // coordinates are pixels from the top left of a 270 x 480 frame, the same as Image::At
        // uses.
        RenderSystem::AddOverlay([](DrawList& l) {
            const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            const glm::vec2 corner[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
            // A null texture gives a quad of plain colour, which is why the test can expect exact
            // green at (20, 20).
            l.AddQuad(nullptr, corner, uv, {0, 1, 0, 1});
            const glm::vec2 band[4] = {{0, 400}, {270, 400}, {270, 470}, {0, 470}};
            l.AddQuad(nullptr, band, uv, {0, 0, 0, 1});
            TexturePtr text = TextBackend::Get()->Rasterize("Cheat!", FontStyle{"default", 40, true});
            // Without rasterized text the black band is still drawn, and the test's count of white
            // pixels then fails.
            if (!text) return;
            float w = float(text->Width()), h = float(text->Height());
            const glm::vec2 at[4] = {{10, 410}, {10 + w, 410}, {10 + w, 410 + h}, {10, 410 + h}};
            l.AddQuad(text, at, uv, {1, 1, 1, 1});
        });
    }

    fs::path dir;
};

TEST_F(RunnerTest, HeadlessScreenshotShowsSkyBoxOverlayAndText) {
    BuildScene();
    platform::RunOptions o;
    o.headless = true;
    o.frames = 6;
    // Frame 4 of 6: with a frame count given, the run carries on past the capture, as the
    // FrameCount check shows.
    o.screenshotFrame = 4;
    o.screenshotPath = (dir / "shot.png").string();
    o.width = 270;
    o.height = 480;
    ASSERT_EQ(platform::Run(o), 0);
    EXPECT_EQ(Time::FrameCount(), 6);

    Image img;
    ASSERT_TRUE(LoadPng(o.screenshotPath, img)) << IMG_GetError();
    ASSERT_EQ(img.w, 270);
    ASSERT_EQ(img.h, 480);
    std::set<uint32_t> colours;
    for (int y = 0; y < img.h; y += 3)
        for (int x = 0; x < img.w; x += 3) {
            glm::ivec4 c = img.At(x, y);
            // Packs red, green and blue into one 24-bit key; alpha is left out, so it cannot add
            // to the count of colours.
            colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b));
        }
    EXPECT_GE(colours.size(), 20u) << "a gradient sky, a shaded box and an overlay are far from one flat colour";

    glm::ivec4 centre = img.At(135, 240);
    // Compares channels instead of exact values, because the shade of the red face depends on the
    // light and on how far the box has turned.
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, centre.r / 2);
    EXPECT_LT(centre.b, centre.r / 2);

    // Both samples avoid the overlay: row 50 is below the corner quad, which ends at 40, and row
    // 395 is just above the band, which starts at 400.
    glm::ivec4 top = img.At(135, 50), bottom = img.At(135, 395);
    EXPECT_GT(top.b, top.r) << "sky top is blue";
    EXPECT_GT(bottom.r, bottom.b) << "sky bottom is warm";
    EXPECT_EQ(img.At(20, 20), glm::ivec4(0, 255, 0, 255));

    int white = 0, black = 0;
    for (int y = 400; y < 470; ++y)
        for (int x = 0; x < 270; ++x) {
            glm::ivec4 c = img.At(x, y);
            // Grey pixels on the smoothed edges of the letters fall between the two limits and
            // count as neither.
            if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
            if (c.r < 30 && c.g < 30 && c.b < 30) ++black;
        }
    EXPECT_GT(white, 100) << "the text shows on the band";
    EXPECT_GT(black, white) << "and does not fill it";
}

// A private X server for the window tests: Mesa draws GLES into it on the CPU.
class XServer {
public:
    XServer() {
        const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
        // There is no break, so the later path wins when both exist.
        for (const char* c : candidates)
            if (::access(c, X_OK) == 0) _binary = c;
        if (_binary.empty()) return;
        // Gives a display number from 90 to 589, so that test processes running at once rarely
        // pick the same one.
        _number = 90 + int(::getpid() % 500);
        _pid = ::fork();
        // The child becomes Xvfb. If exec fails it must leave through _exit, which skips the exit
        // handlers and buffered output copied from the test process.
        if (_pid == 0) {
            std::string display = ":" + std::to_string(_number);
            ::execl(_binary.c_str(), _binary.c_str(), display.c_str(), "-screen", "0", "600x1067x24", "-nolisten", "tcp",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(_number);
        // The server is ready for clients once its socket file appears. Waits at most 200 * 20 ms,
        // about 4 seconds, and Up reports the outcome.
        for (int i = 0; i < 200 && !fs::exists(socket); ++i) ::usleep(20000);
        _up = fs::exists(socket);
    }
    ~XServer() {
        // The guard matters: _pid is -1 when nothing was started or fork failed, and kill(-1)
        // would signal every process the user may signal. Waiting afterwards reaps the child.
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    bool Up() const { return _up; }
    bool Installed() const { return !_binary.empty(); }
    std::string Display() const { return ":" + std::to_string(_number); }

private:
    std::string _binary;
    int _number = 0;
    pid_t _pid = -1;
    bool _up = false;
};

TEST_F(RunnerTest, AWindowWithoutOpenGLSaysWhatIsMissing) {
    // SDL's dummy video driver has no GL at all, like a machine without a driver.
    BuildScene();
    // headless is left unset, so Run tries to open a real window and meets the dummy driver chosen
    // in SetUp.
    platform::RunOptions o;
    o.frames = 3;
    EXPECT_EQ(platform::Run(o), 1);
    // Through the engine's log, as an error, so no switch can mute it.
    const auto said = std::find_if(logs.begin(), logs.end(), [](const std::string& l) {
        // rfind from position 0 can match only at the start, so this is a prefix test.
        return l.rfind("error: sdl platform: ", 0) == 0 && l.find("OpenGL") != std::string::npos;
    });
    EXPECT_NE(said, logs.end()) << ::testing::PrintToString(logs);
}

TEST_F(RunnerTest, AWindowOnARealDisplayDrawsWithGlesAndTakesAFullSizeScreenshot) {
    // Declared first so that the server outlives the run and is stopped on every way out of the
    // test, a failed ASSERT included.
    XServer x;
    if (!x.Installed()) GTEST_SKIP() << "no Xvfb (scripts/bootstrap installs it)";
    ASSERT_TRUE(x.Up()) << "Xvfb did not start on " << x.Display();
    setenv("DISPLAY", x.Display().c_str(), 1);
    // SetUp has forced the dummy driver; with that removed, SDL picks a driver itself and finds
    // the display set above.
    unsetenv("SDL_VIDEODRIVER");
    BuildScene();
    platform::RunOptions o;
    o.frames = 3;
    o.screenshotPath = (dir / "window.png").string(); // the last frame
    o.width = 270;
    o.height = 480;
    o.windowWidth = 300; // wider than the frame: letterboxed
    o.windowHeight = 480;
    ASSERT_EQ(platform::Run(o), 0);
    unsetenv("DISPLAY");
    EXPECT_EQ(Application::Platform(), "sdl");
    Image img;
    ASSERT_TRUE(LoadPng(o.screenshotPath, img)) << IMG_GetError();
    EXPECT_EQ(img.w, 270) << "captured at the game's size, not the window's";
    EXPECT_EQ(img.h, 480);
    EXPECT_GT(img.At(135, 240).r, 120);
}

// Frames presented by copying only their changed parts must leave the window showing the
// whole frame: a part copied from the wrong place, or left out, shows as a stale spinner.
TEST_F(RunnerTest, AWindowShowsEveryFrameWhole) {
    XServer x;
    if (!x.Installed()) GTEST_SKIP() << "no Xvfb (scripts/bootstrap installs it)";
    ASSERT_TRUE(x.Up()) << "Xvfb did not start on " << x.Display();
    setenv("DISPLAY", x.Display().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_VIDEO_X11_FORCE_EGL");
    BuildScene();
    platform::RunOptions o;
    o.frames = 12;
    // Two more frames follow the captured one, so the run is still going when the window is
    // grabbed.
    o.screenshotFrame = 10;
    o.screenshotPath = (dir / "frame10.png").string();
    o.width = o.windowWidth = 270;
    o.height = o.windowHeight = 480;
    Image shown;
    int calls = 0;
    bool grabbed = false;
    std::string log;
    // The sink writes to a local string by reference, so it must be taken out again before this
    // test returns.
    Debug::Sink before = Debug::SetSink([&](LogLevel, const std::string& line) { log += line + "\n"; });
    // The eleventh call comes before frame 11 is drawn, when the window shows frame 10, the same
    // frame the PNG holds.
    const int rc = platform::Run(o, [&] {
        // Called before each frame: the window now shows the frame before.
        if (++calls == 11) grabbed = cstest::GrabWindow(SDL_GL_GetCurrentWindow(), shown.w, shown.h, shown.px);
    });
    // Restored ahead of the first ASSERT after the run, which could return early and leave the
    // sink pointing at a dead string.
    Debug::SetSink(before);
    ASSERT_EQ(rc, 0) << log;
    unsetenv("DISPLAY");
    // Proves that partial copying took place. If whole frames had been presented instead, the
    // pixel comparison would pass without testing it.
    EXPECT_NE(log.find("changed parts copied to the window"), std::string::npos) << log;
    ASSERT_TRUE(grabbed);
    Image frame;
    ASSERT_TRUE(LoadPng(o.screenshotPath, frame)) << IMG_GetError();
    // Sizes must agree before the loop, since it walks the PNG's size and indexes both images with
    // it.
    ASSERT_EQ(shown.w, frame.w);
    ASSERT_EQ(shown.h, frame.h);
    int wrong = 0;
    for (int y = 0; y < frame.h; ++y)
        for (int xx = 0; xx < frame.w; ++xx) {
            glm::ivec4 a = shown.At(xx, y), b = frame.At(xx, y);
            // Allows a difference of 2 in each colour channel for rounding: 100 against 102
            // passes, 100 against 103 counts as wrong. Alpha is not compared.
            if (glm::any(glm::greaterThan(glm::abs(glm::ivec3(a) - glm::ivec3(b)), glm::ivec3(2)))) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "pixels the window shows differently from frame 10";
}

TEST_F(RunnerTest, ScreenshotFailuresEndTheRunWithAnError) {
    struct Case {
        const char* what;
        std::string path;
        // The second case asks for frame 5 of a run that stops after 2.
        int frames, at;
    };
    const Case cases[] = {
        {"folder does not exist", (dir / "missing" / "x.png").string(), 2, 1},
        {"frame never reached", (dir / "late.png").string(), 2, 5},
    };
    for (const auto& c : cases) {
        // Engine state is static, so what one case leaves behind would otherwise carry over into
        // the next.
        cstest::ResetAllStatics();
        platform::RunOptions o;
        o.headless = true;
        o.frames = c.frames;
        o.screenshotFrame = c.at;
        o.screenshotPath = c.path;
        o.width = 32;
        o.height = 32;
        EXPECT_NE(platform::Run(o), 0) << c.what;
        EXPECT_FALSE(fs::exists(c.path)) << c.what;
    }
}

// Records each touch it sees in each update, so a held finger adds an entry even on frames without
// an event. The log pointer must be set before the first update and outlive the run.
struct TouchLog : Behaviour {
    struct Entry {
        int64_t frame;
        TouchPhase phase;
        glm::vec2 pos;
        int finger;
    };
    std::vector<Entry>* log = nullptr;
    void Update() override {
        for (const auto& t : Input::Touches()) log->push_back({Time::FrameCount(), t.phase, t.position, t.fingerId});
    }
};

TEST_F(RunnerTest, AScreenshotRunWithNoFrameCountEndsWithTheCapturedFrame) {
    BuildScene();
    platform::RunOptions o;
    o.headless = true;
    o.screenshotPath = (dir / "third.png").string();
    o.screenshotFrame = 3;
    int frames = 0;
    // Left running, it would go on for ever; the guard stops a broken run instead of hanging.
    ASSERT_EQ(platform::Run(o, [&] {
                  if (++frames > 30) Application::Quit();
              }),
              0);
    // One callback per frame: the run ended by itself after frame 3, well before the guard at 30.
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(fs::exists(o.screenshotPath));
}

TEST_F(RunnerTest, HeadlessDeliversScriptedTouchesOnTheirFrames) {
    std::vector<TouchLog::Entry> log;
    GameObject::Create("Log")->AddComponent<TouchLog>()->log = &log;
    platform::RunOptions o;
    o.headless = true;
    o.frames = 6;
    o.width = 100;
    o.height = 200;
    using P = platform::ScriptTouch::Phase;
    // Each entry gives the frame, finger, phase and position. Frame 4 has none, so the finger
    // should read as Stationary there.
    o.touches = {{2, 3, P::Down, {10, 20}}, {3, 3, P::Move, {30, 40}}, {5, 3, P::Up, {50, 60}}};
    int onFrameCalls = 0;
    int64_t framesSeenBefore = -1;
    ASSERT_EQ(platform::Run(o, [&] {
                  ++onFrameCalls;
                  framesSeenBefore = Time::FrameCount();
              }),
              0);
    EXPECT_EQ(onFrameCalls, 6);
    EXPECT_EQ(framesSeenBefore, 5) << "onFrame runs before the frame it belongs to";
    // Headless time advances by a fixed 1/60 second a frame, whatever the real speed: 6 frames
    // make 0.1 s.
    EXPECT_NEAR(Time::UnscaledTime(), 6.0 / 60.0, 1e-6);
    // One entry for each of frames 2 to 5; by frame 6 the lifted finger is gone.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].frame, 2);
    EXPECT_EQ(log[0].phase, TouchPhase::Began);
    // Scripted positions arrive as written, with no flip of y as for SDL's mouse events.
    EXPECT_EQ(log[0].pos, glm::vec2(10, 20));
    EXPECT_EQ(log[0].finger, 3);
    EXPECT_EQ(log[1].phase, TouchPhase::Moved);
    EXPECT_EQ(log[1].pos, glm::vec2(30, 40));
    EXPECT_EQ(log[2].frame, 4);
    EXPECT_EQ(log[2].phase, TouchPhase::Stationary);
    EXPECT_EQ(log[3].frame, 5);
    EXPECT_EQ(log[3].phase, TouchPhase::Ended);
}

struct QuitAtFrame : Behaviour {
    int64_t at = 0;
    bool* sawQuit = nullptr;
    void Update() override {
        if (Time::FrameCount() == at) Application::Quit();
    }
    // Writes through sawQuit unchecked, so it must be set before the run. The flag lives in the
    // test because the object itself is destroyed at shutdown.
    void OnApplicationQuit() override { *sawQuit = true; }
};

TEST_F(RunnerTest, QuitEndsAnUnlimitedRunWithAnOrderlyShutdown) {
    bool sawQuit = false;
    auto* q = GameObject::Create("Quitter")->AddComponent<QuitAtFrame>();
    q->at = 4;
    q->sawQuit = &sawQuit;
    platform::RunOptions o;
    o.headless = true;
    // A negative count means no limit, so the run ends through Application::Quit.
    o.frames = -1;
    o.width = 16;
    o.height = 16;
    EXPECT_EQ(platform::Run(o), 0);
    // The frame that calls Quit is the last one to run.
    EXPECT_EQ(Time::FrameCount(), 4);
    EXPECT_TRUE(sawQuit);
    EXPECT_EQ(GameObject::Find("Quitter"), nullptr) << "shut down at the end";
    EXPECT_EQ(RenderSystem::Backend(), nullptr) << "the platform's backend is uninstalled";
}

} // namespace
