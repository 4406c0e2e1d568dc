// What stands still is drawn once: which meshes the cache takes, which parts of the kept frame
// are drawn again, and a composed frame held against a full redraw of the same frame.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "content/Scenes.h"
#include "engine/EngineSystems.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "framework/config/Settings.h"
#include "platform/gles/Damage.h"
#include "platform/gles/GlesRenderBackend.h"
#include "platform/gles/StaticSplit.h"
#include "platform/headless/NullAudio.h"
#include "support/EngineTest.h"
#include "support/GpuFrame.h"
#include "support/TempDir.h"

using namespace engine;
using platform::Damage;
using platform::StaticSplit;

namespace {

// ---------------------------------------------------------------- which meshes the cache takes

std::vector<StaticSplit::Item> Items(std::initializer_list<std::pair<int, uint64_t>> list) {
    std::vector<StaticSplit::Item> out;
    for (auto [k, h] : list) out.push_back({k, h});
    return out;
}

// Runs `frames` frames of the same items and scene; returns the last decision.
StaticSplit::Decision Frames(StaticSplit& s, int frames, uint64_t scene, const std::vector<StaticSplit::Item>& items) {
    StaticSplit::Decision d;
    for (int i = 0; i < frames; ++i) d = s.Update(scene, items);
    return d;
}

TEST(StaticSplitTest, ACameraStartsCachedAndAfterMovingWaitsUntilItHasStoodStill) {
    StaticSplit s;
    auto items = Items({{1, 10}, {2, 20}});
    auto d = s.Update(7, items);
    EXPECT_TRUE(d.useCache) << "a camera's first frame takes its meshes as still";
    EXPECT_TRUE(d.rebuild);
    EXPECT_EQ(d.cached, (std::vector<bool>{true, true}));
    d = s.Update(7, items);
    EXPECT_TRUE(d.useCache);
    EXPECT_FALSE(d.rebuild) << "nothing changed: the cache stands";
    d = Frames(s, StaticSplit::kStillFrames, 8, items);
    EXPECT_FALSE(d.useCache) << "the camera moved: not before it has stood still long enough";
    EXPECT_EQ(d.cached, (std::vector<bool>{true, true})) << "the still set stands";
    d = s.Update(8, items);
    EXPECT_TRUE(d.useCache);
    EXPECT_TRUE(d.rebuild);
}

TEST(StaticSplitTest, AMeshThatMovesAtOnceLeavesAndWaitsTwiceAsLong) {
    StaticSplit s;
    s.Update(7, Items({{1, 10}, {2, 20}}));
    auto d = s.Update(7, Items({{1, 10}, {2, 21}}));
    EXPECT_TRUE(d.rebuild) << "drawn again without it";
    EXPECT_EQ(d.cached, (std::vector<bool>{true, false}));
    d = Frames(s, 2 * StaticSplit::kStillFrames - 1, 7, Items({{1, 10}, {2, 21}}));
    EXPECT_FALSE(d.cached[1]) << "not back after the first wait";
    d = s.Update(7, Items({{1, 10}, {2, 21}}));
    EXPECT_TRUE(d.cached[1]) << "back after twice the first wait";
}

TEST(StaticSplitTest, AMovingMeshStaysOutAndTheRestIsCached) {
    StaticSplit s;
    StaticSplit::Decision d;
    for (int i = 0; i < 3 * StaticSplit::kStillFrames; ++i) d = s.Update(7, Items({{1, 10}, {2, uint64_t(100 + i)}}));
    EXPECT_TRUE(d.useCache);
    EXPECT_EQ(d.cached, (std::vector<bool>{true, false}));
}

TEST(StaticSplitTest, ChangesThatMakeTheCacheWrong) {
    struct Case {
        const char* what;
        uint64_t scene;
        std::vector<StaticSplit::Item> items;
        bool useCache, rebuild;
        std::vector<bool> cached;
    };
    const Case cases[] = {
        {"the camera moves: no cached picture, but the still set stands", 8, Items({{1, 10}, {2, 20}}), false, false,
         {true, true}},
        {"a cached mesh moves: drawn again without it", 7, Items({{1, 10}, {2, 21}}), true, true, {true, false}},
        {"a cached mesh goes away: drawn again", 7, Items({{1, 10}}), true, true, {true}},
        {"a new mesh: drawn over the cache until it has stood still", 7, Items({{1, 10}, {2, 20}, {3, 30}}), true, false,
         {true, true, false}},
    };
    for (const auto& c : cases) {
        StaticSplit s;
        Frames(s, StaticSplit::kStillFrames + 2, 7, Items({{1, 10}, {2, 20}}));
        auto d = s.Update(c.scene, c.items);
        EXPECT_EQ(d.useCache, c.useCache) << c.what;
        EXPECT_EQ(d.rebuild, c.rebuild) << c.what;
        EXPECT_EQ(d.cached, c.cached) << c.what;
    }
}

TEST(StaticSplitTest, AMeshThatMovesAgainWaitsLongerBeforeItRejoins) {
    StaticSplit s;
    auto at = [](uint64_t h) { return Items({{1, 10}, {2, h}}); };
    Frames(s, StaticSplit::kStillFrames + 2, 7, at(20));
    ASSERT_TRUE(s.Update(7, at(20)).cached[1]);
    EXPECT_TRUE(s.Update(7, at(21)).rebuild) << "it moves: the cache is drawn again without it";
    int waited = 0;
    StaticSplit::Decision d;
    while (waited < 100) {
        d = s.Update(7, at(21));
        ++waited;
        if (d.cached[1]) break;
    }
    EXPECT_TRUE(d.rebuild) << "it joins with a new drawing of the cache";
    EXPECT_EQ(waited, 2 * StaticSplit::kStillFrames) << "twice the first wait";
}

// The hashes stand for a mesh's place and look and for an overlay's vertices: a change the hash
// misses is a frame drawn stale. Every byte, in whole words and in the tail, must count.
TEST(HashTest, EveryByteCountsAndTheSameBytesAgree) {
    for (size_t size = 0; size <= 41; ++size) {
        std::vector<unsigned char> bytes(size);
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
        const uint64_t base = platform::HashBytes(bytes.data(), size);
        std::vector<unsigned char> copy = bytes;
        EXPECT_EQ(platform::HashBytes(copy.data(), size), base) << size << " bytes";
        for (size_t at = 0; at < size; ++at)
            for (unsigned char flip : {0x01, 0x80, 0xFF}) {
                copy[at] ^= flip;
                EXPECT_NE(platform::HashBytes(copy.data(), size), base) << "byte " << at << " of " << size;
                copy[at] ^= flip;
            }
    }
    // Zeros added at the end are a different input, in a partial word and in a whole one.
    const unsigned char zeros[16] = {};
    for (size_t size : {1u, 7u, 8u, 9u, 15u})
        EXPECT_NE(platform::HashBytes(zeros, size), platform::HashBytes(zeros, size + 1)) << size << " zero bytes";
    // A chained hash depends on what came before.
    const float value = 0.5f;
    EXPECT_NE(platform::HashValue(value, 1), platform::HashValue(value, 2));
}

// ---------------------------------------------------------------- which parts are drawn again

TEST(DamageTest, RectanglesAreClippedMergedWhenTheyOverlapAndKeptApartWhenFar) {
    struct Case {
        const char* what;
        std::vector<glm::ivec4> in;
        std::vector<glm::ivec4> out;
    };
    const glm::ivec4 bounds{0, 0, 100, 100};
    const Case cases[] = {
        {"nothing", {}, {}},
        {"empty rectangles are dropped", {{5, 5, 0, 10}, {5, 5, 10, -1}}, {}},
        {"clipped to the frame", {{-10, 90, 30, 30}}, {{0, 90, 20, 10}}},
        {"overlapping ones become their union", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        {"far apart ones stay two", {{0, 0, 10, 10}, {80, 80, 10, 10}}, {{0, 0, 10, 10}, {80, 80, 10, 10}}},
        {"touching ones whose union wastes nothing merge", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 20, 10}}},
    };
    for (const auto& c : cases) {
        Damage d;
        for (const auto& r : c.in) d.Add(r);
        EXPECT_EQ(d.Rects(bounds), c.out) << c.what;
    }
}

