/*
 * Runs the effect code on real engine objects in stepped frames, with one fixture per kind of
 * effect. The first registers tiny templates, gives their names to an EffectManager and follows
 * what it spawns from parent and position to removal. The second moves a sign in front of a camera
 * and reads its scale. The third puts an outline effect on a camera, renders a small offscreen
 * frame and compares exact pixel colours, so the image size, the unlit material and the pure line
 * colour have to agree. Checks on destruction and scale come after a Step, because the change
 * shows there.
 */
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "game/effects/Billboard.h"
#include "game/effects/EffectManager.h"
#include "game/effects/FlyText.h"
#include "game/effects/PostEffectOutline.h"
#include "game/effects/TmpText.h"
#include "platform/gles/GlesRenderBackend.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// ---------------------------------------------------------------- the effect manager

class EffectManagerTest : public cstest::EngineTest {
protected:
    // The templates are registered first, because the manager is given their names and looks them
    // up when a test asks for an effect or a text.
    void SetUp() override {
        EngineTest::SetUp();
        Prefab::Register("Spark", [](Transform* parent) { return GameObject::Create("Spark", parent); });
        Prefab::Register("Word", [](Transform* parent) {
            GameObject* go = GameObject::Create("Word", parent);
            auto* fly = go->AddComponent<FlyText>();
            // The text sits on the same object as the component that writes to it, so destroying
            // that object removes both.
            fly->FlyTxt = Ref<Text>(go->AddComponent<Text>());
            return go;
        });
        Prefab::Register("Hint", [](Transform* parent) {
            GameObject* go = GameObject::Create("Hint", parent);
            go->AddComponent<TmpText>()->Text = Ref<Text>(go->AddComponent<Text>());
            return go;
        });
        GameObject* root = GameObject::Create("Effects");
        manager = root->AddComponent<EffectManager>();
        // Two separate parents let the tests tell SetEffect, which fills this stage, from
        // SetEffect2D, which fills the other.
        manager->EffectStage = Ref<GameObject>(GameObject::Create("Stage"));
        manager->EffectStage2D = Ref<GameObject>(GameObject::Create("Stage2D"));
        // These strings have to match names registered above. A mismatch would leave the manager
        // without a template to spawn from.
        manager->FlyTxt = "Word";
        manager->TmpText = "Hint";
        Step();
    }
    EffectManager* manager = nullptr;
};

TEST_F(EffectManagerTest, AScreenEffectWithoutADestroyTimeStaysForGood) {
    // Held in a Ref because it tests false once its object is destroyed; a raw pointer would
    // dangle and could not be asked.
    Ref<GameObject> kept(manager->SetEffect2D("Spark", {10, 20, 0}, 0.0f));
    Ref<GameObject> alsoKept(manager->SetEffect2D("Spark", {0, 0, 0}, -1.0f));
    Ref<GameObject> timed(manager->SetEffect2D("Spark", {0, 0, 0}, 0.5f));
    ASSERT_TRUE(kept && alsoKept && timed);
    EXPECT_EQ(kept->GetTransform()->Parent(), manager->EffectStage2D->GetTransform());
    EXPECT_EQ(kept->GetTransform()->LocalPosition(), glm::vec3(10, 20, 0));
    // Six times the 0.5 s lifetime, so the timed effect is long gone, while destroy times of 0 and
    // -1 both mean that no removal is scheduled.
    StepSeconds(3.0);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(alsoKept);
    EXPECT_FALSE(timed);
}

TEST_F(EffectManagerTest, AStageEffectGoesToItsWorldPosition) {
    GameObject* go = manager->SetEffect("Spark", {1, 2, 3}, 0.0f);
    ASSERT_TRUE(go);
    EXPECT_EQ(go->GetTransform()->Parent(), manager->EffectStage->GetTransform());
    EXPECT_EQ(go->GetTransform()->Position(), glm::vec3(1, 2, 3));
    // An unregistered name gives a null result instead of an empty object, so callers have to
    // check what they get back.
    EXPECT_EQ(manager->SetEffect("NoSuchTemplate", {0, 0, 0}, 0.0f), nullptr);
}

