#pragma once
#include <array>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Particle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "framework/shell/TQAppDefine.h"

namespace TQUL::Utils {

// Coins that burst from one object and fly into another: drives the particle emitter on its own
// object and, during each particle's last second of life, pulls it onto the target ever faster,
// so it lands there as it dies.
//
// Use (the shop's "bought" feedback, say): put it on an object with a ParticleSystem whose
// start lifetime is above 1 s (speed, spread and size are the emitter's), set the two cash
// sprites, then call CreateParticle(type, button, coinCounter, n). Only the last source and
// target are kept: a new call redirects every live particle of the emitter to its target, and
// particles stop homing (and fly on as the emitter moves them) once the target is destroyed.
class TQParticleHoming : public engine::Behaviour {
public:
    // The most particles handled per frame; the buffer is shared by every instance.
    static constexpr int BUFFER_SIZE = 1000;

    engine::Ref<engine::GameObject> _start;
    engine::Ref<engine::GameObject> _target;
    engine::SpritePtr _spriteNormalCash;
    engine::SpritePtr _spriteSuperCash;
    float _reactionDistance = 5.0f; // exponent of the homing curve: higher waits longer, then snaps
    engine::Ref<engine::ParticleSystem> _system; // the object's own emitter when left unset

    // Remembers source and target, shows the cash type's sprite, moves the emitter to the
    // source's world position and emits `particleCount` particles at once. Without an emitter
    // (none on the object) nothing is emitted.
    void CreateParticle(TQAppDefine::CashTypeEnum type, engine::GameObject* start, engine::GameObject* target,
                        int particleCount);

    // Awake: adds a ParticleSystem when the object has none (the homing needs one).
    // Start: takes the object's emitter when _system is unset.
    // Update: bends the live particles toward the target (nothing without a live target).
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::ParticleSystem* System();
    static inline std::array<engine::Particle, BUFFER_SIZE> _buffer{};
};

} // namespace TQUL::Utils