TEST(DamageTest, NeverMoreThanTheLimitAndEveryPixelStillCovered) {
    Damage d;
    std::vector<glm::ivec4> in;
    for (int i = 0; i < 30; ++i) in.push_back({(i * 37) % 900, (i * 53) % 900, 5, 5});
    for (const auto& r : in) d.Add(r);
    auto out = d.Rects({0, 0, 1000, 1000});
    EXPECT_LE(out.size(), Damage::kMaxRects);
    for (const auto& r : in) {
        bool covered = false;
        for (const auto& o : out) covered = covered || Damage::Intersect(r, o) == r;
        EXPECT_TRUE(covered) << r.x << "," << r.y;
    }
}

// ---------------------------------------------------------------- composed against full

class ComposedFrameTest : public cstest::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) return;
        dir = cstest::TempDir("frame_cache");
        ASSERT_FALSE(dir.empty());
        Application::SetPersistentDataPath(dir.string());
        Application::SetTemporaryCachePath(dir.string());
        Resources::SetRoot(CS_ASSETS_DIR);
        ASSERT_TRUE(Prefs::Open((dir / "save.db").string()).Ok());
        TQUL::Config::Settings::Load(CS_ASSETS_DIR, dir.string());
        TQUL::Config::Settings::Set("time_url", "");
        InstallEngineSystems();
        Audio::SetBackend(std::make_unique<platform::NullAudio>());
        content::RegisterAll();
        std::string error;
        full = platform::GlesRenderBackend::CreateOffscreen(Screen::Width(), Screen::Height(), error);
        ASSERT_TRUE(full) << error;
        full->SetStaticCaching(false);
    }
    void TearDown() override {
        full.reset();
        GpuTest::TearDown();
        Prefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Pixels that differ by more than a rounding step between two frames.
    static int Differing(const Texture& a, const Texture& b) {
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (!cstest::Near(cstest::PixelAt(a, x, y), cstest::PixelAt(b, x, y), 6)) ++n;
        return n;
    }
    // Runs `frames` frames and, every eighth, holds the composed frame against a full redraw
    // of the same list: the most pixels off in one of them.
    int WorstAgainstFullRedraw(int frames) {
        int worst = 0;
        for (int frame = 1; frame <= frames; ++frame) {
            Step();
            if (frame % 8 != 0) continue;
            auto composed = backend->Capture();
            full->Present(RenderSystem::LastDrawList(), Screen::Width(), Screen::Height());
            auto reference = full->Capture();
            if (!composed || !reference) {
                ADD_FAILURE() << "no capture at frame " << frame;
                return Screen::Width() * Screen::Height();
            }
            worst = std::max(worst, Differing(*composed, *reference));
        }
        return worst;
    }
    std::filesystem::path dir;
    std::shared_ptr<platform::GlesRenderBackend> full;
};

