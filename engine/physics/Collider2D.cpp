/*
 * Holds the settings of a 2D collider and registers it with the shared Physics2DWorld. Changes to
 * shape or material only mark it dirty, and the fixture is rebuilt in a later step. Disabling,
 * deactivating or destroying it releases the fixture at once, while enabling it waits for the next
 * step.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider2D::Collider2D() { Physics2DWorld::Get().colliders.push_back(this); }

Collider2D::~Collider2D() {
    // Only Box2D state here: the owning object may be half torn down already.
    auto& w = Physics2DWorld::Get();
    w.ReleaseFixture(*this, true);
    w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), this), w.colliders.end());
}

void Collider2D::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) Physics2DWorld::Get().ReleaseFixture(*this, true);
}

void Collider2D::SetIsTrigger(bool trigger) {
    // Setting the same value again must not mark it dirty, because a rebuild would restart the
    // contacts.
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    _dirty = true;
}

void Collider2D::SetOffset(const glm::vec2& offset) {
    _offset = offset;
    _dirty = true;
}

void Collider2D::SetDensity(float d) {
    _density = d;
    _dirty = true;
}

void Collider2D::SetFriction(float f) {
    _friction = f;
    _dirty = true;
}

void Collider2D::SetBounciness(float b) {
    _bounciness = b;
    _dirty = true;
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    GameObject* go = GetGameObject();
    // Searched anew on each call, so the answer follows changes to the hierarchy.
    return go && !go->IsDestroyed() ? go->GetComponentInParent<Rigidbody2D>() : nullptr;
}

bool Collider2D::OverlapPoint(const glm::vec2& point) const {
    // Tests the fixture as last built, so offset or size changes made since then do not count yet.
    return _fixture && _fixture->TestPoint(b2Vec2(point.x, point.y));
}

void Collider2D::OnActiveChanged(bool activeInHierarchy) {
    if (!activeInHierarchy) Physics2DWorld::Get().ReleaseFixture(*this, true);
}

void Collider2D::OnComponentDestroy() { Physics2DWorld::Get().ReleaseFixture(*this, true); }

} // namespace engine
