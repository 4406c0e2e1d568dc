#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "content/classroom/CheatObjectPrefabs.h"
#include "content/classroom/Classroom.h"
#include "content/classroom/RoomKind.h"
#include "content/classroom/DeskSkins.h"
#include "game/data/User.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextBackend.h"
#include "engine/render/WorldText.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenSystem.h"
#include "game/stage/CheatObject.h"
#include "game/stage/GameParams.h"
#include "game/stage/Player.h"
#include "game/stage/StageHooks.h"
#include "platform/sdl/SdlTextBackend.h"
#include "support/GpuFrame.h"
#include "LiftHook.h"

using namespace engine;
using namespace content;

namespace {

// Relative luminance of an sRGB colour given as 0..255 channels.
double Luminance(const glm::ivec4& c) {
    auto linear = [](int v) {
        const double s = double(v) / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double ContrastRatio(const glm::ivec4& a, const glm::ivec4& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ContrastRatio, MatchesTheKnownValues) {
    const struct {
        glm::ivec4 a, b;
        double ratio;
    } cases[] = {
        {{0, 0, 0, 255}, {255, 255, 255, 255}, 21.0},
        {{255, 255, 255, 255}, {0, 0, 0, 255}, 21.0},
        {{128, 128, 128, 255}, {128, 128, 128, 255}, 1.0},
        // The grey that just passes on white, and pure red on white.
        {{118, 118, 118, 255}, {255, 255, 255, 255}, 4.54},
        {{255, 0, 0, 255}, {255, 255, 255, 255}, 4.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << cstest::Describe(c.a) << " on " << cstest::Describe(c.b);
}

// ---- the answer as drawn, in every look on every object, in every room

struct ContrastCase {
    size_t look;
    size_t object;
    RoomKind room = RoomKind::Classroom;
    int item = 0; // the shop's look for the object (0: the one every player starts with)
};

std::string CaseName(const ::testing::TestParamInfo<ContrastCase>& info) {
    const std::string& object = CheatObjectPrefabNames()[info.param.object];
    std::string name = ClassroomLooks()[info.param.look].name + "_" + object;
    if (info.param.room != RoomKind::Classroom) name = std::string(RoomName(info.param.room)) + "_" + name;
    if (info.param.item > 0) name += "_" + deskskins::Name(deskskins::TabOf(object), info.param.item);
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '_'; }),
               name.end());
    return name;
}

// Every look in the classroom, and in each other room the looks its stages wear (the looks and
// the rooms repeat well within the first 120 stages); and every look the shop sells for each
// object in the classroom's two looks hardest on dark ink: the one with the least light, and the
// one whose light is most coloured. (Every shop look in every room would take minutes for little
// more: a shop look changes only its object's colours, and only the note's paper lies behind the
// writing.)
std::vector<ContrastCase> EveryLookAndObject() {
    std::vector<ContrastCase> cases;
    const auto& looks = ClassroomLooks();
    for (size_t l = 0; l < looks.size(); ++l)
        for (size_t o = 0; o < CheatObjectPrefabNames().size(); ++o) cases.push_back({l, o});
    std::set<std::pair<RoomKind, size_t>> met;
    for (int stage = 1; stage <= 120; ++stage) {
        const RoomKind room = RoomForStage(stage);
        const size_t look = static_cast<size_t>(stage - 1) % looks.size();
        if (room == RoomKind::Classroom || !met.insert({room, look}).second) continue;
        for (size_t o = 0; o < CheatObjectPrefabNames().size(); ++o) cases.push_back({look, o, room});
    }
    size_t dimmest = 0, mostColoured = 0;
    auto light = [&](size_t l) { return looks[l].lightColor + looks[l].ambient; };
    auto spread = [&](size_t l) {
        const glm::vec3 c = light(l);
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    };
    for (size_t l = 1; l < looks.size(); ++l) {
        if (glm::dot(light(l), glm::vec3(0.2126f, 0.7152f, 0.0722f)) <
            glm::dot(light(dimmest), glm::vec3(0.2126f, 0.7152f, 0.0722f)))
            dimmest = l;
        if (spread(l) > spread(mostColoured)) mostColoured = l;
    }
    for (size_t l : {dimmest, mostColoured}) {
        for (size_t o = 0; o < CheatObjectPrefabNames().size(); ++o) {
            const int tab = deskskins::TabOf(CheatObjectPrefabNames()[o]);
            for (int item = 1; tab >= 0 && item < deskskins::ItemCount(tab); ++item)
                cases.push_back({l, o, RoomKind::Classroom, item});
        }
        if (dimmest == mostColoured) break;
    }
    return cases;
}

constexpr double kLeastContrast = 4.5;

// The room is drawn for real and the answer object pulled up in front of the eyes through the
// touch path; each text pixel is then compared with the very pixel that stands behind it in the
// same frame drawn without the writing, after light, fog, the outline and whatever else the
// renderer does.
class AnswerContrastTest : public cstest::GpuTest, public ::testing::WithParamInterface<ContrastCase> {
protected:
    void SetUp() override {
        cstest::GpuTest::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        text = platform::SdlTextBackend::Create(error);
        ASSERT_TRUE(text) << error;
        TextBackend::Set(text);
        Resources::SetRoot(CS_ASSETS_DIR);
        if (!World::System<TweenSystem>()) World::AddSystem(std::make_unique<TweenSystem>());
        if (!World::System<AnimatorSystem>()) World::AddSystem(std::make_unique<AnimatorSystem>());
        RegisterCheatObjectPrefabs();
        const ClassroomLook& look = ClassroomLooks()[GetParam().look];
        const RoomKind room = GetParam().room;
        SceneManager::Register("Room", [this, &look, room](Scene& s) { refs = BuildClassroom(s, look, room); });
        SceneManager::LoadScene("Room");
        Step(2);
        ASSERT_NE(refs.player, nullptr);
        GameParams::State::Reset(0, 0, "q", "Ankara");
        GameParams::State::Inst->Phase = GameParams::Phase::PLAY;
        classroomtest::BindLiftPoints(refs);
    }
    void TearDown() override {
        TextBackend::Set(nullptr);
        cstest::GpuTest::TearDown();
    }

    // The screen rectangle (image rows from the top) the writing's quad covers: left, top,
    // right, bottom, exclusive.
    glm::ivec4 TextRect(WorldText& writing) const {
        auto* r = writing.GetGameObject()->GetComponent<SpriteRenderer>();
        glm::vec3 corners[4];
        glm::vec2 uvs[4];
        r->LocalQuad(corners, uvs);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& c : corners) {
            glm::vec3 s = refs.mainCamera->WorldToScreenPoint(writing.GetTransform()->TransformPoint(c));
            glm::vec2 p{s.x, float(Screen::Height()) - s.y};
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return {int(std::floor(lo.x)), int(std::floor(lo.y)), int(std::ceil(hi.x)) + 1, int(std::ceil(hi.y)) + 1};
    }

    // Builds the object in the looks in use, pulls it and holds its answer to the ratio.
    void CheckTheAnswer();

    std::shared_ptr<platform::SdlTextBackend> text;
    ClassroomRefs refs;
};

// The object is built in the shop's look of the case (as the player's choice puts it on).
TEST_P(AnswerContrastTest, TheAnswerStandsOutFromWhatIsBehindIt) {
    const int tab = deskskins::TabOf(CheatObjectPrefabNames()[GetParam().object]);
    User::ShopUnlockData::Use.assign(deskskins::kTabCount, 0.0f);
    if (tab >= 0) User::ShopUnlockData::Use[static_cast<size_t>(tab)] = static_cast<float>(GetParam().item);
    CheckTheAnswer();
}

void AnswerContrastTest::CheckTheAnswer() {
    GameObject* go = Prefab::Instantiate(CheatObjectPrefabNames()[GetParam().object], refs.slotsTwo->GetChild(0));
    ASSERT_NE(go, nullptr);
    auto* obj = go->GetComponent<CheatObject>();
    obj->Initialize(0, 0);
    Step();
    glm::vec3 at = refs.mainCamera->WorldToScreenPoint(obj->GetTransform()->Position() + glm::vec3(0.0f, 0.01f, 0.0f));
    TouchDown(0, {at.x, at.y});
    StepSeconds(refs.player->_pullTime + 0.3);
    ASSERT_EQ(refs.player->_selectObj.Get(), obj) << "the touch did not pull the object";
    WorldText& writing = *obj->_txtAnswer;
    ASSERT_EQ(writing.GetText(), "Ankara");
    ASSERT_TRUE(writing.GetGameObject()->ActiveInHierarchy()) << "the writing is hidden when pulled out";

    // Drawn once as the game draws it, once without the writing, and once each in black and in
    // white ink: the two inks differ exactly by how much of each pixel the glyphs cover.
    const glm::ivec4 rect = TextRect(writing);
    const std::string answer = writing.GetText();
    const glm::vec4 ink = writing.Color();
    TexturePtr shown = Frame();
    writing.SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    TexturePtr black = Frame();
    writing.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    TexturePtr white = Frame();
    writing.SetColor(ink);
    writing.SetText("");
    TexturePtr behind = Frame();
    writing.SetText(answer);
    ASSERT_TRUE(shown && black && white && behind);

    // Glyph edges blend into the ground, so only pixels the glyphs all but cover are held to the
    // ratio; wherever the writing shows at all counts for its extent.
    std::vector<double> cores;
    int left = rect.z, right = rect.x;
    for (int y = std::max(0, rect.y); y < std::min(shown->Height(), rect.w); ++y)
        for (int x = std::max(0, rect.x); x < std::min(shown->Width(), rect.z); ++x) {
            glm::ivec4 k = cstest::PixelAt(*black, x, y), w = cstest::PixelAt(*white, x, y);
            const int cover = std::min({w.r - k.r, w.g - k.g, w.b - k.b});
            if (cover < 128) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            if (cover >= 230) cores.push_back(ContrastRatio(cstest::PixelAt(*shown, x, y), cstest::PixelAt(*behind, x, y)));
        }
    ASSERT_FALSE(cores.empty()) << "no pixel of the writing shows";
    // Whatever stands between the eye and the writing hides it as surely as a poor ink.
    EXPECT_GE(double(right - left), 0.8 * double(rect.z - rect.x))
        << "only columns " << left << ".." << right << " of " << rect.x << ".." << rect.z << " show the writing";

    std::sort(cores.begin(), cores.end());
    const double low = cores[cores.size() / 20];
    EXPECT_GE(low, kLeastContrast) << "the weakest twentieth of " << cores.size() << " text pixels stands at " << low
                                   << ":1 (best " << cores.back() << ":1)";
}

INSTANTIATE_TEST_SUITE_P(Classroom, AnswerContrastTest, ::testing::ValuesIn(EveryLookAndObject()), CaseName);

} // namespace