TEST_F(ComposedFrameTest, MatchesAFullRedrawWhileTheWatcherTurnsAndAnObjectIsPulled) {
    for (const char* scene : {"ClassroomPull", "ClassroomCatch"}) {
        SCOPED_TRACE(scene);
        SceneManager::LoadScene(scene);
        const int worst = WorstAgainstFullRedraw(240);
        // Equal depths may resolve the other way where the cache drew one of two touching faces.
        EXPECT_LE(worst, Screen::Width() * Screen::Height() / 1000) << worst << " pixels off in the worst frame";
        EXPECT_GT(backend->GetStats().composedFrames, 60) << "the cache was used";
        // The watcher leaving the still set on the first frames, and the pulled object later,
        // draw the cache again only where they were.
        EXPECT_GT(backend->GetStats().cachePatches, 0);
    }
}

// A camera that fills only part of the frame has its cached picture copied to its own place.
TEST_F(ComposedFrameTest, ACameraInsetInTheFrameMatchesAFullRedraw) {
    SceneManager::LoadScene("ClassroomPull");
    Step();
    bool inset = false;
    for (Camera* cam : World::FindObjectsOfType<Camera>(true)) {
        cam->rect = {0.3f, 0.2f, 0.6f, 0.5f};
        inset = true;
    }
    ASSERT_TRUE(inset);
    const int worst = WorstAgainstFullRedraw(120);
    EXPECT_LE(worst, Screen::Width() * Screen::Height() / 1000) << worst << " pixels off in the worst frame";
    EXPECT_GT(backend->GetStats().composedFrames, 30) << "the cache was used";
}

