/*
 * Emits, ages and moves particles on the CPU. Simulate drives it all: it applies playOnAwake once,
 * moves the living, then emits by rate and by burst through Emit, which builds each particle with
 * NewParticle. Play and Stop only change the emission state that the next Simulate reads, while
 * Emit and the particle setters act on the live list at once.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include "engine/core/Transform.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;
constexpr uint32_t kDefaultSeed = 0x9E3779B9u;
} // namespace

float ParticleSystem::Random01() {
    // Xorshift can't leave zero, so 0 serves as "not seeded yet". The seed is read at the first
    // draw; changing randomSeed later, or calling Play again, doesn't restart the sequence.
    if (_rng == 0) _rng = randomSeed ? randomSeed : kDefaultSeed;
    // xorshift32: cheap, and private to this emitter so effects never disturb game randomness.
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return float(_rng >> 8) / float(1u << 24);
}

float ParticleSystem::Pick(const Range& r) {
    // A constant range consumes no random number.
    if (r.max == r.min) return r.min;
    return r.min + (r.max - r.min) * Random01();
}

glm::mat4 ParticleSystem::SimulationToWorld() const {
    if (simulationSpace == SimulationSpace::World) return glm::mat4(1.0f);
    return GetTransform()->LocalToWorldMatrix();
}

Particle ParticleSystem::NewParticle() {
    const float twoPi = glm::two_pi<float>();
    glm::vec3 pos, dir;
    if (shape == Shape::Sphere) {
        float z = Random01() * 2.0f - 1.0f, phi = twoPi * Random01();
        float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {s * std::cos(phi), s * std::sin(phi), z};
        // The cube root spreads points evenly through the volume: a draw of 0.125 lands at half
        // the radius, and that inner ball holds one eighth of the volume.
        pos = dir * (shapeRadius * std::cbrt(Random01()));
    } else {
        // A point on the base disc; the further out, the wider its direction leans.
        float u = std::sqrt(Random01()), phi = twoPi * Random01();
        pos = {shapeRadius * u * std::cos(phi), shapeRadius * u * std::sin(phi), 0.0f};
        // With a 25 degree angle, a point halfway out (u = 0.5) leans 12.5 degrees. At radius 0
        // all points coincide, so the lean is drawn separately.
        float lean = glm::radians(shapeAngle) * (shapeRadius > 0.0f ? u : Random01());
        dir = {std::sin(lean) * std::cos(phi), std::sin(lean) * std::sin(phi), std::cos(lean)};
    }
    Particle p;
    glm::vec3 velocity = dir * Pick(startSpeed);
    // World-space particles take the emitter's pose at birth and stay behind when it moves; local
    // ones follow it through SimulationToWorld.
    if (simulationSpace == SimulationSpace::World) {
        const Transform* t = GetTransform();
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformDirection(velocity);
    } else {
        p.position = pos;
        p.velocity = velocity;
    }
    p.startLifetime = std::max(1e-4f, Pick(startLifetime));
    p.remainingLifetime = p.startLifetime;
    p.size = Pick(startSize);
    p.color = startColor;
    return p;
}

void ParticleSystem::Play() {
    _decided = true;
    // Playing again mid-cycle doesn't restart the cycle.
    if (_playing) return;
    _playing = true;
    _time = 0.0f;
    _emitCarry = 0.0f;
    _nextBurst = 0;
}

void ParticleSystem::Stop(bool clear) {
    _decided = true;
    _playing = false;
    if (clear) _particles.clear();
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count) {
    // Lowering maxParticles below the live count gives no room but removes nobody.
    int room = std::max(0, maxParticles - ParticleCount());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) _particles.push_back(NewParticle());
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out.assign(_particles.begin(), _particles.end());
    return ParticleCount();
}

int ParticleSystem::GetParticles(Particle* out, int capacity) const {
    int n = std::min(std::max(0, capacity), ParticleCount());
    std::copy_n(_particles.begin(), n, out);
    return n;
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles) {
    SetParticles(particles.data(), static_cast<int>(particles.size()));
}

void ParticleSystem::SetParticles(const Particle* particles, int count) {
    _particles.clear();
    for (int i = 0; i < count && ParticleCount() < maxParticles; ++i)
        if (particles[i].remainingLifetime > 0.0f) _particles.push_back(particles[i]);
}

void ParticleSystem::WriteParticles(int first, const Particle* particles, int count) {
    first = std::max(0, first);
    if (first >= ParticleCount() || count <= 0) return;
    // With 10 live, first = 8 and count = 5, end is 10 and two values are copied.
    int end = first + std::min(count, ParticleCount() - first);
    std::copy(particles, particles + (end - first), _particles.begin() + first);
    std::erase_if(_particles, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
}

void ParticleSystem::Simulate(float dt) {
    if (!_decided) {
        _decided = true;
        if (playOnAwake) Play();
    }
    // Tested after playOnAwake, so a system starts even while time is paused.
    if (dt <= 0.0f) return;

    // Age and move what is alive first, so particles born this step start whole.
    glm::vec3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    // With w = 0 the matrix's translation leaves gravity untouched.
    if (simulationSpace == SimulationSpace::Local)
        gravity = glm::vec3(GetTransform()->WorldToLocalMatrix() * glm::vec4(gravity, 0.0f));
    for (auto& p : _particles) {
        p.remainingLifetime -= dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

    if (!_playing) return;
    // Bursts fire in time order within each cycle; _nextBurst is the first not yet fired.
    auto byTime = [](const Burst& a, const Burst& b) { return a.time < b.time; };
    // Filled only when the bursts are out of order; the public list keeps its own order.
    std::vector<Burst> sortedCopy;
    if (!std::is_sorted(bursts.begin(), bursts.end(), byTime)) {
        sortedCopy = bursts;
        std::stable_sort(sortedCopy.begin(), sortedCopy.end(), byTime);
    }
    const std::vector<Burst>& ordered = sortedCopy.empty() ? bursts : sortedCopy;
    auto fireBurstsUpTo = [&](float t) {
        while (_nextBurst < ordered.size() && ordered[_nextBurst].time <= t) Emit(ordered[_nextBurst++].count);
    };
    // The minimum keeps the loop below finite when duration is 0.
    float cycle = std::max(duration, 0.01f);
    // The fraction carries over: at 10 per second and dt 0.25, 2.5 gives 2 now, and the next
    // step's 3.0 gives 3.
    _emitCarry += std::max(0.0f, rateOverTime) * dt;
    int due = static_cast<int>(_emitCarry);
    _emitCarry -= float(due);
    Emit(due);

    _time += dt;
    // A long step may cross several cycles: with a 1 s cycle, reaching 2.5 finishes the first,
    // fires all of the second, then the bursts up to 0.5 of the third.
    while (_time >= cycle) {
        fireBurstsUpTo(cycle);
        if (!looping) {
            _time = cycle;
            _playing = false;
            return;
        }
        _time -= cycle;
        _nextBurst = 0;
    }
    fireBurstsUpTo(_time);
}

} // namespace engine
