/*
 * Checks the life of particles from emission to death, by stepping the engine and reading the
 * particles back. Each test sets the fields of a ParticleSystem, starts it with Emit or Play,
 * advances time with Step or StepSeconds, and then looks at counts, copied particles or the draw
 * list. Most systems come from MakeSystem, which silences automatic emission so that counts are
 * exact. Where playback is tested, long lifetimes keep particles from dying, and the live count
 * equals the number emitted.
 */
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Fixture that adds the render system to the engine set up by its base, whose SetUp therefore runs
// first.
class ParticleTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RenderSystem::Install();
    }
    // A quiet emitter: nothing comes out unless the test asks.
    ParticleSystem* MakeSystem(glm::vec3 pos = {0, 0, 0}) {
        auto* go = GameObject::Create("Particles");
        go->GetTransform()->SetPosition(pos);
        auto* ps = go->AddComponent<ParticleSystem>();
        // Set after AddComponent but before the first step, which is early enough: a system made
        // here is not playing until Play is called. Zero speed keeps particles where they were
        // emitted.
        ps->playOnAwake = false;
        ps->rateOverTime = 0.0f;
        ps->startSpeed = 0.0f;
        return ps;
    }
};

TEST_F(ParticleTest, EmittedParticlesLiveTheirLifetimeThenDie) {
    auto* ps = MakeSystem();
    ps->startLifetime = 0.5f;
    ps->Emit(10);
    EXPECT_EQ(ps->ParticleCount(), 10);
    EXPECT_TRUE(ps->IsAlive());
    // Emit works without playback, so a system can be alive, having particles, while it is not
    // playing.
    EXPECT_FALSE(ps->IsPlaying());
    std::vector<Particle> buf;
    ASSERT_EQ(ps->GetParticles(buf), 10);
    for (const auto& p : buf) {
        EXPECT_FLOAT_EQ(p.startLifetime, 0.5f);
        EXPECT_FLOAT_EQ(p.remainingLifetime, 0.5f);
    }
    StepSeconds(0.25);
    ps->GetParticles(buf);
    ASSERT_EQ(buf.size(), 10u);
    EXPECT_NEAR(buf[0].remainingLifetime, 0.25f, 1e-4f);
    // Brings the total to 0.55 seconds, just past the lifetime of 0.5.
    StepSeconds(0.3);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, EmitStopsAtMaxParticles) {
    auto* ps = MakeSystem();
    ps->maxParticles = 7;
    ps->Emit(5);
    ps->Emit(5);
    // The second call has room for two of its five particles.
    EXPECT_EQ(ps->ParticleCount(), 7);
}

TEST_F(ParticleTest, SetParticlesWritesBackAndDropsTheDead) {
    auto* ps = MakeSystem();
    ps->Emit(3);
    std::vector<Particle> buf;
    ps->GetParticles(buf);
    buf[0].position = {1, 2, 3};
    buf[1].position = {-4, 5, 6};
    // A lifetime of zero marks the particle dead; SetParticles then removes it and keeps the
    // others in order.
    buf[2].remainingLifetime = 0.0f;
    ps->SetParticles(buf);
    std::vector<Particle> again;
    ASSERT_EQ(ps->GetParticles(again), 2);
    EXPECT_EQ(again[0].position, glm::vec3(1, 2, 3));
    EXPECT_EQ(again[1].position, glm::vec3(-4, 5, 6));

    // The written positions are what gets simulated and drawn.
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::Nothing;
    cam->GetTransform()->SetPosition({0, 0, -10});
    Step();
    const auto& cmds = RenderSystem::LastDrawList().cmds;
    // One command holding one batch is expected: both particles share it, at four vertices and six
    // indices each.
    ASSERT_EQ(cmds.size(), 1u);
    ASSERT_TRUE(cmds[0].camera);
    ASSERT_EQ(cmds[0].camera->quads.size(), 1u);
    const auto& quads = cmds[0].camera->quads[0];
    ASSERT_EQ(quads.vertices.size(), 8u); // two squares
    EXPECT_EQ(quads.indices.size(), 12u);
    // Each square is centred on its particle.
    for (int q = 0; q < 2; ++q) {
        glm::vec3 centre{0.0f};
        // The mean of the four corners is the centre of the square. The squares may come in either
        // order, so each is compared with both positions.
        for (int k = 0; k < 4; ++k) centre += quads.vertices[size_t(q * 4 + k)].pos * 0.25f;
        const bool first = glm::distance(centre, glm::vec3(1, 2, 3)) < 1e-3f;
        const bool second = glm::distance(centre, glm::vec3(-4, 5, 6)) < 1e-3f;
        EXPECT_TRUE(first || second) << centre.x << ", " << centre.y << ", " << centre.z;
    }
}