// A window's back buffer holds the frame of one, two or three swaps ago (a preserved swap, a
// double or a triple buffered chain): each frame draws what changed since then, and what the
// buffer then shows must be the whole frame.
TEST_F(ComposedFrameTest, DrawingIntoAnOlderBackBufferMatchesAFullRedraw) {
    for (int buffers : {1, 2, 3}) {
        SCOPED_TRACE("buffers: " + std::to_string(buffers));
        std::string error;
        std::shared_ptr<platform::GlesRenderBackend> chain =
            platform::GlesRenderBackend::CreateOffscreenSwapChain(Screen::Width(), Screen::Height(), buffers, error);
        ASSERT_TRUE(chain) << error;
        RenderSystem::SetBackend(chain);
        SceneManager::LoadScene("ClassroomPull");
        // A marker that jumps every frame: where it was two or three frames ago is nowhere
        // near where it was in the last frame.
        int frame = 0;
        int marker = RenderSystem::AddOverlay([&frame](DrawList& l) {
            const float x = float(20 + frame * 97 % 800), y = float(20 + frame * 53 % 1500);
            const glm::vec2 c[4] = {{x, y}, {x + 40, y}, {x + 40, y + 40}, {x, y + 40}};
            const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            l.AddQuad(nullptr, c, uv, {1, 0, 1, 1});
        }, 1000);
        int worst = 0;
        int64_t drawn = 0;
        for (frame = 1; frame <= 200; ++frame) {
            Step();
            drawn += chain->GetStats().damagedPixels;
            if (frame % 5 != 0) continue;
            auto shown = chain->Capture();
            full->Present(RenderSystem::LastDrawList(), Screen::Width(), Screen::Height());
            auto reference = full->Capture();
            ASSERT_TRUE(shown && reference);
            worst = std::max(worst, Differing(*shown, *reference));
        }
        RenderSystem::RemoveOverlay(marker);
        RenderSystem::SetBackend(backend);
        EXPECT_LE(worst, Screen::Width() * Screen::Height() / 1000) << worst << " pixels off in the worst frame";
        EXPECT_LT(drawn, int64_t(Screen::Width()) * Screen::Height() * 200 / 2) << "frames were drawn in part";
    }
}

// A mover that jumps and then stands, beside one that keeps moving: where it was must show the
// room again at once, and while it stands it must still show where the other's drawing reaches it.
TEST_F(ComposedFrameTest, AMoverThatJumpsOrStandsMatchesAFullRedraw) {
    SceneManager::LoadScene("Classroom");
    for (int i = 0; i < 30; ++i) Step();
    Camera* cam = Camera::Main();
    ASSERT_TRUE(cam);
    const Transform* eye = cam->GetTransform();
    auto place = [&](GameObject* go, float right, float up) {
        go->GetTransform()->SetPosition(eye->Position() + eye->Forward() * 2.5f + eye->Right() * right +
                                        glm::cross(eye->Right(), eye->Forward()) * up);
    };
    auto* jumper = GameObject::Create("Jumper");
    MeshRenderer::Add(jumper, Mesh::Box({0.3f, 0.3f, 0.3f}), Material::Create({1.0f, 0.0f, 1.0f, 1.0f}));
    auto* drifter = GameObject::Create("Drifter");
    MeshRenderer::Add(drifter, Mesh::Box({0.3f, 0.3f, 0.3f}), Material::Create({0.0f, 1.0f, 1.0f, 1.0f}));
    const glm::vec2 spots[] = {{-0.6f, 0.4f}, {0.5f, -0.5f}, {0.0f, 0.6f}};
    int worst = 0, worstFrame = 0;
    for (int frame = 0; frame < 90; ++frame) {
        // It jumps every twelve frames and stands in between; the other drifts past it.
        const glm::vec2 at = spots[(frame / 12) % 3];
        place(jumper, at.x, at.y);
        place(drifter, -0.8f + 0.02f * float(frame), 0.0f);
        Step();
        if (frame % 4 != 0 && frame % 12 != 1) continue; // each jump, the frame after, and between
        auto composed = backend->Capture();
        full->Present(RenderSystem::LastDrawList(), Screen::Width(), Screen::Height());
        auto reference = full->Capture();
        ASSERT_TRUE(composed && reference);
        const int off = Differing(*composed, *reference);
        if (off > worst) worst = off, worstFrame = frame;
    }
    EXPECT_LE(worst, Screen::Width() * Screen::Height() / 1000) << worst << " pixels off in frame " << worstFrame;
}

TEST_F(ComposedFrameTest, AStillFrameDrawsLittleAgainAndAChangedOverlayOnlyItsOwnPlace) {
    SceneManager::LoadScene("Classroom");
    // Nothing scripted moves in the plain room except the watcher; give it time to settle.
    for (int i = 0; i < 120; ++i) Step();
    const int64_t fullFrame = int64_t(Screen::Width()) * Screen::Height();
    EXPECT_LT(backend->GetStats().damagedPixels, fullFrame / 2);

    int quadX = 10;
    int overlay = RenderSystem::AddOverlay([&quadX](DrawList& l) {
        const glm::vec2 c[4] = {{float(quadX), 10}, {float(quadX) + 8, 10}, {float(quadX) + 8, 18}, {float(quadX), 18}};
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        l.AddQuad(nullptr, c, uv, {1, 0, 1, 1});
    }, 1000);
    Step();
    Step();
    const int64_t settled = backend->GetStats().damagedPixels;
    quadX = 200;
    Step();
    // Where the quad was and where it is, on top of what moved in the room anyway.
    EXPECT_GE(backend->GetStats().damagedPixels, 2 * 10 * 10);
    EXPECT_LT(backend->GetStats().damagedPixels, settled + fullFrame / 4);
    auto composed = backend->Capture();
    full->Present(RenderSystem::LastDrawList(), Screen::Width(), Screen::Height());
    auto reference = full->Capture();
    ASSERT_TRUE(composed && reference);
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*composed, 204, 14), {255, 0, 255, 255}));
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*composed, 14, 14), cstest::PixelAt(*reference, 14, 14), 6))
        << "the old place shows the room again";
    RenderSystem::RemoveOverlay(overlay);
}

