/*
 * Builds tweens that move, rotate, scale, punch or shake a Transform. The public functions check
 * for a null transform, then pass a getter and setter to Tween::To or, for punch and shake, a
 * startup and apply pair to Tween::Custom, and finally attach the transform with SetTarget.
 * Nothing is read from the transform during the call itself: the start value is taken when the
 * tween starts, after any delay. A null transform goes to Dead, which returns a killed tween
 * instead of a null pointer.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Returns a real tween object so that chained settings have something to act on. It is killed
// before the caller can attach callbacks, so an OnComplete or OnKill added afterwards does not
// fire, and the next pass drops it from the registry.
TweenPtr Dead(const char* what) {
    Debug::LogWarning(std::string(what) + ": no transform to tween");
    TweenPtr t = Tween::Custom(0.0f, {}, {});
    t->Kill();
    return t;
}

// The getters and setters below hold a raw transform: the tween's target check runs before
// every call, and a tween whose object is gone never calls them again.
TweenPtr Vec3(Transform* t, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
              float duration) {
    return Tween::To(std::move(get), std::move(set), end, duration)->SetTarget(t);
}

TweenPtr Axis(Transform* t, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, int axis, float end,
              float duration) {
    auto getter = [get, axis] { return get()[axis]; };
    auto setter = [get, set, axis](float v) {
        // Reads the vector again on each write instead of keeping the one from the start. If x is
        // tweened to 5 while something else sets y to 3, the write keeps y at 3, so DOMoveX and
        // DOMoveY can run together on one transform.
        glm::vec3 p = get();
        p[axis] = v;
        set(p);
    };
    return Tween::To(std::function<float()>(getter), std::function<void(float)>(setter), end, duration)->SetTarget(t);
}

std::function<glm::vec3()> WorldPos(Transform* t) { return [t] { return t->Position(); }; }
std::function<void(glm::vec3)> SetWorldPos(Transform* t) { return [t](glm::vec3 v) { t->SetPosition(v); }; }
std::function<glm::vec3()> LocalPos(Transform* t) { return [t] { return t->LocalPosition(); }; }
std::function<void(glm::vec3)> SetLocalPos(Transform* t) { return [t](glm::vec3 v) { t->SetLocalPosition(v); }; }
std::function<glm::vec3()> Scale(Transform* t) { return [t] { return t->LocalScale(); }; }
std::function<void(glm::vec3)> SetScale(Transform* t) { return [t](glm::vec3 v) { t->SetLocalScale(v); }; }

// The mode decides what is interpolated: three separate angles for FastBeyond360, or one
// orientation otherwise. The choice is fixed when the tween is made.
TweenPtr Rotate(Transform* t, glm::vec3 euler, float duration, RotateMode mode, bool local) {
    if (mode == RotateMode::FastBeyond360) {
        // The angles themselves are tweened, so a target 360 degrees away is a full turn.
        if (local)
            return Vec3(t, [t] { return t->LocalEulerAngles(); }, [t](glm::vec3 v) { t->SetLocalEulerAngles(v); },
                        euler, duration);
        return Vec3(t, [t] { return t->EulerAngles(); }, [t](glm::vec3 v) { t->SetEulerAngles(v); }, euler, duration);
    }
    // As orientations, 0 and 360 degrees about one axis are the same, so that target shows no turn
    // here. From 0 to 270 the tween goes 90 degrees the other way, because slerp takes the shorter
    // arc.
    glm::quat q = Transform::EulerToQuat(euler);
    if (local)
        return Tween::To([t] { return t->LocalRotation(); }, [t](glm::quat v) { t->SetLocalRotation(v); }, q, duration)
            ->SetTarget(t);
    return Tween::To([t] { return t->Rotation(); }, [t](glm::quat v) { t->SetRotation(v); }, q, duration)->SetTarget(t);
}

} // namespace

TweenPtr DOMove(Transform* t, glm::vec3 target, float d) {
    return t ? Vec3(t, WorldPos(t), SetWorldPos(t), target, d) : Dead("DOMove");
}
TweenPtr DOMoveX(Transform* t, float v, float d) { return t ? Axis(t, WorldPos(t), SetWorldPos(t), 0, v, d) : Dead("DOMoveX"); }
TweenPtr DOMoveY(Transform* t, float v, float d) { return t ? Axis(t, WorldPos(t), SetWorldPos(t), 1, v, d) : Dead("DOMoveY"); }
TweenPtr DOMoveZ(Transform* t, float v, float d) { return t ? Axis(t, WorldPos(t), SetWorldPos(t), 2, v, d) : Dead("DOMoveZ"); }

TweenPtr DOLocalMove(Transform* t, glm::vec3 target, float d) {
    return t ? Vec3(t, LocalPos(t), SetLocalPos(t), target, d) : Dead("DOLocalMove");
}
TweenPtr DOLocalMoveX(Transform* t, float v, float d) {
    return t ? Axis(t, LocalPos(t), SetLocalPos(t), 0, v, d) : Dead("DOLocalMoveX");
}
TweenPtr DOLocalMoveY(Transform* t, float v, float d) {
    return t ? Axis(t, LocalPos(t), SetLocalPos(t), 1, v, d) : Dead("DOLocalMoveY");
}
TweenPtr DOLocalMoveZ(Transform* t, float v, float d) {
    return t ? Axis(t, LocalPos(t), SetLocalPos(t), 2, v, d) : Dead("DOLocalMoveZ");
}

TweenPtr DORotate(Transform* t, glm::vec3 e, float d, RotateMode m) { return t ? Rotate(t, e, d, m, false) : Dead("DORotate"); }
TweenPtr DOLocalRotate(Transform* t, glm::vec3 e, float d, RotateMode m) {
    return t ? Rotate(t, e, d, m, true) : Dead("DOLocalRotate");
}

TweenPtr DORotateQuaternion(Transform* t, glm::quat q, float d) {
    if (!t) return Dead("DORotateQuaternion");
    return Tween::To([t] { return t->Rotation(); }, [t](glm::quat v) { t->SetRotation(v); }, q, d)->SetTarget(t);
}
TweenPtr DOLocalRotateQuaternion(Transform* t, glm::quat q, float d) {
    if (!t) return Dead("DOLocalRotateQuaternion");
    return Tween::To([t] { return t->LocalRotation(); }, [t](glm::quat v) { t->SetLocalRotation(v); }, q, d)
        ->SetTarget(t);
}

TweenPtr DOScale(Transform* t, glm::vec3 s, float d) { return t ? Vec3(t, Scale(t), SetScale(t), s, d) : Dead("DOScale"); }
// The null check is left to the vector overload.
TweenPtr DOScale(Transform* t, float s, float d) { return DOScale(t, glm::vec3(s), d); }
TweenPtr DOScaleX(Transform* t, float v, float d) { return t ? Axis(t, Scale(t), SetScale(t), 0, v, d) : Dead("DOScaleX"); }
TweenPtr DOScaleY(Transform* t, float v, float d) { return t ? Axis(t, Scale(t), SetScale(t), 1, v, d) : Dead("DOScaleY"); }
TweenPtr DOScaleZ(Transform* t, float v, float d) { return t ? Axis(t, Scale(t), SetScale(t), 2, v, d) : Dead("DOScaleZ"); }

TweenPtr DOPunchScale(Transform* t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    if (!t) return Dead("DOPunchScale");
    // Shared by both closures: startup fills it when the tween starts, and apply offsets from it,
    // so rounding never builds up from frame to frame.
    auto start = std::make_shared<glm::vec3>(1.0f);
    float waves = static_cast<float>(std::max(1, vibrato));
    float back = std::clamp(elasticity, 0.0f, 1.0f);
    auto tw = Tween::Custom(
        duration, [t, start](bool) { *start = t->LocalScale(); },
        [t, start, punch, waves, back](float p, int) {
            // Also catches an ease that overshoots 0..1, which would otherwise make the fade
            // factor negative or larger than one.
            if (p >= 1.0f || p <= 0.0f) {
                t->SetLocalScale(*start);
                return;
            }
            // With vibrato 10, p = 0.025 is the first peak: the sine is 1, the fade 0.975, so the
            // scale is start + 0.975 * punch. At p = 0.075 the sine is -1, and with elasticity 0.5
            // the offset is -0.5 * 0.925 = -0.4625 of the punch.
            float wave = std::sin(p * waves * 2.0f * 3.14159265f);
            if (wave < 0.0f) wave *= back;
            t->SetLocalScale(*start + punch * (wave * (1.0f - p)));
        });
    return tw->SetEase(Ease::Linear)->SetTarget(t);
}

TweenPtr DOShakePosition(Transform* t, float duration, glm::vec3 strength, int vibrato) {
    if (!t) return Dead("DOShakePosition");
    struct State {
        glm::vec3 start{0.0f};
        // Holds steps + 1 entries, so each segment i has both a left point i and a right point i +
        // 1.
        std::vector<glm::vec3> points; // offsets, first and last zero
    };
    auto st = std::make_shared<State>();
    // Here vibrato counts per second, not per tween as in DOPunchScale: 0.5 s at 10 gives 5
    // segments. At least one segment is kept, but with a single one both points are zero and the
    // position does not move.
    int steps = std::max(1, static_cast<int>(std::lround(std::max(0.0f, duration) * static_cast<float>(std::max(1, vibrato)))));
    auto tw = Tween::Custom(
        duration,
        [t, st, strength, steps](bool) {
            st->start = t->LocalPosition();
            st->points.assign(static_cast<size_t>(steps) + 1, glm::vec3(0.0f));
            // Only the inner points get an offset. With 5 steps the fades are 0.8, 0.6, 0.4 and
            // 0.2. Startup runs once, so further loops replay the same offsets.
            for (int i = 1; i < steps; ++i) {
                float fade = 1.0f - static_cast<float>(i) / static_cast<float>(steps);
                glm::vec3 r(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
                st->points[static_cast<size_t>(i)] = r * strength * fade;
            }
        },
        [t, st, steps](float p, int) {
            float f = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(steps);
            // At p = 1, f equals steps, and without this cap the read of point i + 1 would run
            // past the end. With 5 steps, p = 0.5 gives f = 2.5: segment 2, halfway to point 3.
            int i = std::min(static_cast<int>(f), steps - 1);
            float u = f - static_cast<float>(i);
            glm::vec3 a = st->points[static_cast<size_t>(i)], b = st->points[static_cast<size_t>(i) + 1];
            t->SetLocalPosition(p >= 1.0f ? st->start : st->start + a * (1.0f - u) + b * u);
        });
    return tw->SetEase(Ease::Linear)->SetTarget(t);
}

TweenPtr DOShakePosition(Transform* t, float duration, float strength, int vibrato) {
    return DOShakePosition(t, duration, glm::vec3(strength), vibrato);
}

} // namespace engine
