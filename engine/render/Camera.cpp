/*
 * Turns a camera's transform, lens settings and screen rect into matrices, point conversions and
 * rays, and keeps its pre-render hooks and command buffers. Conversions meet in viewport space:
 * the view matrix and lens lead from world to viewport, PixelRect leads from viewport to screen,
 * and the way back undoes the same two steps. Nothing derived is cached, so results follow the
 * screen size, transform and fields at the time of the call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"

namespace engine {
namespace {

// Keeps the perspective divide finite for points on the camera's own plane.
float SafeDepth(float z) {
    constexpr float kEps = 1e-6f;
    if (std::abs(z) >= kEps) return z;
    // The sign is kept, so a point just behind the camera still projects mirrored like others
    // behind it; exactly zero counts as in front.
    return z < 0.0f ? -kEps : kEps;
}

} // namespace

glm::vec4 Camera::PixelRect() const {
    float w = float(Screen::Width()), h = float(Screen::Height());
    // Clamps the edges rather than the size, so a rect hanging off the screen loses just the
    // outside part: x -0.25 with width 0.5 on an 800-pixel screen gives x 0 and width 200.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f);
    float y0 = std::clamp(rect.y, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::Aspect() const {
    glm::vec4 r = PixelRect();
    // An empty viewport yields 1, which keeps the divisions by aspect finite.
    return r.w > 0.0f && r.z > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::CameraToWorldMatrix() const {
    const Transform* t = GetTransform();
    return glm::translate(glm::mat4(1.0f), t->Position()) * glm::mat4_cast(t->Rotation());
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    // The conjugate equals the inverse only for a unit quaternion, hence the normalize.
    glm::mat4 rotInv = glm::mat4_cast(glm::conjugate(glm::normalize(t->Rotation())));
    return rotInv * glm::translate(glm::mat4(1.0f), -t->Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (orthographic) {
        float s = orthographicSize;
        return glm::orthoLH_NO(-s * aspect, s * aspect, -s, s, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

// The returned z is the camera-space distance, not a clip depth, so ViewportToWorldPoint can
// reverse the result. With a 90 degree field of view and aspect 1, camera-space (5, 0, 10) has h =
// 10 and ndc.x = 0.5, giving viewport x 0.75.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec3 v = glm::vec3(WorldToCameraMatrix() * glm::vec4(world, 1.0f));
    float aspect = Aspect();
    glm::vec2 ndc;
    if (orthographic) {
        ndc = {v.x / (orthographicSize * aspect), v.y / orthographicSize};
    } else {
        float h = std::tan(glm::radians(fieldOfView) * 0.5f) * SafeDepth(v.z);
        ndc = {v.x / (h * aspect), v.y / h};
    }
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
    glm::vec2 ndc{vp.x * 2.0f - 1.0f, vp.y * 2.0f - 1.0f};
    float aspect = Aspect();
    glm::vec3 cam;
    if (orthographic) {
        cam = {ndc.x * orthographicSize * aspect, ndc.y * orthographicSize, vp.z};
    } else {
        // Half the view height at distance vp.z. At z = 0 every viewport point collapses onto the
        // camera's position, so callers must pass a real distance.
        float h = std::tan(glm::radians(fieldOfView) * 0.5f) * vp.z;
        cam = {ndc.x * h * aspect, ndc.y * h, vp.z};
    }
    return glm::vec3(CameraToWorldMatrix() * glm::vec4(cam, 1.0f));
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& vp) const {
    glm::vec4 r = PixelRect();
    return {r.x + vp.x * r.z, r.y + vp.y * r.w, vp.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    glm::vec4 r = PixelRect();
    return {r.z > 0.0f ? (s.x - r.x) / r.z : 0.0f, r.w > 0.0f ? (s.y - r.y) / r.w : 0.0f, s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& vp) const {
    glm::vec3 origin = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    if (orthographic) return Ray(origin, GetTransform()->Forward());
    // Perspective rays fan out from the camera position; this needs a non-zero near plane, or the
    // two points coincide and the direction is zero.
    return Ray(origin, origin - GetTransform()->Position());
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec3 vp = ScreenToViewportPoint({screen.x, screen.y, 0.0f});
    return ViewportPointToRay({vp.x, vp.y});
}

float Camera::PixelsPerWorldUnit(float distance) const {
    float h = PixelRect().w;
    if (orthographic) return orthographicSize > 0.0f ? h / (2.0f * orthographicSize) : 0.0f;
    // The visible height at that distance: 90 degrees at distance 10 spans 20 units, so a
    // 600-pixel viewport gives 30 pixels per unit.
    float span = 2.0f * std::tan(glm::radians(fieldOfView) * 0.5f) * SafeDepth(distance);
    return h / span;
}

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : InstanceList<Camera>::Active()) {
        if (!c->Enabled()) continue;
        if (c->GetGameObject()->Tag() == "MainCamera") return c;
        // Only a fallback; the loop goes on because a tagged camera may come later.
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : InstanceList<Camera>::Active())
        if (c->Enabled()) out.push_back(c);
    // Must be stable: cameras of equal depth keep their order from the active list.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::AddPreRender(PreRenderHook hook) {
    // Ids are not reused after a removal, so a stale id cannot remove someone else's hook.
    int id = _nextHookId++;
    _preRender.emplace_back(id, std::move(hook));
    return id;
}

void Camera::RemovePreRender(int id) {
    std::erase_if(_preRender, [id](const auto& h) { return h.first == id; });
}

void Camera::RunPreRender() {
    // A snapshot: hooks may add or remove hooks while they run.
    auto hooks = _preRender;
    for (auto& [id, fn] : hooks) {
        if (!fn) continue;
        // Caught per hook, so one that throws does not stop the remaining hooks or the render.
        try {
            fn(*this);
        } catch (...) {
            Debug::LogException(std::current_exception(), "pre-render hook of " + GetGameObject()->Name());
        }
    }
}

void Camera::AddCommandBuffer(CameraEvent event, CommandBufferPtr buffer) {
    if (buffer) _commandBuffers.emplace_back(event, std::move(buffer));
}

void Camera::RemoveCommandBuffer(CameraEvent event, const CommandBufferPtr& buffer) {
    // A buffer added twice for an event is stored twice, and this drops both entries.
    std::erase_if(_commandBuffers, [&](const auto& e) { return e.first == event && e.second == buffer; });
}

void Camera::RemoveCommandBuffers(CameraEvent event) {
    std::erase_if(_commandBuffers, [event](const auto& e) { return e.first == event; });
}

std::vector<CommandBufferPtr> Camera::GetCommandBuffers(CameraEvent event) const {
    std::vector<CommandBufferPtr> out;
    for (const auto& [e, b] : _commandBuffers)
        if (e == event) out.push_back(b);
    return out;
}

} // namespace engine