TEST_F(EffectManagerTest, TheSameTextIdUpdatesOneTextAndANewIdMakesAnother) {
    ::TmpText* a = manager->SetTmpText("one", 1);
    ::TmpText* again = manager->SetTmpText("two", 1);
    ::TmpText* b = manager->SetTmpText("other", 2);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, b);
    // The second call with id 1 returned the same component, so reading through the first pointer
    // shows the newer text.
    EXPECT_EQ(a->Text->GetText(), "two");
    EXPECT_TRUE(a->Text->Style().bold);
    // Taken before the destroy call, since the plain pointer a may not be used once the object is
    // gone.
    Ref<GameObject> first(a->GetGameObject());
    manager->DestroyTutorialText(1, 0.0f);
    manager->DestroyTutorialText(7, 0.0f); // unknown id: nothing
    Step(2);
    EXPECT_FALSE(first);
    EXPECT_NE(manager->SetTmpText("back", 1), nullptr) << "a destroyed id can be used again";
}

TEST_F(EffectManagerTest, AFloatingWordRisesTwoHundredUnitsInItsTimeThenGoes) {
    Ref<GameObject> word(manager->CreateFlyText("Great!", {0, 100, 0}, {1, 0, 0, 1}, 1.0f));
    ASSERT_TRUE(word);
    EXPECT_EQ(word->GetComponent<FlyText>()->FlyTxt->GetText(), "Great!");
    StepSeconds(0.5);
    // The word starts at y = 100, so that is taken off to leave the rise alone. With cubic-out
    // easing the rise at time t is 200 * (1 - (1 - t)^3), which gives 175 at t = 0.5; the check
    // allows 10 either way.
    float half = word->GetTransform()->LocalPosition().y - 100.0f;
    // Cubic-out: seven eighths of the rise by half time.
    EXPECT_NEAR(half, 200.0f * 0.875f, 200.0f * 0.05f);
    // Now at 0.95 s, just inside the lifetime: 1 - 0.05^3 = 0.999875, a rise of about 199.98. The
    // bounds below ask for more than 197.01 and no overshoot beyond 200.
    StepSeconds(0.45);
    ASSERT_TRUE(word);
    EXPECT_GT(word->GetTransform()->LocalPosition().y - 100.0f, 199.0f * 0.99f);
    EXPECT_LE(word->GetTransform()->LocalPosition().y - 100.0f, 200.0f + 1e-3f);
    // This brings the total to 1.15 s, past the 1 s lifetime, so the object has to be gone.
    StepSeconds(0.2);
    EXPECT_FALSE(word);
}

// ---------------------------------------------------------------- the billboard

class BillboardTest : public cstest::EngineTest {};

// With scaling on, the scale equals the distance to the main camera, held between 1 and 10:
// distance 5 gives 5, 50 gives 10 and 0.2 gives 1. The three checks read x, y and z in turn, so a
// scale applied to a single axis would fail.
TEST_F(BillboardTest, ScalesWithDistanceBetweenItsLimits) {
    GameObject* camGo = GameObject::Create("Main");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>();
    GameObject* go = GameObject::Create("Sign");
    go->GetTransform()->SetPosition({0, 0, 5});
    auto* b = go->AddComponent<Billboard>();
    // The limits are not set here, so the test also pins their default values.
    b->_scaling = true;
    Step();
    EXPECT_NEAR(go->GetTransform()->LocalScale().x, 5.0f, 1e-4f);
    go->GetTransform()->SetPosition({0, 0, 50});
    Step();
    EXPECT_NEAR(go->GetTransform()->LocalScale().y, 10.0f, 1e-4f) << "clamped at the far limit";
    go->GetTransform()->SetPosition({0, 0, 0.2f});
    Step();
    EXPECT_NEAR(go->GetTransform()->LocalScale().z, 1.0f, 1e-4f) << "clamped at the near limit";
}

// ---------------------------------------------------------------- the outline

