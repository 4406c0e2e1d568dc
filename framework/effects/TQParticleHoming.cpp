#include "framework/effects/TQParticleHoming.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Transform.h"

namespace TQUL::Utils {

engine::ParticleSystem* TQParticleHoming::System() { return _system.Get(); }

void TQParticleHoming::Awake() {
    if (!GetGameObject()->GetComponent<engine::ParticleSystem>()) GetGameObject()->AddComponent<engine::ParticleSystem>();
}

void TQParticleHoming::Start() {
    if (!_system) _system = engine::Ref<engine::ParticleSystem>(GetGameObject()->GetComponent<engine::ParticleSystem>());
}

void TQParticleHoming::CreateParticle(TQAppDefine::CashTypeEnum type, engine::GameObject* start,
                                      engine::GameObject* target, int particleCount) {
    _start = engine::Ref<engine::GameObject>(start);
    _target = engine::Ref<engine::GameObject>(target);
    // Called before the first frame, the emitter may not be taken yet.
    if (!_system) Start();
    engine::ParticleSystem* ps = System();
    if (!ps) return;

    // The emitter draws its first sprite, so the cash sprite takes the first place; any further
    // sprites of the emitter stay behind it.
    const engine::SpritePtr& sprite =
        type == TQAppDefine::CashTypeEnum::SuperCash ? _spriteSuperCash : _spriteNormalCash;
    if (!ps->sprites.empty()) ps->sprites.erase(ps->sprites.begin());
    if (sprite) ps->sprites.insert(ps->sprites.begin(), sprite);

    if (start) ps->GetTransform()->SetPosition(start->GetTransform()->Position());
    ps->Emit(particleCount);
}

void TQParticleHoming::Update() {
    engine::GameObject* target = _target.Get();
    engine::ParticleSystem* ps = System();
    if (!target || !ps) return;

    const glm::vec3 T = target->GetTransform()->Position();
    const glm::mat4 toWorld = ps->SimulationToWorld();
    const glm::mat4 toLocal = glm::inverse(toWorld);
    const int n = ps->GetParticles(_buffer.data(), BUFFER_SIZE);
    for (int i = 0; i < n; ++i) {
        engine::Particle& p = _buffer[static_cast<size_t>(i)];
        if (p.remainingLifetime >= 1.0f) continue;
        glm::vec3 P = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
        float t = std::clamp(std::pow(1.0f - p.remainingLifetime / p.startLifetime, _reactionDistance), 0.0f, 1.0f);
        p.position = glm::vec3(toLocal * glm::vec4(P + (T - P) * t, 1.0f));
    }
    // Only what was read goes back: particles past the buffer keep their own motion.
    ps->WriteParticles(0, _buffer.data(), n);
}

} // namespace TQUL::Utils