TEST_F(ParticleTest, WriteParticlesOverwritesARunAndKeepsTheRest) {
    auto* ps = MakeSystem();
    ps->Emit(5);
    std::vector<Particle> before;
    ps->GetParticles(before);
    // Each x equals the particle's index, so the values left later show which slots were
    // overwritten, moved or dropped.
    for (int i = 0; i < 5; ++i) before[static_cast<size_t>(i)].position = {float(i), 0, 0};
    ps->SetParticles(before);

    // Two read from index 1: the second of them has died; a third value lies past the live count.
    Particle run[3] = {before[1], before[2], before[4]};
    run[0].position = {10, 0, 0};
    run[1].remainingLifetime = 0.0f;
    // Writes run[0] to slot 1 and run[1] to slot 2. The count of 2 leaves run[2] out, and the dead
    // slot 2 is then removed, so x goes from 0, 1, 2, 3, 4 to 0, 10, 3, 4.
    ps->WriteParticles(1, run, 2);
    std::vector<Particle> after;
    ASSERT_EQ(ps->GetParticles(after), 4);
    EXPECT_EQ(after[0].position.x, 0.0f);
    EXPECT_EQ(after[1].position.x, 10.0f);
    EXPECT_EQ(after[2].position.x, 3.0f);
    EXPECT_EQ(after[3].position.x, 4.0f);

    // A run reaching past the end is cut at the live count; one starting past it writes nothing.
    run[0].position = {20, 0, 0};
    run[1].position = {21, 0, 0};
    run[1].remainingLifetime = 1.0f;
    // Four particles are live, so from slot 3 just run[0] fits. run[1] was given life again above,
    // so it would show up as an extra particle if it were written.
    ps->WriteParticles(3, run, 3);
    ps->WriteParticles(9, run, 3);
    ASSERT_EQ(ps->GetParticles(after), 4);
    EXPECT_EQ(after[2].position.x, 3.0f);
    EXPECT_EQ(after[3].position.x, 20.0f);
}

TEST_F(ParticleTest, PlayingEmitsByRateAndBurstsAndEndsWithoutLooping) {
    auto* ps = MakeSystem();
    ps->startLifetime = 10.0f;
    ps->rateOverTime = 30.0f;
    // Listed out of time order on purpose of the check: the burst at 0 must fire first although it
    // stands second.
    ps->bursts = {{0.5f, 100}, {0.0f, 5}};
    ps->looping = false;
    ps->duration = 1.0f;
    ps->Play();
    Step();
    EXPECT_EQ(ps->ParticleCount(), 5) << "the burst at 0 fires at once, the rate has not reached one";
    StepSeconds(0.5);
    // Half a second at 30 per second adds about 15 to the two bursts; one either way allows for
    // frame boundaries.
    EXPECT_GE(ps->ParticleCount(), 5 + 100 + 14);
    EXPECT_LE(ps->ParticleCount(), 5 + 100 + 16);
    // Takes the time past the duration of 1 second, so the rate has given its full 30 and playback
    // ends, while the particles, with 10 seconds to live, remain.
    StepSeconds(0.6);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_NEAR(ps->ParticleCount(), 5 + 100 + 30, 1);
    int after = ps->ParticleCount();
    Step(10);
    EXPECT_EQ(ps->ParticleCount(), after) << "stopped systems emit no more";
}