class OutlineTest : public cstest::EngineTest {
protected:
    // The screen, the offscreen backend and the pixel loops share this size. They have to stay
    // equal, or the loops would miss pixels or read outside the image.
    static constexpr int kW = 64, kH = 64;
    void SetUp() override {
        EngineTest::SetUp();
        RenderSystem::Install();
        Screen::SetSize(kW, kH);
    }
    void TearDown() override {
        // Detaches the backend before the engine is torn down. The fixture's shared pointer still
        // keeps the object alive until the fixture itself goes.
        RenderSystem::SetBackend(nullptr);
        EngineTest::TearDown();
    }
    // A camera looking at a dark box over a dark background, built inactive so the effect's
    // settings are in place when it wakes.
    PostEffectOutline* Build(bool hdr, bool msaa, engine::ShaderPtr shader = OutlineShader::Create()) {
        GameObject* go = GameObject::Create("Cam");
        go->SetActive(false);
        camera = go->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
        camera->allowHDR = hdr;
        camera->allowMSAA = msaa;
        auto* fx = go->AddComponent<PostEffectOutline>();
        // May be null, which is how a test builds the camera without a shader.
        fx->_shader = std::move(shader);
        fx->_outlineColor = {1, 0, 0, 1};
        GameObject* box = GameObject::Create("Box");
        box->GetTransform()->SetPosition({0, 0, 6});
        auto mat = Material::Create(glm::vec4(0.2f, 0.2f, 0.2f, 1.0f));
        // Without lighting the face keeps its flat colour: 0.2 * 255 = 51 = 0x33, the 0x333333FF
        // the pixel checks look for.
        mat->unlit = true;
        MeshRenderer::Add(box, Mesh::Box(glm::vec3(2.0f)), mat);
        go->SetActive(true);
        return fx;
    }
    // Draws one frame and returns it. The backend is made on the first call and kept, so a test
    // can take several shots.
    TexturePtr Shot() {
        std::string error;
        if (!backend) backend = platform::GlesRenderBackend::CreateOffscreen(kW, kH, error);
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(backend) << error;
        RenderSystem::SetBackend(backend);
        Step();
        return RenderSystem::Capture();
    }
    // Counts pixels of pure opaque red, stored as RGBA. A blended or antialiased red is not
    // counted.
    static int Red(const TexturePtr& img) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (img->GetPixel(x, y) == 0xFF0000FFu) ++n;
        return n;
    }
    Camera* camera = nullptr;
    std::shared_ptr<platform::GlesRenderBackend> backend;
};

TEST_F(OutlineTest, DrawsTheLineAroundTheBoxAndLeavesItsFaceAndTheBackground) {
    PostEffectOutline* fx = Build(false, false);
    ASSERT_TRUE(fx->_material);
    EXPECT_TRUE(HasFlag(camera->depthTextureMode, DepthTextureMode::Depth));
    // Build sets just the colour, so the threshold and the width checked here are the effect's own
    // defaults.
    EXPECT_FLOAT_EQ(fx->_material->GetFloat("_OutlineThreshold"), 0.01f);
    EXPECT_FLOAT_EQ(fx->_material->GetFloat("_OutlineWidth"), 1.0f);
    EXPECT_EQ(fx->_material->GetColor("_OutlineColor"), glm::vec4(1, 0, 0, 1));
    ASSERT_EQ(camera->GetCommandBuffers(CameraEvent::AfterEverything).size(), 1u);
    const auto& cmds = fx->Commands()->Commands();
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].id, PostEffectOutline::TempTextureName);

    TexturePtr img = Shot();
    ASSERT_TRUE(img);
    // The box's front face spans about a third of the view; its edge is outlined, the middle
    // of the face and the corners of the view are not.
    EXPECT_EQ(img->GetPixel(kW / 2, kH / 2), 0x333333FFu);
    EXPECT_EQ(img->GetPixel(1, 1), 0x000000FFu);
    int edgeRow = -1;
    // Walks down the centre column from the top of the image, so the first red pixel is the outer
    // side of the upper line.
    for (int y = 0; y < kH / 2; ++y)
        if (img->GetPixel(kW / 2, y) == 0xFF0000FFu) {
            edgeRow = y;
            break;
        }
    ASSERT_GE(edgeRow, 0) << "no outline above the centre";
    EXPECT_EQ(img->GetPixel(kW / 2, edgeRow + 1), 0x333333FFu) << "the line is one pixel wide";
    // The line sits on the face's own border row, never on the background beside it.
    EXPECT_EQ(img->GetPixel(kW / 2, edgeRow - 1), 0x000000FFu) << "drawn on the box's side of the edge";
    int bottomRow = -1;
    for (int y = kH - 1; y > kH / 2; --y)
        if (img->GetPixel(kW / 2, y) == 0xFF0000FFu) {
            bottomRow = y;
            break;
        }
    EXPECT_GT(bottomRow, kH / 2) << "no outline below the centre";
    // The face is a square of side s = bottomRow - edgeRow + 1, and a ring one pixel wide holds 4
    // * s - 4 pixels. For example, rows 21 to 42 give s = 22, a ring of 84 and a limit of 88.
    // Stray red inside the face or on the background would pass the limit quickly.
    EXPECT_LE(Red(img), 4 * (bottomRow - edgeRow + 1)) << "only the border is outlined";
}

