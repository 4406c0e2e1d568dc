/*
 * Runs tweens and sequences frame by frame at 1/60 s and compares values, callback counts and
 * lifetimes with numbers worked out by hand. A tween starts playing without a further call, unless
 * it is put into a Sequence, which then drives it. Within a frame the tween pass comes after the
 * routines. Where a table of tweens drives a test, the statics are reset for each row and new
 * objects are made, so go and tr from SetUp are not used there. Values on the way are compared
 * with a tolerance, many end values exactly, because completion writes the end value itself.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

constexpr float kTol = 1e-4f;

// Takes a vec4 so that floats, vec2, vec3 and colours share one check; callers pad unused
// components with 0 on both sides.
void ExpectNear(glm::vec4 got, glm::vec4 want, const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], kTol) << what << " component " << i;
}

class TweenTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TweenSystem::Install();
        go = GameObject::Create("mover");
        tr = go->GetTransform();
    }
    GameObject* go = nullptr;
    Transform* tr = nullptr;
};

// ---------------------------------------------------------------- eases

struct EaseCase {
    Ease ease;
    const char* name;
    float at[5]; // t = 0, .25, .5, .75, 1
};

// Rows can be checked against each other. InQuad at 0.25 is 0.25 squared, 0.0625, and OutQuad is
// its mirror, 1 - 0.75 squared = 0.4375. InOutQuad plays InQuad at half size up to t = 0.5, so at
// 0.25 it is half of InQuad at 0.5, 0.125. The InBack and InElastic rows dip below 0 on the way,
// so the clamp may apply to t but not to the result.
TEST(EaseTest, KnownPointsOfEachCurve) {
    // Values from the closed forms, worked out independently in double precision.
    const EaseCase cases[] = {
        {Ease::Linear, "Linear", {0.0f, 0.2500000f, 0.5000000f, 0.7500000f, 1.0f}},
        {Ease::InQuad, "InQuad", {0.0f, 0.0625000f, 0.2500000f, 0.5625000f, 1.0f}},
        {Ease::OutQuad, "OutQuad", {0.0f, 0.4375000f, 0.7500000f, 0.9375000f, 1.0f}},
        {Ease::InOutQuad, "InOutQuad", {0.0f, 0.1250000f, 0.5000000f, 0.8750000f, 1.0f}},
        {Ease::InCubic, "InCubic", {0.0f, 0.0156250f, 0.1250000f, 0.4218750f, 1.0f}},
        {Ease::OutCubic, "OutCubic", {0.0f, 0.5781250f, 0.8750000f, 0.9843750f, 1.0f}},
        {Ease::InOutCubic, "InOutCubic", {0.0f, 0.0625000f, 0.5000000f, 0.9375000f, 1.0f}},
        {Ease::InSine, "InSine", {0.0f, 0.0761205f, 0.2928932f, 0.6173166f, 1.0f}},
        {Ease::OutSine, "OutSine", {0.0f, 0.3826834f, 0.7071068f, 0.9238795f, 1.0f}},
        {Ease::InOutSine, "InOutSine", {0.0f, 0.1464466f, 0.5000000f, 0.8535534f, 1.0f}},
        {Ease::InBack, "InBack", {0.0f, -0.0641366f, -0.0876975f, 0.1825903f, 1.0f}},
        {Ease::OutBack, "OutBack", {0.0f, 0.8174097f, 1.0876975f, 1.0641366f, 1.0f}},
        {Ease::InOutBack, "InOutBack", {0.0f, -0.0996818f, 0.5000000f, 1.0996818f, 1.0f}},
        {Ease::InElastic, "InElastic", {0.0f, -0.0055243f, -0.0156250f, 0.0883883f, 1.0f}},
        {Ease::OutElastic, "OutElastic", {0.0f, 0.9116117f, 1.0156250f, 1.0055243f, 1.0f}},
        {Ease::InOutElastic, "InOutElastic", {0.0f, 0.0119694f, 0.5000000f, 0.9880306f, 1.0f}},
        {Ease::InBounce, "InBounce", {0.0f, 0.0273438f, 0.2343750f, 0.5273438f, 1.0f}},
        {Ease::OutBounce, "OutBounce", {0.0f, 0.4726562f, 0.7656250f, 0.9726562f, 1.0f}},
        {Ease::InOutBounce, "InOutBounce", {0.0f, 0.1171875f, 0.5000000f, 0.8828125f, 1.0f}},
    };
    const float ts[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const auto& c : cases) {
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(EaseFunc::Evaluate(c.ease, ts[i]), c.at[i], 1e-5f) << c.name << " at t=" << ts[i];
        // The ends are exact (a finished tween must land on its end value) and t is clamped.
        EXPECT_EQ(EaseFunc::Evaluate(c.ease, 0.0f), 0.0f) << c.name;
        EXPECT_EQ(EaseFunc::Evaluate(c.ease, 1.0f), 1.0f) << c.name;
        // Without the clamp InQuad would give 0.25 at -0.5 and 2.25 at 1.5.
        EXPECT_EQ(EaseFunc::Evaluate(c.ease, -0.5f), 0.0f) << c.name;
        EXPECT_EQ(EaseFunc::Evaluate(c.ease, 1.5f), 1.0f) << c.name;
    }
    EXPECT_EQ(Ease::Default, Ease::OutQuad);
}

// ---------------------------------------------------------------- single tweens

TEST_F(TweenTest, PositionTweenAtKnownFrames) {
    int completes = 0;
    auto tw = DOMove(tr, {12.0f, -6.0f, 3.0f}, 1.0f)->SetEase(Ease::Linear)->OnComplete([&] { ++completes; });
    EXPECT_EQ(Tween::ActiveCount(), 1);
    Step(1);
    // Made before the frame: it already moved by that frame's delta.
    EXPECT_NEAR(tr->Position().x, 12.0f / 60.0f, kTol);
    Step(29);
    ExpectNear(glm::vec4(tr->Position(), 0), {6.0f, -3.0f, 1.5f, 0}, "frame 30");
    EXPECT_NEAR(tw->Elapsed(), 0.5f, kTol);
    // Frame 59 is the last one short of 1 s, so the tween must still be active; frame 60 finishes
    // it.
    Step(29);
    EXPECT_TRUE(tw->IsActive());
    EXPECT_EQ(completes, 0);
    Step(1);
    EXPECT_EQ(tr->Position(), glm::vec3(12.0f, -6.0f, 3.0f)) << "completion sets the exact end value";
    EXPECT_FALSE(tw->IsActive());
    EXPECT_TRUE(tw->IsComplete());
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    Step(5);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    auto tw = DOLocalMoveX(tr, 1.0f, 1.0f);
    EXPECT_EQ(tw->GetEase(), Ease::OutQuad);
    Step(30);
    // Half the time on OutQuad gives 1 - 0.5 squared = 0.75, where a linear tween would be at 0.5.
    EXPECT_NEAR(tr->LocalPosition().x, 0.75f, kTol);
}

// Plain storage for tweens that write through setters instead of a Transform. The setters hold it
// by reference, so it must outlive their last write. The white start colour is what puts the
// colour row at (0.5, 0.75, 1, 0.5) halfway.
struct Values {
    float f = 0.0f;
    glm::vec2 v2{0.0f};
    glm::vec4 colour{1.0f};
};

// make may set a start value before it builds the tween; read brings the written value into vec4
// form. half and end assume the linear ease that the test loop sets on the returned tween.
struct KindCase {
    const char* name;
    std::function<TweenPtr(Transform*, Values&)> make;
    std::function<glm::vec4(Transform*, const Values&)> read;
    glm::vec4 half, end;
};

TEST_F(TweenTest, EachKindAtHalfwayAndEnd) {
    // The mover sits under a parent at x=100 scaled by 2, so world and local values differ.
    auto v4 = [](glm::vec3 v) { return glm::vec4(v, 0.0f); };
    // The child starts at local 0, which is world 100 under the parent. The world move to 110 is
    // therefore at 105 halfway, while the local move to 10 reads 5 in local units. A turn of 90
    // degrees is at 45 halfway, so up is (-sin 45, cos 45). The full turn passes 180 degrees with
    // up at (0, -1, 0); taking the shortest way would not move it at all.
    const std::vector<KindCase> cases = {
        {"world move", [](Transform* t, Values&) { return DOMove(t, {110, 0, 0}, 1); },
         [&](Transform* t, const Values&) { return v4(t->Position()); }, {105, 0, 0, 0}, {110, 0, 0, 0}},
        {"local move", [](Transform* t, Values&) { return DOLocalMove(t, {10, 0, 0}, 1); },
         [&](Transform* t, const Values&) { return v4(t->LocalPosition()); }, {5, 0, 0, 0}, {10, 0, 0, 0}},
        {"local move y leaves x",
         [](Transform* t, Values&) {
             // x = 3 shows that the single-axis tween keeps the other axes: y runs from 0 to 4
             // while x must read 3 at both checks.
             t->SetLocalPosition({3, 0, 0});
             return DOLocalMoveY(t, 4, 1);
         },
         [&](Transform* t, const Values&) { return v4(t->LocalPosition()); }, {3, 2, 0, 0}, {3, 4, 0, 0}},
        {"world move x", [](Transform* t, Values&) { return DOMoveX(t, 120, 1); },
         [&](Transform* t, const Values&) { return v4(t->Position()); }, {110, 0, 0, 0}, {120, 0, 0, 0}},
        {"uniform scale", [](Transform* t, Values&) { return DOScale(t, 3.0f, 1); },
         [&](Transform* t, const Values&) { return v4(t->LocalScale()); }, {2, 2, 2, 0}, {3, 3, 3, 0}},
        {"vector scale", [](Transform* t, Values&) { return DOScale(t, glm::vec3(3, 1, 0), 1); },
         [&](Transform* t, const Values&) { return v4(t->LocalScale()); }, {2, 1, 0.5f, 0}, {3, 1, 0, 0}},
        {"scale x", [](Transform* t, Values&) { return DOScaleX(t, 0.0f, 1); },
         [&](Transform* t, const Values&) { return v4(t->LocalScale()); }, {0.5f, 1, 1, 0}, {0, 1, 1, 0}},
        // Rotations read through the up vector: +90 deg about z turns it to -x.
        {"local rotate euler", [](Transform* t, Values&) { return DOLocalRotate(t, {0, 0, 90}, 1); },
         [&](Transform* t, const Values&) { return v4(t->Up()); }, {-0.70710678f, 0.70710678f, 0, 0}, {-1, 0, 0, 0}},
        {"world rotate quaternion",
         [](Transform* t, Values&) { return DORotateQuaternion(t, Transform::EulerToQuat({0, 0, 90}), 1); },
         [&](Transform* t, const Values&) { return v4(t->Up()); }, {-0.70710678f, 0.70710678f, 0, 0}, {-1, 0, 0, 0}},
        {"full turn beyond 360",
         [](Transform* t, Values&) { return DOLocalRotate(t, {0, 0, 360}, 1, RotateMode::FastBeyond360); },
         [&](Transform* t, const Values&) { return v4(t->Up()); }, {0, -1, 0, 0}, {0, 1, 0, 0}},
        {"float getter/setter",
         [](Transform*, Values& v) {
             v.f = 2;
             return Tween::To([&v] { return v.f; }, [&v](float x) { v.f = x; }, 4.0f, 1);
         },
         [](Transform*, const Values& v) { return glm::vec4(v.f, 0, 0, 0); }, {3, 0, 0, 0}, {4, 0, 0, 0}},
        {"vec2 getter/setter",
         [](Transform*, Values& v) {
             return Tween::To([&v] { return v.v2; }, [&v](glm::vec2 x) { v.v2 = x; }, glm::vec2(4, 8), 1);
         },
         [](Transform*, const Values& v) { return glm::vec4(v.v2, 0, 0); }, {2, 4, 0, 0}, {4, 8, 0, 0}},
        {"colour",
         [](Transform*, Values& v) {
             return Tween::To([&v] { return v.colour; }, [&v](glm::vec4 x) { v.colour = x; },
                              glm::vec4(0, 0.5f, 1, 0), 1);
         },
         [](Transform*, const Values& v) { return v.colour; }, {0.5f, 0.75f, 1, 0.5f}, {0, 0.5f, 1, 0}},
        {"plain float", [](Transform*, Values& v) { return Tween::Float(10, 20, 1, [&v](float x) { v.f = x; }); },
         [](Transform*, const Values& v) { return glm::vec4(v.f, 0, 0, 0); }, {15, 0, 0, 0}, {20, 0, 0, 0}},
        {"relative local move",
         [](Transform* t, Values&) {
             // SetRelative makes the target an offset: (1, 1, 0) + (2, 0, 0) = (3, 1, 0), with (2,
             // 1, 0) halfway.
             t->SetLocalPosition({1, 1, 0});
             return DOLocalMove(t, {2, 0, 0}, 1)->SetRelative();
         },
         [&](Transform* t, const Values&) { return v4(t->LocalPosition()); }, {2, 1, 0, 0}, {3, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        cstest::ResetAllStatics();
        GameObject* parent = GameObject::Create("parent");
        parent->GetTransform()->SetLocalPosition({100, 0, 0});
        parent->GetTransform()->SetLocalScale(glm::vec3(2));
        Transform* t = GameObject::Create("child", parent->GetTransform())->GetTransform();
        Values v;
        auto tw = c.make(t, v)->SetEase(Ease::Linear);
        Step(30);
        ExpectNear(c.read(t, v), c.half, std::string(c.name) + " halfway");
        Step(30);
        ExpectNear(c.read(t, v), c.end, std::string(c.name) + " end");
        EXPECT_FALSE(tw->IsActive()) << c.name;
    }
}

TEST_F(TweenTest, PunchAndShakeStayInBoundsAndEndWhereTheyBegan) {
    struct EffectCase {
        const char* name;
        std::function<TweenPtr(Transform*)> make;
        std::function<glm::vec3(Transform*)> read;
        float maxOffset; // per axis, from the start value
    };
    const std::vector<EffectCase> cases = {
        {"punch scale", [](Transform* t) { return DOPunchScale(t, glm::vec3(0.5f), 0.5f, 4); },
         [](Transform* t) { return t->LocalScale(); }, 0.5f},
        {"shake position", [](Transform* t) { return DOShakePosition(t, 0.5f, 0.3f, 20); },
         [](Transform* t) { return t->LocalPosition(); }, 0.3f},
    };
    for (const auto& c : cases) {
        cstest::ResetAllStatics();
        Transform* t = GameObject::Create("m")->GetTransform();
        // Non-zero and different per axis, so going back to the start cannot be mistaken for going
        // to the origin.
        t->SetLocalPosition({1, 2, 3});
        const glm::vec3 start = c.read(t);
        auto tw = c.make(t);
        float largest = 0.0f;
        // The effects last 0.5 s, or 30 frames. The offset is sampled in the first 29; the last
        // frame is stepped separately and must restore the start.
        for (int i = 0; i < 29; ++i) {
            Step();
            glm::vec3 off = c.read(t) - start;
            for (int a = 0; a < 3; ++a) largest = std::max(largest, std::abs(off[a]));
        }
        EXPECT_GT(largest, 0.05f) << c.name << " moved";
        EXPECT_LE(largest, c.maxOffset + 1e-5f) << c.name;
        Step(1);
        EXPECT_FALSE(tw->IsActive()) << c.name;
        // An exact comparison: the last frame must write the start value itself, not the start
        // plus a tiny leftover offset.
        EXPECT_EQ(c.read(t), start) << c.name;
    }
}

struct LoopCase {
    LoopType type;
    const char* name;
    float at6, at36, end; // values at 0.1 s, 0.6 s and after both loops
};

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    const LoopCase cases[] = {
        {LoopType::Restart, "restart", 0.2f, 0.2f, 1.0f},
        {LoopType::Yoyo, "yoyo", 0.2f, 0.8f, 0.0f},
        {LoopType::Incremental, "incremental", 0.2f, 1.2f, 2.0f},
    };
    for (const auto& c : cases) {
        cstest::ResetAllStatics();
        float v = -1;
        int completes = 0;
        auto tw = Tween::Float(0, 1, 0.5f, [&](float x) { v = x; })
                      ->SetEase(Ease::Linear)
                      ->SetLoops(2, c.type)
                      ->OnComplete([&] { ++completes; });
        Step(6);
        EXPECT_NEAR(v, c.at6, kTol) << c.name;
        Step(30);
        EXPECT_NEAR(v, c.at36, kTol) << c.name;
        Step(23);
        EXPECT_TRUE(tw->IsActive()) << c.name;
        Step(1);
        EXPECT_EQ(v, c.end) << c.name;
        EXPECT_FALSE(tw->IsActive()) << c.name;
        EXPECT_EQ(completes, 1) << c.name << ": once, at the end of the last loop";
    }
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilled) {
    float v = 0;
    int completes = 0, kills = 0;
    auto tw = Tween::Float(0, 1, 0.25f, [&](float x) { v = x; })
                  ->SetLoops(-1, LoopType::Yoyo)
                  ->OnComplete([&] { ++completes; })
                  ->OnKill([&] { ++kills; });
    // 601 frames are just over 10 s, or 40 loops of 15 frames plus one. Elapsed must count time
    // over the whole run; if it restarted with each loop it could not pass 0.25.
    Step(601);
    EXPECT_TRUE(tw->IsActive());
    EXPECT_GT(tw->Elapsed(), 10.0f);
    tw->Kill();
    float frozen = v;
    Step(10);
    EXPECT_FALSE(tw->IsActive());
    EXPECT_EQ(v, frozen);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayComesOnceAndTheStartValueIsReadAfterIt) {
    float v = 0;
    int starts = 0;
    auto tw = Tween::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 0.5f)
                  ->SetEase(Ease::Linear)
                  ->SetDelay(0.5f)
                  ->SetLoops(2)
                  ->OnStart([&] { ++starts; });
    // 15 frames are half of the delay. The setter has not been called, and time spent in the delay
    // does not count towards Elapsed.
    Step(15);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(tw->Elapsed(), 0.0f);
    v = 4; // changed during the delay: the tween starts from here
    // Frame 45 is 0.25 s past the delay, and halfway from 4 to 10 is 7. A start value read at
    // creation would give 5.
    Step(30);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(v, 7.0f, kTol);
    EXPECT_NEAR(tw->Elapsed(), 0.25f, kTol);
    Step(30); // second loop, no second delay
    // Frame 75 is 0.75 s past the delay, so 0.25 s into the second loop, which restarts from the 4
    // read earlier.
    EXPECT_NEAR(v, 7.0f, kTol);
    EXPECT_EQ(starts, 1);
    Step(15);
    EXPECT_EQ(v, 10.0f);
    EXPECT_FALSE(tw->IsActive());
}

struct KillCase {
    bool complete;
    float value; // after the kill at 0.5 s
    int completes;
};

TEST_F(TweenTest, KillWithAndWithoutComplete) {
    // A plain Kill leaves x at 5, half of 10, and skips OnComplete; Kill(true) first jumps to 10
    // and calls it. OnKill is called once either way.
    for (const KillCase& c : {KillCase{false, 5.0f, 0}, KillCase{true, 10.0f, 1}}) {
        cstest::ResetAllStatics();
        Transform* t = GameObject::Create("m")->GetTransform();
        int completes = 0, kills = 0;
        auto tw = DOLocalMoveX(t, 10, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++completes; })->OnKill([&] {
            ++kills;
        });
        Step(30);
        tw->Kill(c.complete);
        EXPECT_NEAR(t->LocalPosition().x, c.value, kTol) << c.complete;
        Step(40);
        EXPECT_NEAR(t->LocalPosition().x, c.value, kTol) << c.complete;
        EXPECT_FALSE(tw->IsActive());
        EXPECT_EQ(completes, c.completes) << c.complete;
        EXPECT_EQ(kills, 1) << c.complete;
    }
}

TEST_F(TweenTest, CompleteDuringTheDelayStartsThenEnds) {
    tr->SetLocalPosition({2, 0, 0});
    int starts = 0, completes = 0;
    auto tw = DOLocalMoveX(tr, 3, 1)->SetRelative()->SetDelay(1)->OnStart([&] { ++starts; })->OnComplete([&] {
        ++completes;
    });
    // No frame has run, so the tween is still in its delay and has not fixed its start. Complete
    // must do that first, firing OnStart, and then apply the end: 2 + 3 = 5. Without the start
    // step the relative target would have nothing to be added to.
    tw->Complete();
    EXPECT_EQ(tr->LocalPosition().x, 5.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tw->IsActive());
}

TEST_F(TweenTest, PausedTweenHoldsThenGoesOn) {
    auto tw = DOLocalMoveX(tr, 1, 1)->SetEase(Ease::Linear);
    Step(15);
    tw->Pause();
    EXPECT_FALSE(tw->IsPlaying());
    Step(30);
    EXPECT_NEAR(tr->LocalPosition().x, 0.25f, kTol);
    tw->Play();
    Step(15);
    EXPECT_NEAR(tr->LocalPosition().x, 0.5f, kTol);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    float scaled = 0, real = 0;
    Tween::Float(0, 1, 1, [&](float x) { scaled = x; })->SetEase(Ease::Linear);
    auto rt = Tween::Float(0, 1, 1, [&](float x) { real = x; })->SetEase(Ease::Linear)->SetUpdate(true);
    Time::SetTimeScale(0.0f);
    Step(30);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(real, 0.5f, kTol);
    Time::SetTimeScale(2.0f);
    // 15 frames at scale 2 are 0.5 s of scaled time; the unscaled tween adds 0.25 s to its earlier
    // 0.5.
    Step(15);
    EXPECT_NEAR(scaled, 0.5f, kTol);
    EXPECT_NEAR(real, 0.75f, kTol);
    EXPECT_TRUE(rt->IsActive());
}

// ---------------------------------------------------------------- callbacks in the pass

TEST_F(TweenTest, CallbackKillsAnotherTweenInTheSamePass) {
    int bUpdates = 0, bKills = 0;
    // Declared before a so that a's callback can capture it by reference, and filled in below
    // before the first frame calls that callback. a is made first and so comes first in the pass.
    TweenPtr b;
    auto a = Tween::Float(0, 1, 1, [](float) {})->OnUpdate([&] { b->Kill(); });
    b = Tween::Float(0, 1, 1, [](float) {})->OnUpdate([&] { ++bUpdates; })->OnKill([&] { ++bKills; });
    Step(1);
    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(bUpdates, 0) << "killed before its turn in the pass: it must not advance";
    EXPECT_EQ(bKills, 1);
    EXPECT_TRUE(a->IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 1);
}

TEST_F(TweenTest, CallbacksKillThemselvesAndMakeTweens) {
    int updates = 0;
    TweenPtr made;
    TweenPtr self;
    // The callback kills the tween it belongs to and adds a new one while the system is going
    // through its tweens; the pass must bear both changes.
    self = Tween::Float(0, 1, 1, [](float) {})->OnUpdate([&] {
        ++updates;
        self->Kill();
        made = Tween::Float(0, 1, 1, [](float) {});
    });
    Step(1);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(self->IsActive());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Elapsed(), 0.0f) << "made during the pass: it first moves next frame";
    Step(1);
    EXPECT_EQ(updates, 1);
    EXPECT_NEAR(made->Elapsed(), dt, 1e-6f);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    auto tw = Tween::Float(0, 1, 0.5f, [](float) {})->OnUpdate([] { throw std::runtime_error("update broke"); });
    // OnUpdate throws during the pass. The exception must neither leave Step nor stop the tween,
    // which reaches its end at frame 30.
    Step(31);
    EXPECT_TRUE(HasLog("update broke"));
    EXPECT_TRUE(tw->IsComplete());
}

// ---------------------------------------------------------------- sequences

TEST_F(TweenTest, SequenceOfAppendJoinIntervalAndCallbacks) {
    int early = 0, late = 0, completes = 0;
    // Timeline: the first move runs from 0 to 0.5 s, and Join gives the scale the same start, 0 to
    // 0.25. The interval lasts until 0.75, where the late callback sits, and the last move runs
    // from 0.75 to 1.25. InsertCallback takes an absolute time, so early sits at 0.1 although it
    // is added last.
    auto seq = Sequence::Create()
                   ->Append(DOLocalMoveX(tr, 1, 0.5f)->SetEase(Ease::Linear))
                   ->Join(DOScale(tr, 2.0f, 0.25f)->SetEase(Ease::Linear))
                   ->AppendInterval(0.25f)
                   ->AppendCallback([&] { ++late; })
                   ->Append(DOLocalMoveX(tr, 3, 0.5f)->SetEase(Ease::Linear))
                   ->InsertCallback(0.1f, [&] { ++early; })
                   ->OnComplete([&] { ++completes; });
    EXPECT_FLOAT_EQ(seq->Duration(), 1.25f);
    // Two moves and a scale; the interval and the callbacks have a place on the timeline but are
    // not children.
    ASSERT_EQ(seq->Children().size(), 3u);
    for (auto& child : seq->Children()) EXPECT_TRUE(child->IsNested());
    EXPECT_EQ(Tween::ActiveCount(), 1) << "only the sequence plays on its own";

    Step(5); // 0.083 s
    EXPECT_EQ(early, 0);
    Step(2); // 0.117 s
    EXPECT_EQ(early, 1);
    Step(8); // 0.25 s
    EXPECT_NEAR(tr->LocalPosition().x, 0.5f, kTol);
    EXPECT_NEAR(tr->LocalScale().x, 2.0f, kTol);
    Step(15); // 0.5 s
    EXPECT_NEAR(tr->LocalPosition().x, 1.0f, kTol);
    Step(14); // 0.733 s: in the interval
    EXPECT_NEAR(tr->LocalPosition().x, 1.0f, kTol);
    EXPECT_EQ(late, 0);
    Step(2); // 0.767 s
    EXPECT_EQ(late, 1);
    // Frame 60 is 0.25 s into the last move, halfway from 1 to 3. A start read when the sequence
    // was built would be 0 and give 1.5 here.
    Step(14); // 1.0 s: the last move started from x=1, where the first left it
    EXPECT_NEAR(tr->LocalPosition().x, 2.0f, kTol);
    Step(14);
    EXPECT_TRUE(seq->IsActive());
    Step(1); // 1.25 s
    EXPECT_EQ(tr->LocalPosition().x, 3.0f);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
    ASSERT_EQ(seq->Children().size(), 3u);
    for (auto& child : seq->Children()) EXPECT_FALSE(child->IsActive());
}

struct SeqLoopCase {
    LoopType type;
    const char* name;
    glm::vec2 at33; // (x, scale) at 0.55 s: 0.05 s into the second loop
    glm::vec2 end;
    int callbacks;  // the callback at 0.25 s, between the move and the scale
};

TEST_F(TweenTest, SequenceLoopsApplyToTheWholeTimeline) {
    const SeqLoopCase cases[] = {
        // Restart: the scale is put back to 1 before the second loop plays.
        {LoopType::Restart, "restart", {0.2f, 1.0f}, {1.0f, 2.0f}, 2},
        // Yoyo: the second loop plays the timeline backwards, ending where it began.
        {LoopType::Yoyo, "yoyo", {1.0f, 1.8f}, {0.0f, 1.0f}, 2},
    };
    for (const auto& c : cases) {
        cstest::ResetAllStatics();
        Transform* t = GameObject::Create("m")->GetTransform();
        int callbacks = 0;
        auto seq = Sequence::Create()
                       ->Append(DOLocalMoveX(t, 1, 0.25f)->SetEase(Ease::Linear))
                       ->AppendCallback([&] { ++callbacks; })
                       ->Append(DOScale(t, 2.0f, 0.25f)->SetEase(Ease::Linear))
                       ->SetLoops(2, c.type);
        Step(33);
        EXPECT_NEAR(t->LocalPosition().x, c.at33.x, kTol) << c.name;
        EXPECT_NEAR(t->LocalScale().x, c.at33.y, kTol) << c.name;
        Step(27);
        EXPECT_FALSE(seq->IsActive()) << c.name;
        EXPECT_EQ(t->LocalPosition().x, c.end.x) << c.name;
        EXPECT_EQ(t->LocalScale().x, c.end.y) << c.name;
        EXPECT_EQ(callbacks, c.callbacks) << c.name;
    }
}

TEST_F(TweenTest, SequenceCallbackCompletesItsOwnSequence) {
    int fired = 0, completes = 0;
    SequencePtr seq;
    seq = Sequence::Create()
              ->Append(DOLocalMoveX(tr, 1, 0.25f))
              ->AppendCallback([&] {
                  ++fired;
                  // Runs inside the sequence's own update at 0.25 s. The remaining move must jump
                  // to y = 2, and the update in progress must not go on to fire this callback or
                  // OnComplete again.
                  seq->Complete();
              })
              ->Append(DOLocalMoveY(tr, 2, 0.25f))
              ->OnComplete([&] { ++completes; });
    Step(20);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_EQ(tr->LocalPosition(), glm::vec3(1, 2, 0));
    Step(20);
    EXPECT_EQ(fired, 1);
}

TEST_F(TweenTest, SequenceRefusesTweensItCannotOwn) {
    auto started = DOLocalMoveX(tr, 1, 1);
    // One frame makes this a started tween, which Append refuses: it stays on its own and the
    // refusal is logged. Append still returns the sequence, so the chain goes on.
    Step(1);
    auto a = DOLocalMoveY(tr, 1, 1);
    auto seq = Sequence::Create()->Append(started)->Append(a);
    EXPECT_FALSE(started->IsNested());
    EXPECT_TRUE(HasLog("already started"));
    auto other = Sequence::Create()->Append(a);
    EXPECT_TRUE(HasLog("already in a sequence"));
    EXPECT_EQ(a->IsNested(), true);
    EXPECT_EQ(other->Children().size(), 0u);
    // The 1 s comes from a alone; had the refused tween been added, the duration would be 2.
    EXPECT_FLOAT_EQ(seq->Duration(), 1.0f);
}

// ---------------------------------------------------------------- links and targets

TEST_F(TweenTest, LinkedTweenDiesWithItsObject) {
    GameObject* owner = GameObject::Create("owner");
    float v = 0;
    int completes = 0, kills = 0;
    auto tw = Tween::Float(0, 1, 1, [&](float x) { v = x; })
                  ->SetLink(owner)
                  ->OnComplete([&] { ++completes; })
                  ->OnKill([&] { ++kills; });
    Step(10);
    Object::Destroy(owner);
    Step(1);
    EXPECT_FALSE(tw->IsActive());
    float frozen = v;
    Step(60);
    EXPECT_EQ(v, frozen);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
}

// Counts placement writes made while its object is already on its way out.
struct WatchedTransform : Transform {
    // Shared by the tests that use this type, so each of them sets it to 0 first.
    static inline int writesWhileDoomed = 0;

protected:
    void OnPlacementChanged() override {
        if (GetGameObject() && GetGameObject()->IsMarkedForDestroy()) ++writesWhileDoomed;
    }
};

TEST_F(TweenTest, TransformTweenNeverTouchesADestroyedTransform) {
    WatchedTransform::writesWhileDoomed = 0;
    Transform* t = GameObject::CreateWith<WatchedTransform>("doomed")->GetTransform();
    int kills = 0, completes = 0;
    // No SetLink here: a transform tween must notice by itself that its target is going. The three
    // cover a running tween, an endless one and one still in its delay at frame 10.
    auto move = DOMove(t, {5, 5, 5}, 1)->OnKill([&] { ++kills; })->OnComplete([&] { ++completes; });
    auto rot = DORotate(t, {0, 90, 0}, 1)->SetLoops(-1, LoopType::Yoyo);
    auto late = DOScale(t, 2.0f, 1)->SetDelay(0.5f);
    Step(10);
    Object::Destroy(t->GetGameObject());
    t = nullptr;
    // The object is marked now and swept at the end of the next frame; from here on nothing
    // may write to it (under ASan a touch after the sweep would also be reported).
    Step(3);
    EXPECT_EQ(WatchedTransform::writesWhileDoomed, 0);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(rot->IsActive());
    EXPECT_FALSE(late->IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 0);
    // Completing a tween that is already dead must do nothing: no write to the gone transform and
    // no OnComplete. The same goes for a Kill that asks for completion.
    move->Complete();
    late->Kill(true);
    EXPECT_EQ(completes, 0);
    Step(3);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceDropsATweenWhoseObjectDiesAndGoesOn) {
    WatchedTransform::writesWhileDoomed = 0;
    Transform* doomedT = GameObject::CreateWith<WatchedTransform>("doomed")->GetTransform();
    Transform* keep = GameObject::Create("keep")->GetTransform();
    auto doomed = DOLocalMoveX(doomedT, 5, 0.5f);
    // doomed is running when its object is destroyed at frame 10, while the scale placed at 1.0 s
    // has not started yet. Both must be passed over without a write.
    auto seq = Sequence::Create()
                   ->Append(doomed)
                   ->Join(DOLocalMoveX(keep, 1, 0.5f)->SetEase(Ease::Linear))
                   ->Append(DOLocalMoveY(keep, 1, 0.5f)->SetEase(Ease::Linear))
                   ->Append(DOScale(doomedT, 0.0f, 0.25f));
    Step(10);
    Object::Destroy(doomedT->GetGameObject());
    doomedT = nullptr;
    Step(35); // 0.75 s
    EXPECT_FALSE(doomed->IsActive());
    EXPECT_NEAR(keep->LocalPosition().x, 1.0f, kTol);
    // At 0.75 s y is halfway through its slot from 0.5 to 1.0 s, so dropping doomed did not pull
    // the later children forward.
    EXPECT_NEAR(keep->LocalPosition().y, 0.5f, kTol);
    Step(30);
    EXPECT_EQ(WatchedTransform::writesWhileDoomed, 0);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_TRUE(seq->IsComplete());
    EXPECT_EQ(keep->LocalPosition(), glm::vec3(1, 1, 0));
}

TEST_F(TweenTest, SequenceInsideASequence) {
    auto inner = Sequence::Create()
                     ->Append(DOLocalMoveX(tr, 1, 0.25f)->SetEase(Ease::Linear))
                     ->Append(DOLocalMoveX(tr, 2, 0.25f)->SetEase(Ease::Linear));
    auto outer = Sequence::Create()->Append(DOScale(tr, 2.0f, 0.25f)->SetEase(Ease::Linear))->Append(inner);
    EXPECT_FLOAT_EQ(outer->Duration(), 0.75f);
    Step(24); // 0.4 s: 0.15 s into the inner sequence
    EXPECT_NEAR(tr->LocalScale().x, 2.0f, kTol);
    EXPECT_NEAR(tr->LocalPosition().x, 0.6f, kTol);
    Step(12); // 0.6 s
    // 0.6 s on outer is 0.35 s into inner, which began at 0.25. That is 0.1 s into its second
    // move: 1 + 0.1 / 0.25 = 1.4.
    EXPECT_NEAR(tr->LocalPosition().x, 1.4f, kTol);
    Step(9);
    EXPECT_FALSE(outer->IsActive());
    EXPECT_FALSE(inner->IsActive());
    EXPECT_EQ(tr->LocalPosition().x, 2.0f);
}

TEST_F(TweenTest, LinkToDeactivation) {
    GameObject* owner = GameObject::Create("owner");
    float paused = 0, killed = 0;
    auto p = Tween::Float(0, 1, 1, [&](float x) { paused = x; })
                 ->SetEase(Ease::Linear)
                 ->SetLink(owner, LinkBehaviour::PauseOnDisable);
    auto k = Tween::Float(0, 1, 1, [&](float x) { killed = x; })->SetLink(owner, LinkBehaviour::KillOnDisable);
    auto d = Tween::Float(0, 1, 1, [](float) {})->SetLink(owner);
    Step(15);
    owner->SetActive(false);
    Step(30);
    EXPECT_NEAR(paused, 0.25f, kTol);
    EXPECT_TRUE(p->IsActive());
    EXPECT_FALSE(k->IsActive());
    EXPECT_TRUE(d->IsActive()) << "plain links only care about destroy";
    owner->SetActive(true);
    // The 30 inactive frames did not count for the paused tween, so 15 + 15 active frames bring it
    // to 0.5.
    Step(15);
    EXPECT_NEAR(paused, 0.5f, kTol);
}

TEST_F(TweenTest, KillByTargetAndById) {
    Transform* other = GameObject::Create("other")->GetTransform();
    auto a = DOLocalMoveX(tr, 1, 1);
    auto b = DOScale(tr, 2.0f, 1);
    auto c = DOLocalMoveX(other, 1, 1)->SetId("ui");
    auto nested = DOLocalMoveY(other, 1, 1);
    auto seq = Sequence::Create()->Append(nested)->SetId("intro");
    EXPECT_TRUE(Tween::IsTweening(go));
    // Both tweens were made on the Transform, yet passing its GameObject finds them; the result is
    // the number killed.
    EXPECT_EQ(Tween::Kill(go), 2);
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_TRUE(c->IsActive());
    EXPECT_FALSE(Tween::IsTweening(tr));
    // The true flag completes the tween before killing it, so x lands on 1. It also leaves nested
    // as the last tween on other, which the next count depends on.
    EXPECT_EQ(Tween::KillId("ui", true), 1);
    EXPECT_EQ(other->LocalPosition().x, 1.0f);
    EXPECT_TRUE(Tween::IsTweening(other)) << "the tween inside the sequence";
    // Reaches into the sequence and kills the child, but the sequence itself plays on and is the
    // one left for KillAll.
    EXPECT_EQ(Tween::Kill(other), 1);
    EXPECT_FALSE(nested->IsActive());
    EXPECT_TRUE(seq->IsActive());
    EXPECT_EQ(Tween::KillAll(), 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, ResetKillsEverythingWithoutCallbacks) {
    int fired = 0;
    // Attached to kill, completion and timeline callbacks alike, so one number shows whether one
    // of them ran.
    auto count = [&] { ++fired; };
    auto a = DOLocalMoveX(tr, 1, 1)->OnKill(count)->OnComplete(count);
    auto child = Tween::Float(0, 1, 1, [](float) {})->OnKill(count);
    auto seq = Sequence::Create()->Append(child)->AppendCallback(count)->OnKill(count);
    Step(5);
    // Must end the tweens silently, where a Kill would call OnKill.
    World::System<TweenSystem>()->Reset();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(child->IsActive());
    EXPECT_FALSE(seq->IsActive());
    // 120 frames go past the 1 s at which OnComplete and the timeline callback would have been
    // due.
    Step(120);
    EXPECT_EQ(fired, 0);
}

// ---------------------------------------------------------------- awaiting

struct Host : Behaviour {};

TEST_F(TweenTest, WaitForCompletionResumesARoutine) {
    Host* host = go->AddComponent<Host>();
    Transform* other = GameObject::Create("other")->GetTransform();
    int64_t doneFrame = -1, killedFrame = -1;
    auto tw = DOLocalMoveX(tr, 1, 0.5f);
    auto endless = DOLocalMoveX(other, 1, 0.5f)->SetLoops(-1);
    // The tween handle is passed by value, so the coroutine frame holds its own copy across the
    // wait; frame is a reference and must outlive the routine. The lambda captures nothing, so a
    // resumed routine does not depend on its closure.
    auto waitFor = [](TweenPtr t, int64_t& frame) -> Routine {
        co_await t->WaitForCompletion();
        frame = Time::FrameCount();
    };
    host->StartCoroutine(waitFor(tw, doneFrame));
    host->StartCoroutine(waitFor(endless, killedFrame));
    Step(30); // the tween completes in frame 30's tween pass, after routines ran
    EXPECT_EQ(doneFrame, -1);
    Step(1);
    EXPECT_EQ(doneFrame, 31);
    // An endless tween does not complete, so this kill is what releases the waiting routine, in
    // the next frame.
    endless->Kill();
    Step(1);
    EXPECT_EQ(killedFrame, 32);
}

} // namespace