// A full-frame backdrop fading in over a camera that only clears: the launch logo's paper. Over
// the same colour it changes no pixel at any strength, so its fade is no damage; over another
// colour every pixel changes. A small mark on top shows either way.
TEST(BackdropTest, AFadeOverTheSameColourIsNoDamageAndOverAnotherEveryPixel) {
    constexpr int kSize = 64;
    const glm::vec4 paper{0.96f, 0.94f, 0.88f, 1.0f};
    struct Case {
        const char* name;
        glm::vec3 backdrop;
        bool changesPixels;
    } cases[] = {{"the clear's colour", glm::vec3(paper), false}, {"a darker colour", {0.2f, 0.2f, 0.3f}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto backend = platform::GlesRenderBackend::CreateOffscreen(kSize, kSize, error);
        ASSERT_TRUE(backend) << error;
        auto frame = [&](float alpha) {
            DrawList list;
            auto pass = std::make_shared<CameraPass>();
            pass->viewport = {0, 0, kSize, kSize};
            pass->clear = PassClear::Solid;
            pass->clearTop = pass->clearBottom = paper;
            list.AddCameraPass(pass);
            const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            const glm::vec2 whole[4] = {{0, 0}, {kSize, 0}, {kSize, kSize}, {0, kSize}};
            list.AddQuad(nullptr, whole, uv, glm::vec4(c.backdrop, alpha));
            const glm::vec2 mark[4] = {{4, 4}, {12, 4}, {12, 12}, {4, 12}};
            list.AddQuad(Texture::White(), mark, uv, {1, 0, 0, 1});
            backend->Present(list, kSize, kSize);
        };
        // The camera's own cache settles in the first frames; then the fade goes on.
        for (int k = 0; k <= 20; ++k) frame(0.2f + 0.02f * float(k));
        const int64_t damaged = backend->GetStats().damagedPixels;
        auto image = backend->Capture();
        ASSERT_TRUE(image);
        const glm::vec4 shown = glm::mix(paper, glm::vec4(c.backdrop, 1.0f), 0.6f);
        EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 40, 40), cstest::Bytes(shown), 3))
            << cstest::Describe(cstest::PixelAt(*image, 40, 40));
        EXPECT_TRUE(cstest::Near(cstest::PixelAt(*image, 8, 8), {255, 0, 0, 255}));
        if (c.changesPixels) EXPECT_EQ(damaged, int64_t(kSize) * kSize);
        else EXPECT_EQ(damaged, 0);
    }
}

TEST_F(ComposedFrameTest, ACameraThatGoesAwayLeavesNoTrace) {
    auto* main = GameObject::Create("Main")->AddComponent<Camera>();
    main->clearFlags = CameraClearFlags::SolidColor;
    main->backgroundColor = {0, 0, 1, 1};
    auto* inset = GameObject::Create("Inset")->AddComponent<Camera>();
    inset->clearFlags = CameraClearFlags::SolidColor;
    inset->backgroundColor = {1, 0, 0, 1};
    inset->depth = 1;
    inset->rect = {0.5f, 0.5f, 0.5f, 0.5f};
    for (int i = 0; i < 3; ++i) Step();
    // The top-right quarter, in pixels from the top-left.
    const int x = Screen::Width() * 3 / 4, y = Screen::Height() / 4;
    ASSERT_TRUE(cstest::Near(cstest::PixelAt(*backend->Capture(), x, y), {255, 0, 0, 255}));
    inset->SetEnabled(false);
    Step();
    EXPECT_TRUE(cstest::Near(cstest::PixelAt(*backend->Capture(), x, y), {0, 0, 255, 255}))
        << "the inset's corner shows the main camera again";
}

} // namespace
