#pragma once
#include "engine/core/InstanceList.h"
#include <cstdint>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Component.h"
#include "engine/render/Particle.h"
#include "engine/render/Sprite.h"

namespace engine {

// An emitter of short-lived billboard particles. The render system steps every playing or
// still-alive system once per frame after LateUpdate (scaled time unless useUnscaledTime),
// then draws the particles as camera-facing squares with the first of `sprites` (a soft round
// dot without one). The cone shape emits along the object's +z.
class ParticleSystem : public Component, public InstanceList<ParticleSystem> {
public:
    // A value picked uniformly in [min, max] for each new particle.
    struct Range {
        float min = 0.0f, max = 0.0f;
        Range(float v = 0.0f) : min(v), max(v) {}
        Range(float lo, float hi) : min(lo), max(hi) {}
    };
    struct Burst {
        float time = 0.0f; // seconds into each cycle
        int count = 10;
    };
    enum class Shape { Cone, Sphere };
    enum class SimulationSpace { Local, World };

    // ---- main
    float duration = 5.0f; // one cycle, seconds
    bool looping = true;
    bool playOnAwake = true; // starts at the first frame it is simulated, unless Play/Stop came first
    Range startLifetime{5.0f};
    Range startSpeed{5.0f};
    Range startSize{1.0f};
    glm::vec4 startColor{1.0f};
    float gravityModifier = 0.0f; // multiples of 9.81 m/s^2 downwards (world -y)
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    uint32_t randomSeed = 0; // 0: a fixed default, so runs repeat

    // ---- emission
    float rateOverTime = 10.0f; // particles per second while playing
    std::vector<Burst> bursts;

    // ---- shape
    Shape shape = Shape::Cone;
    float shapeAngle = 25.0f; // cone: half-angle of the spread, degrees
    float shapeRadius = 1.0f; // cone: base disc; sphere: volume

    // ---- drawing
    std::vector<SpritePtr> sprites;
    int sortingOrder = 0;

    // ---- control
    void Play();
    // Stops emitting; live particles play out unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emits n particles at once, playing or not.
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    // Playing, or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    float Time() const { return _time; } // into the current cycle

    // ---- live particles (in simulation space)
    // Copies the live particles into `out` (resized to their count); returns the count.
    int GetParticles(std::vector<Particle>& out) const;
    // Copies at most `capacity` particles into `out`; returns how many.
    int GetParticles(Particle* out, int capacity) const;
    // Replaces the live particles; those with no remaining lifetime are dropped, and at most
    // maxParticles are kept.
    void SetParticles(const std::vector<Particle>& particles);
    void SetParticles(const Particle* particles, int count);
    // Overwrites the live particles from index `first` on with `count` values, leaving the rest
    // as they are (a reader working through a fixed buffer writes back only what it read). Values
    // past the live count are ignored; particles left with no remaining lifetime are dropped.
    void WriteParticles(int first, const Particle* particles, int count);
    const std::vector<Particle>& Particles() const { return _particles; }

    // Advances the simulation by dt seconds (the render system calls this each frame).
    void Simulate(float dt);
    // Simulation space -> world: the object's transform in local space, identity in world space.
    glm::mat4 SimulationToWorld() const;

private:
    Particle NewParticle();
    float Random01();
    float Pick(const Range& r);

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _decided = false; // Play/Stop or playOnAwake has been applied
    float _time = 0.0f;
    float _emitCarry = 0.0f;
    size_t _nextBurst = 0;
    uint32_t _rng = 0;
};

} // namespace engine