struct CameraKind {
    const char* name;
    bool hdr, msaa;
};
// GoogleTest finds this overload by its name and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const CameraKind& c, std::ostream* os) { *os << c.name; }

// Joins the outline fixture with the parameter interface, so a TEST_P can use both Build and
// GetParam.
class OutlineOff : public OutlineTest, public ::testing::WithParamInterface<CameraKind> {};

TEST_P(OutlineOff, OnACameraThatAllowsHdrOrMsaaTheEffectDoesNothing) {
    PostEffectOutline* fx = Build(GetParam().hdr, GetParam().msaa);
    EXPECT_EQ(fx->_material, nullptr);
    EXPECT_TRUE(camera->GetCommandBuffers(CameraEvent::AfterEverything).empty());
    EXPECT_TRUE(HasFlag(camera->depthTextureMode, DepthTextureMode::Depth)) << "the depth request still stands";
    fx->SetMaterialProperties(); // no material: nothing to write, no crash
    EXPECT_EQ(Red(Shot()), 0);
}

// The three pairs with at least one flag set. The remaining pair, both off, is the one where the
// outline is drawn and is covered by the plain tests.
INSTANTIATE_TEST_SUITE_P(Cameras, OutlineOff,
                         ::testing::Values(CameraKind{"Hdr", true, false}, CameraKind{"Msaa", false, true},
                                           CameraKind{"Both", true, true}),
                         [](const ::testing::TestParamInfo<CameraKind>& i) { return std::string(i.param.name); });

TEST_F(OutlineTest, NewSettingsReachTheMaterialOnlyWhenWrittenAgain) {
    PostEffectOutline* fx = Build(false, false);
    // Changing the field leaves the material alone; the values are copied when
    // SetMaterialProperties runs, so the old red is still there on the next line.
    fx->_outlineColor = {0, 1, 0, 1};
    EXPECT_EQ(fx->_material->GetColor("_OutlineColor"), glm::vec4(1, 0, 0, 1));
    fx->SetMaterialProperties();
    EXPECT_EQ(fx->_material->GetColor("_OutlineColor"), glm::vec4(0, 1, 0, 1));
    TexturePtr img = Shot();
    EXPECT_EQ(Red(img), 0);
    int green = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) green += img->GetPixel(x, y) == 0x00FF00FFu;
    EXPECT_GT(green, 0);
}

TEST_F(OutlineTest, WithoutAShaderOrAfterTheEffectIsGoneTheCameraDrawsPlainly) {
    Build(false, false, nullptr);
    EXPECT_TRUE(HasLog("has no shader"));
    EXPECT_TRUE(camera->GetCommandBuffers(CameraEvent::AfterEverything).empty());

    GameObject::Destroy(camera->GetGameObject()->GetComponent<PostEffectOutline>());
    // The component's removal has to be carried out before a second effect is added to the same
    // camera.
    Step();
    camera->GetGameObject()->SetActive(false); // so it wakes with its shader set
    PostEffectOutline* fx = camera->GetGameObject()->AddComponent<PostEffectOutline>();
    fx->_shader = OutlineShader::Create();
    fx->_outlineColor = {1, 0, 0, 1};
    camera->GetGameObject()->SetActive(true);
    // Proves that the outline was really drawn, so that the zero count after the effect is
    // destroyed means something.
    EXPECT_GT(Red(Shot()), 0);
    GameObject::Destroy(fx);
    Step();
    EXPECT_TRUE(camera->GetCommandBuffers(CameraEvent::AfterEverything).empty());
    EXPECT_EQ(Red(Shot()), 0);
}

} // namespace