// Looping is left at its default, which has to be on here. The burst comes 0.1 into each cycle, at
// 0.1, 0.6 and 1.1 seconds, so 1.2 seconds give 3 * 4 = 12.
TEST_F(ParticleTest, LoopingRefiresBurstsEachCycle) {
    auto* ps = MakeSystem();
    ps->startLifetime = 10.0f;
    ps->bursts = {{0.1f, 4}};
    ps->duration = 0.5f;
    ps->Play();
    StepSeconds(1.2); // cycles start at 0, 0.5 and 1.0
    EXPECT_EQ(ps->ParticleCount(), 12);
    // Passing true removes the live particles at once, without waiting for a step.
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

// Builds the system by hand because MakeSystem turns playOnAwake off; 60 per second for half a
// second gives 30.
TEST_F(ParticleTest, PlayOnAwakeStartsByItself) {
    auto* go = GameObject::Create("Default");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->rateOverTime = 60.0f;
    StepSeconds(0.5);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_NEAR(ps->ParticleCount(), 30, 1);
}

TEST_F(ParticleTest, GravityPullsDownAndSpeedFollowsTheCone) {
    auto* ps = MakeSystem();
    ps->startLifetime = 5.0f;
    ps->startSpeed = 2.0f;
    // With no angle and no radius the cone shrinks to a single ray, which makes the start velocity
    // exact.
    ps->shapeAngle = 0.0f;
    ps->shapeRadius = 0.0f;
    ps->gravityModifier = 1.0f;
    ps->Emit(1);
    std::vector<Particle> buf;
    ps->GetParticles(buf);
    EXPECT_EQ(buf[0].velocity, glm::vec3(0, 0, 2)) << "a zero-angle cone emits straight along +z";
    StepSeconds(1.0);
    ps->GetParticles(buf);
    EXPECT_NEAR(buf[0].velocity.y, -9.81f, 1e-3f);
    EXPECT_NEAR(buf[0].velocity.z, 2.0f, 1e-4f);
    // Falling for a second from rest covers about 4.9 units; the looser bound leaves room for the
    // error of stepping in frames.
    EXPECT_LT(buf[0].position.y, -4.0f);
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhetherParticlesMoveWithTheEmitter) {
    struct Case {
        ParticleSystem::SimulationSpace space;
        glm::vec3 worldAfterMove;
    };
    const Case cases[] = {{ParticleSystem::SimulationSpace::Local, {10, 0, 0}},
                          {ParticleSystem::SimulationSpace::World, {0, 0, 0}}};
    for (const auto& c : cases) {
        auto* ps = MakeSystem();
        ps->simulationSpace = c.space;
        // Without a radius the particle starts exactly at the emitter's origin, which the exact
        // comparison below needs.
        ps->shapeRadius = 0.0f;
        ps->Emit(1);
        ps->GetTransform()->SetPosition({10, 0, 0});
        // No step runs between the move and this read, so the difference comes from the matrix: in
        // local space it carries the emitter's new position, in world space it does not.
        glm::vec3 world = glm::vec3(ps->SimulationToWorld() * glm::vec4(ps->Particles()[0].position, 1.0f));
        EXPECT_EQ(world, c.worldAfterMove);
        Object::Destroy(ps->GetGameObject());
        // Steps once after Destroy, before the next case builds its own system.
        Step();
    }
}

TEST_F(ParticleTest, InactiveSystemsDoNotAge) {
    auto* ps = MakeSystem();
    ps->startLifetime = 1.0f;
    ps->Emit(2);
    ps->GetGameObject()->SetActive(false);
    // Twice the lifetime, so both particles would be gone if time had counted while the object was
    // inactive.
    StepSeconds(2.0);
    ps->GetGameObject()->SetActive(true);
    EXPECT_EQ(ps->ParticleCount(), 2);
}

} // namespace
