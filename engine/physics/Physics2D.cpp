/*
 * Mirrors the 2D components into a Box2D world, steps it and reports the contacts. Step fixes the
 * order: transforms go to bodies, colliders get their fixtures, Box2D advances, moved bodies are
 * written back to transforms, and Deliver calls the listeners. During Box2D's callbacks
 * ContactRecorder only queues events, since the world is locked then and must not be changed by
 * game code. The world, the component lists and the queue live in the single Physics2DWorld, and
 * the Physics2D functions are a thin front for it.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/IContactListener2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Box2D's own slop: smaller shapes would be degenerate.
constexpr float kMinExtent = 0.001f;

// Brings an angle into -pi to pi, so 350 degrees becomes -10 and angles a full turn apart compare
// as equal.
float WrapAngle(float a) { return std::remainder(a, 2.0f * kPi); }

// The z rotation of a transform in radians, read off its rotated x axis (exact for the pure z
// rotations 2D objects carry).
float PlanarAngle(const Transform& t) {
    glm::vec3 x = t.Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x);
}

glm::vec2 PlanarPosition(const Transform& t) {
    glm::vec3 p = t.Position();
    return {p.x, p.y};
}

// The tolerance is absolute up to a magnitude of 1 and relative beyond it: 0.00001 near the
// origin, 0.01 at 1000, where floats are coarser.
bool Near(float a, float b) { return std::abs(a - b) <= 1e-5f * std::max(1.0f, std::abs(a)); }

bool BodyAt(const b2Body* body, const glm::vec2& p, float angle) {
    b2Vec2 bp = body->GetPosition();
    // Box2D angles keep growing past a full turn while the Transform's angle does not, hence the
    // wrapped difference.
    return Near(bp.x, p.x) && Near(bp.y, p.y) && std::abs(WrapAngle(body->GetAngle() - angle)) <= 1e-5f;
}

void MoveBodyTo(b2Body* body, const Transform& t) {
    glm::vec2 p = PlanarPosition(t);
    float a = PlanarAngle(t);
    // A Transform that still agrees with the last write-back leaves the body alone; only a move
    // made from elsewhere teleports it. Setting it regardless would feed rounding from the
    // Transform back into the simulation.
    if (!BodyAt(body, p, a)) body->SetTransform(b2Vec2(p.x, p.y), a);
}

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

bool Wanted(const Component& c) {
    GameObject* go = c.GetGameObject();
    return go && !c.IsDestroyed() && !go->IsDestroyed() && go->ActiveInHierarchy();
}

// Calls `fn` on every active, enabled behaviour of the collider's object (and of its body's
// object when that is another one) that listens for contacts.
template <class F>
void Notify(Collider2D* c, const char* hook, F&& fn) {
    GameObject* targets[2] = {c->GetGameObject(), nullptr};
    // A collider on a child object reports to its own object and to the one carrying the
    // rigidbody; when they are the same object the second slot stays null, so it is notified once.
    if (Rigidbody2D* rb = c->AttachedRigidbody())
        if (rb->GetGameObject() != targets[0]) targets[1] = rb->GetGameObject();
    for (GameObject* go : targets) {
        if (!go || go->IsDestroyed()) continue;
        // Iterates over a copy, because a hook may add or remove components; the shared pointers
        // also keep each component alive until the loop ends.
        for (auto& comp : std::vector<std::shared_ptr<Component>>(go->Components())) {
            auto* b = dynamic_cast<Behaviour*>(comp.get());
            if (!b || b->IsDestroyed() || !b->IsActiveAndEnabled()) continue;
            // The listener interface is a separate base mixed into the behaviour, so only a
            // dynamic cast can reach it from a Component.
            auto* l = dynamic_cast<IContactListener2D*>(comp.get());
            if (!l) continue;
            // An exception in one hook is logged and goes no further, so the remaining listeners
            // still hear of the contact.
            try {
                fn(l);
            } catch (...) {
                Debug::LogException(std::current_exception(), std::string(hook) + " of " + go->Name());
            }
        }
    }
}

} // namespace

GameObject* Collision2D::GetGameObject() const { return collider ? collider->GetGameObject() : nullptr; }

// ---------------------------------------------------------------- contact recording

void ContactRecorder::Record(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    auto* ca = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
    auto* cb = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
    if (!ca || !cb) return;
    ContactEvent2D e;
    // Held as Ref and not as a raw pointer, because the collider may be destroyed before Deliver
    // reads the event.
    e.a = Ref<Collider2D>(ca);
    e.b = Ref<Collider2D>(cb);
    e.begin = begin;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    // Sensor contacts have no manifold, and an ended contact has no points worth reporting.
    if (begin && !e.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.normal = {wm.normal.x, wm.normal.y};
        for (int i = 0; i < contact->GetManifold()->pointCount; ++i) e.points.emplace_back(wm.points[i].x, wm.points[i].y);
    }
    // Copied now, because the solver may change the velocities before Deliver runs. These are the
    // velocities of the centres of mass, without the share that spin adds at the contact point.
    b2Vec2 va = fa->GetBody()->GetLinearVelocity(), vb = fb->GetBody()->GetLinearVelocity();
    e.velocityA = {va.x, va.y};
    e.velocityB = {vb.x, vb.y};
    events.push_back(std::move(e));
}

// ---------------------------------------------------------------- world

Physics2DWorld& Physics2DWorld::Get() {
    // Never destroyed: components freed during static teardown still unregister safely.
    static auto* w = new Physics2DWorld();
    return *w;
}

b2World& Physics2DWorld::EnsureWorld() {
    // Built on first use. Gravity is read here once; later changes reach the live world through
    // SetGravity.
    if (!world) {
        world = std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y));
        world->SetContactListener(&recorder);
    }
    return *world;
}

void Physics2DWorld::CreateBody(Rigidbody2D& rb) {
    b2World& w = EnsureWorld();
    const Transform& t = *rb.GetTransform();
    glm::vec2 p = PlanarPosition(t);
    b2BodyDef def;
    def.type = ToBox2D(rb._type);
    def.position.Set(p.x, p.y);
    def.angle = PlanarAngle(t);
    def.gravityScale = rb._gravityScale;
    def.fixedRotation = rb._freezeRotation;
    def.linearDamping = rb._drag;
    def.angularDamping = rb._angularDrag;
    def.linearVelocity.Set(rb._velocity.x, rb._velocity.y);
    def.angularVelocity = rb._angularVelocity;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb._body = w.CreateBody(&def);
    if (rb._pendingForce != glm::vec2(0.0f))
        rb._body->ApplyForceToCenter(b2Vec2(rb._pendingForce.x, rb._pendingForce.y), true);
    if (rb._pendingImpulse != glm::vec2(0.0f))
        rb._body->ApplyLinearImpulseToCenter(b2Vec2(rb._pendingImpulse.x, rb._pendingImpulse.y), true);
    if (rb._pendingTorque != 0.0f) rb._body->ApplyTorque(rb._pendingTorque, true);
    // Cleared once applied, so a body that is released and created again does not receive the same
    // push twice.
    rb._pendingForce = rb._pendingImpulse = glm::vec2(0.0f);
    rb._pendingTorque = 0.0f;
}

void Physics2DWorld::ReleaseBody(Rigidbody2D& rb) {
    if (!rb._body) return;
    // Saved into the component because CreateBody starts from these values: a body that is
    // switched off and on again carries on at its old speed.
    b2Vec2 v = rb._body->GetLinearVelocity();
    rb._velocity = {v.x, v.y};
    rb._angularVelocity = rb._body->GetAngularVelocity();
    // Box2D frees the fixtures with the body; their colliders must forget them first.
    for (Collider2D* c : colliders)
        if (c->_body == rb._body) {
            c->_fixture = nullptr;
            c->_body = nullptr;
            c->_dirty = true;
        }
    b2Body* body = rb._body;
    rb._body = nullptr;
    if (world) world->DestroyBody(body); // ends its contacts: recorded, delivered later
}

// Takes the collider out of the simulation. dropOwnBody is false only for a rebuild in place,
// where the static body is used again. The fixture goes before that body, since destroying the
// body first would free the fixture with it and leave c._fixture dangling.
void Physics2DWorld::ReleaseFixture(Collider2D& c, bool dropOwnBody) {
    if (c._fixture && c._body) c._body->DestroyFixture(c._fixture);
    c._fixture = nullptr;
    c._body = nullptr;
    if (dropOwnBody && c._ownBody) {
        b2Body* own = c._ownBody;
        c._ownBody = nullptr;
        if (world) world->DestroyBody(own);
    }
}

// Brings one collider up to date in three stages: choose the body to ride on, work out the shape's
// placement and size in that body's frame, and rebuild the fixture only if something differs from
// the last build.
void Physics2DWorld::SyncCollider(Collider2D& c) {
    b2World& w = EnsureWorld();
    Transform* ct = c.GetTransform();
    Rigidbody2D* rb = c.AttachedRigidbody();
    // A rigidbody without a b2Body, for instance one that is not simulated, counts as absent, and
    // the collider falls back to a static body of its own.
    b2Body* target = rb && rb->_body ? rb->_body : nullptr;
    const Transform* bodyTransform = ct;
    if (target) {
        // The collider has gained a rigidbody since the last step, so its static body and the
        // fixture on it are no longer needed.
        if (c._ownBody) ReleaseFixture(c, true);
        bodyTransform = rb->GetTransform();
    } else {
        if (!c._ownBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            glm::vec2 p = PlanarPosition(*ct);
            def.position.Set(p.x, p.y);
            def.angle = PlanarAngle(*ct);
            c._ownBody = w.CreateBody(&def);
        } else {
            MoveBodyTo(c._ownBody, *ct);
        }
        target = c._ownBody;
    }

    // Placement of the shape in its body's frame, and its size.
    glm::vec3 s3 = ct->LossyScale();
    glm::vec2 scale(std::abs(s3.x), std::abs(s3.y));
    glm::vec2 center;
    float angle = 0.0f;
    if (bodyTransform == ct) {
        // The body already has this object's position and angle, so only scale is left to apply.
        // Its sign is kept: offset (1, 0) under scale (-2, 1) becomes (-2, 0), mirrored with the
        // object.
        center = c._offset * glm::vec2(s3.x, s3.y);
    } else {
        // The shape sits on a child of the body's object, so its world position is turned back by
        // the body's angle. With the body at (5, 0) turned 90 degrees and the shape at (5, 2), d
        // is (0, 2) and the centre becomes (2, 0).
        glm::vec3 wp = ct->TransformPoint(glm::vec3(c._offset, 0.0f));
        b2Vec2 bp = target->GetPosition();
        float ba = target->GetAngle();
        glm::vec2 d(wp.x - bp.x, wp.y - bp.y);
        float cs = std::cos(-ba), sn = std::sin(-ba);
        center = {cs * d.x - sn * d.y, sn * d.x + cs * d.y};
        angle = WrapAngle(PlanarAngle(*ct) - ba);
    }
    // Gathers every input of the fixture so that one loop can detect a change. Slot 0 holds the
    // shape kind, and slots 4 and 5 the half extents of a box or, in 4 alone, the radius of a
    // circle.
    float key[10] = {0.0f, center.x, center.y, angle, 0.0f, 0.0f, c._isTrigger ? 1.0f : 0.0f,
                     c._density, c._friction, c._bounciness};
    const auto* box = dynamic_cast<const BoxCollider2D*>(&c);
    const auto* circle = dynamic_cast<const CircleCollider2D*>(&c);
    if (box) {
        glm::vec2 half = glm::abs(box->Size() * scale) * 0.5f;
        key[0] = 1.0f;
        key[4] = std::max(half.x, kMinExtent);
        key[5] = std::max(half.y, kMinExtent);
    } else if (circle) {
        key[0] = 2.0f;
        key[4] = std::max(std::abs(circle->Radius()) * std::max(scale.x, scale.y), kMinExtent);
    } else {
        return; // an unknown shape kind has nothing to simulate
    }

    if (c._fixture) {
        bool same = c._body == target && !c._dirty;
        // The tolerance absorbs rounding from the trip through transforms and back. An exact
        // comparison could rebuild child colliders step after step, restarting their contacts each
        // time.
        for (int i = 0; same && i < 10; ++i) same = std::abs(key[i] - c._key[i]) <= 1e-4f * std::max(1.0f, std::abs(key[i]));
        if (same) return;
        // The collider's own body must survive here, because target may point to it.
        ReleaseFixture(c, false);
    }
    b2FixtureDef fd;
    fd.density = c._density;
    fd.friction = c._friction;
    fd.restitution = c._bounciness;
    fd.isSensor = c._isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Both shapes are declared outside the branches because fd.shape points at one of them until
    // CreateFixture has cloned it.
    b2PolygonShape poly;
    b2CircleShape disc;
    if (box) {
        poly.SetAsBox(key[4], key[5], b2Vec2(center.x, center.y), angle);
        fd.shape = &poly;
    } else {
        disc.m_p.Set(center.x, center.y);
        disc.m_radius = key[4];
        fd.shape = &disc;
    }
    c._fixture = target->CreateFixture(&fd);
    c._body = target;
    std::copy(std::begin(key), std::end(key), std::begin(c._key));
    c._dirty = false;
}

void Physics2DWorld::Step(float dt) {
    b2World& w = EnsureWorld();
    // 1. Transforms -> bodies; bodies come and go with their components' state.
    for (Rigidbody2D* rb : std::vector<Rigidbody2D*>(bodies)) {
        if (!Wanted(*rb) || !rb->_simulated) {
            // Does nothing when there is no body, so it can run on every step for an inactive
            // rigidbody.
            ReleaseBody(*rb);
            continue;
        }
        if (!rb->_body) CreateBody(*rb);
        else MoveBodyTo(rb->_body, *rb->GetTransform());
    }
    // Needs the bodies from the loop above: a collider that appears together with its rigidbody
    // would otherwise spend its first step on a static body.
    for (Collider2D* c : std::vector<Collider2D*>(colliders)) {
        if (!Wanted(*c) || !c->_enabled) {
            ReleaseFixture(*c, true);
            continue;
        }
        SyncCollider(*c);
    }

    w.Step(dt, velocityIterations, positionIterations);

    // 2. Bodies -> transforms (x, y and the z rotation; z position and tilt stay).
    for (Rigidbody2D* rb : bodies) {
        // Static bodies are not moved by the solver, so their Transform stays the only source of
        // their position.
        if (!rb->_body || rb->_body->GetType() == b2_staticBody) continue;
        Transform* t = rb->GetTransform();
        b2Vec2 p = rb->_body->GetPosition();
        float a = rb->_body->GetAngle();
        glm::vec3 pos = t->Position();
        // Written only on a real difference, so resting objects keep their exact position and
        // their transforms are not touched.
        if (!Near(pos.x, p.x) || !Near(pos.y, p.y)) t->SetPosition({p.x, p.y, pos.z});
        float da = WrapAngle(a - PlanarAngle(*t));
        // Multiplying from the left turns the object about the world z axis by the difference
        // alone, which preserves any tilt. A Transform at 30 degrees with its body at 45 is turned
        // by 15.
        if (std::abs(da) > 1e-5f) t->SetRotation(glm::angleAxis(da, glm::vec3(0.0f, 0.0f, 1.0f)) * t->Rotation());
    }

    Deliver();
}

void Physics2DWorld::Deliver() {
    // The queue is emptied before any hook runs. A hook that disables or destroys a collider ends
    // contacts, and those events must not be added to the list being walked; they wait for the
    // next Deliver.
    auto events = std::move(recorder.events);
    recorder.events.clear();
    for (auto& e : events) {
        Collider2D* a = e.a.Get();
        Collider2D* b = e.b.Get();
        if (!a || !b) continue;
        if (e.trigger) {
            if (e.begin) {
                Notify(a, "OnTriggerEnter2D", [&](IContactListener2D* l) { l->OnTriggerEnter2D(b); });
                Notify(b, "OnTriggerEnter2D", [&](IContactListener2D* l) { l->OnTriggerEnter2D(a); });
            } else {
                Notify(a, "OnTriggerExit2D", [&](IContactListener2D* l) { l->OnTriggerExit2D(b); });
                Notify(b, "OnTriggerExit2D", [&](IContactListener2D* l) { l->OnTriggerExit2D(a); });
            }
            continue;
        }
        // Builds the contact as one side sees it; calling it with the roles swapped gives the
        // other side's view.
        auto seenFrom = [&](Collider2D* self, Collider2D* other, const glm::vec2& vSelf, const glm::vec2& vOther,
                            float normalSign) {
            Collision2D col;
            col.collider = other;
            col.otherCollider = self;
            col.rigidbody = other->AttachedRigidbody();
            if (e.begin) {
                col.normal = e.normal * normalSign;
                col.contactPoints = e.points;
            }
            // If a moves at (3, 0) and b rests, a is told (-3, 0) and b is told (3, 0).
            col.relativeVelocity = vOther - vSelf;
            return col;
        };
        // Box2D's normal points from a to b: a is pushed against it, b along it.
        Collision2D forA = seenFrom(a, b, e.velocityA, e.velocityB, -1.0f);
        // Both views are complete before the first hook runs, so nothing a's listeners change can
        // alter what b's listeners are told.
        Collision2D forB = seenFrom(b, a, e.velocityB, e.velocityA, 1.0f);
        if (e.begin) {
            Notify(a, "OnCollisionEnter2D", [&](IContactListener2D* l) { l->OnCollisionEnter2D(forA); });
            Notify(b, "OnCollisionEnter2D", [&](IContactListener2D* l) { l->OnCollisionEnter2D(forB); });
        } else {
            Notify(a, "OnCollisionExit2D", [&](IContactListener2D* l) { l->OnCollisionExit2D(forA); });
            Notify(b, "OnCollisionExit2D", [&](IContactListener2D* l) { l->OnCollisionExit2D(forB); });
        }
    }
}

void Physics2DWorld::Reset() {
    // The world goes in one piece: forget every handle into it first.
    for (Rigidbody2D* rb : bodies) rb->_body = nullptr;
    // The components stay registered, so the next Step builds new bodies and fixtures for those
    // still active. Velocities are not copied back here, unlike in ReleaseBody; new bodies start
    // from the values the components last stored.
    for (Collider2D* c : colliders) {
        c->_fixture = nullptr;
        c->_body = nullptr;
        c->_ownBody = nullptr;
        c->_dirty = true;
    }
    world.reset();
    // Contacts of the discarded world must not be reported after the first step of the next one.
    recorder.events.clear();
    gravity = {0.0f, -9.81f};
    velocityIterations = 8;
    positionIterations = 3;
}

// ---------------------------------------------------------------- Physics2D

glm::vec2 Physics2D::Gravity() { return Physics2DWorld::Get().gravity; }

void Physics2D::SetGravity(const glm::vec2& g) {
    auto& w = Physics2DWorld::Get();
    w.gravity = g;
    // Without a world the stored value is enough, as EnsureWorld reads it on creation.
    if (w.world) w.world->SetGravity(b2Vec2(g.x, g.y));
}

void Physics2D::SetIterations(int velocityIterations, int positionIterations) {
    auto& w = Physics2DWorld::Get();
    w.velocityIterations = std::max(1, velocityIterations);
    w.positionIterations = std::max(1, positionIterations);
}

void Physics2D::Simulate(float dt) {
    // Also rejects NaN. A step of zero does no work at all, so queued events stay queued too.
    if (!(dt > 0.0f)) return;
    Physics2DWorld::Get().Step(dt);
}

Collider2D* Physics2D::OverlapPoint(const glm::vec2& point, int layerMask) {
    // Goes by creation order, so of two overlapping colliders the older one is returned. One
    // created since the last step has no fixture yet and is passed over.
    for (Collider2D* c : Physics2DWorld::Get().colliders)
        if (c->IsSimulated() && Physics::LayerInMask(c->GetGameObject()->Layer(), layerMask) && c->OverlapPoint(point))
            return c;
    return nullptr;
}

void Physics2D::ResetStatics() { Physics2DWorld::Get().Reset(); }

} // namespace engine
