/*
 * Turns the world into a DrawList once per frame and hands it to the installed backend.
 * PostLateUpdate first steps camera brains and particles; Render then builds one CameraPass per
 * usable camera, holding sorted meshes, batched quads and a copy of the light, and lets the
 * overlay drawers append to the list. The backend, the overlays and the last list live in one
 * process-wide state behind S(), which the static methods share.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <glm/gtc/matrix_transform.hpp>
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

struct OverlayEntry {
    int id;
    int sortKey;
    RenderSystem::Overlay fn;
};

// Reset clears the overlays and the last list but keeps the backend and the id counter, so an id
// from before a reset can't remove an overlay added after it.
struct RenderState {
    std::shared_ptr<RenderBackend> backend;
    std::vector<OverlayEntry> overlays;
    int nextOverlayId = 1;
    DrawList last;
    bool buildWithoutBackend = true;
};

// Built on first use, so a call made during static initialisation elsewhere finds it ready.
RenderState& S() {
    static RenderState s;
    return s;
}

// A soft round dot for particles that bring no sprite of their own.
TexturePtr ParticleDot() {
    // Made once and shared, so neighbouring quads from different spriteless systems can fall into
    // one batch.
    static TexturePtr dot = [] {
        constexpr int n = 32;
        // Starts as opaque white; only alpha is written below, which leaves the colour to the
        // particle.
        std::vector<uint8_t> px(n * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (float(x) + 0.5f) / n * 2.0f - 1.0f, dy = (float(y) + 0.5f) / n * 2.0f - 1.0f;
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                // The factor 1.6 widens the solid core: alpha is full out to 0.375 of the radius,
                // then falls to 0 at the edge. The corners lie beyond the edge and clamp to 0.
                px[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<uint8_t>(std::lround(std::min(1.0f, a * 1.6f) * 255.0f));
            }
        auto t = Texture::Create(n, n, std::move(px));
        t->name = "particle-dot";
        return t;
    }();
    return dot;
}

bool OnLayer(const GameObject* go, int cullingMask) {
    int layer = go->Layer();
    // The range test comes first because shifting by a negative amount or by 32 and more is
    // undefined. With mask 5 (binary 101), layers 0 and 2 pass and layer 1 does not.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u);
}

SceneLight CurrentLight() {
    SceneLight l;
    l.ambient = RenderSettings::ambientLight;
    glm::vec3 toLight = -RenderSettings::sunDirection;
    float len = glm::length(toLight);
    // A sun without direction becomes black rather than a division by zero, matching
    // RenderSettings::LightAt.
    l.sunToLight = len > 1e-6f ? toLight / len : glm::vec3(0.0f);
    l.sun = len > 1e-6f ? RenderSettings::sunColor * RenderSettings::sunIntensity : glm::vec3(0.0f);
    l.fog = RenderSettings::fog;
    l.fogColor = RenderSettings::fogColor;
    l.fogStart = RenderSettings::fogStartDistance;
    l.fogEnd = RenderSettings::fogEndDistance;
    return l;
}

// A sprite or particle quad waiting for the sort, in world space.
struct FlatQuad {
    int order;
    float distance;
    TexturePtr texture;
    WorldVertex v[4];
};

// Straight-line distance from the camera, not depth along its view: a point at (3, 0, 4) in camera
// space is 5 away.
float DistanceTo(const glm::mat4& view, const glm::vec3& world) { return glm::length(glm::vec3(view * glm::vec4(world, 1.0f))); }

void AddSprite(const CameraPass& pass, const SpriteRenderer& sr, std::vector<FlatQuad>& out) {
    if (!sr.sprite) return;
    glm::vec3 corners[4];
    glm::vec2 uvs[4];
    sr.LocalQuad(corners, uvs);
    glm::mat4 model = sr.GetTransform()->LocalToWorldMatrix();
    // Sorted by the object's origin (the matrix's translation column), not by the nearest corner.
    FlatQuad q{sr.sortingOrder, DistanceTo(pass.view, glm::vec3(model[3])), sr.sprite->texture, {}};
    for (int k = 0; k < 4; ++k) q.v[k] = {glm::vec3(model * glm::vec4(corners[k], 1.0f)), sr.color, uvs[k]};
    out.push_back(std::move(q));
}

void AddParticles(const CameraPass& pass, const glm::mat4& cameraToWorld, const ParticleSystem& ps,
                  std::vector<FlatQuad>& out) {
    if (ps.Particles().empty()) return;
    // Takes particles from simulation space straight to camera space, where +z lies ahead.
    glm::mat4 toCam = pass.view * ps.SimulationToWorld();
    SpritePtr sprite = ps.sprites.empty() ? nullptr : ps.sprites.front();
    TexturePtr tex = sprite && sprite->texture ? sprite->texture : ParticleDot();
    glm::vec4 uvr = sprite && sprite->texture ? sprite->UvRect() : glm::vec4(0, 0, 1, 1);
    // The corners run bottom left, top left, top right, bottom right, the same order as the
    // offsets below; v grows downwards, so the bottom corners take uvr.w.
    const glm::vec2 uvs[4] = {{uvr.x, uvr.w}, {uvr.x, uvr.y}, {uvr.z, uvr.y}, {uvr.z, uvr.w}};
    for (const Particle& p : ps.Particles()) {
        glm::vec3 c = glm::vec3(toCam * glm::vec4(p.position, 1.0f));
        // Judged by the centre alone, so a square is dropped whole once its centre comes nearer
        // than the near plane.
        if (c.z < pass.nearZ) continue;
        float h = p.size * 0.5f;
        // Squares facing the camera: offsets in camera space.
        const glm::vec3 offs[4] = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
        FlatQuad q{ps.sortingOrder, glm::length(c), tex, {}};
        // The offsets are added after the emitter's transform, so its scale spreads the particles
        // apart but doesn't enlarge the squares.
        for (int k = 0; k < 4; ++k) q.v[k] = {glm::vec3(cameraToWorld * glm::vec4(c + offs[k], 1.0f)), p.color, uvs[k]};
        out.push_back(std::move(q));
    }
}

// Sorting order, then back to front; runs of one texture become one batch.
void BatchQuads(std::vector<FlatQuad>& quads, std::vector<QuadBatch>& out) {
    std::stable_sort(quads.begin(), quads.end(), [](const FlatQuad& a, const FlatQuad& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.distance > b.distance;
    });
    for (FlatQuad& q : quads) {
        // Only neighbours in the sorted order are merged. Textures A, A, B, A give three batches,
        // since moving the last A into the first batch would draw it before B and break back to
        // front.
        if (out.empty() || out.back().texture != q.texture) out.push_back(QuadBatch{q.texture, {}, {}});
        QuadBatch& b = out.back();
        int base = static_cast<int>(b.vertices.size());
        b.vertices.insert(b.vertices.end(), q.v, q.v + 4);
        // Two triangles per quad: the second quad in a batch has base 4 and adds 4, 5, 6, 4, 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + i);
    }
}

// Collects what one camera sees. Clear mode and command buffers are left to the caller.
std::shared_ptr<CameraPass> MakePass(Camera& cam) {
    auto pass = std::make_shared<CameraPass>();
    pass->viewport = cam.PixelRect();
    pass->view = cam.WorldToCameraMatrix();
    pass->projection = cam.ProjectionMatrix();
    pass->orthographic = cam.orthographic;
    pass->nearZ = cam.nearClipPlane;
    pass->farZ = cam.farClipPlane;
    pass->light = CurrentLight();
    pass->owner = cam.GetGameObject()->Name();
    // An empty viewport returns a pass without geometry; callers test the size again and drop it.
    if (pass->viewport.z <= 0.0f || pass->viewport.w <= 0.0f) return pass;

    static const MaterialPtr kDefault = Material::Create();
    const std::vector<MeshRenderer*> renderers = World::FindObjectsOfType<MeshRenderer>();
    pass->opaque.reserve(renderers.size());
    for (MeshRenderer* mr : renderers) {
        if (!mr->Enabled() || !OnLayer(mr->GetGameObject(), cam.cullingMask)) continue;
        MeshPtr mesh = mr->GetMesh();
        if (!mesh || mesh->triangles.empty()) continue;
        MeshItem item;
        item.mesh = std::move(mesh);
        item.material = mr->material ? mr->material : kDefault;
        item.model = mr->GetTransform()->LocalToWorldMatrix();
        // Uses the object's origin, so a mesh modelled far from its origin sorts by where the
        // origin is.
        item.distance = DistanceTo(pass->view, glm::vec3(item.model[3]));
        item.sortingOrder = mr->sortingOrder;
        item.key = mr->GetInstanceID();
        (item.material->IsTransparent() ? pass->transparent : pass->opaque).push_back(std::move(item));
    }
    // Opaque front to back, so the depth test rejects hidden pixels early; transparent back to
    // front, so each blends over what lies behind it.
    std::stable_sort(pass->opaque.begin(), pass->opaque.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance < b.distance;
    });
    std::stable_sort(pass->transparent.begin(), pass->transparent.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;
    });

    // Sprites and particles share this list, so they sort against one another by order and
    // distance.
    std::vector<FlatQuad> quads;
    for (SpriteRenderer* sr : World::FindObjectsOfType<SpriteRenderer>())
        if (sr->Enabled() && OnLayer(sr->GetGameObject(), cam.cullingMask)) AddSprite(*pass, *sr, quads);
    glm::mat4 cameraToWorld = cam.CameraToWorldMatrix();
    for (ParticleSystem* ps : InstanceList<ParticleSystem>::Active())
        if (OnLayer(ps->GetGameObject(), cam.cullingMask)) AddParticles(*pass, cameraToWorld, *ps, quads);
    BatchQuads(quads, pass->quads);
    return pass;
}

// Reads the sky colours at build time, after the camera's hook has run.
void SetClear(const Camera& cam, CameraPass& pass) {
    switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
        pass.clear = PassClear::Gradient;
        pass.clearTop = RenderSettings::skyTopColor;
        pass.clearBottom = RenderSettings::skyBottomColor;
        break;
    case CameraClearFlags::SolidColor:
        pass.clear = PassClear::Solid;
        pass.clearTop = pass.clearBottom = cam.backgroundColor;
        break;
    case CameraClearFlags::Depth: pass.clear = PassClear::DepthOnly; break;
    case CameraClearFlags::Nothing: pass.clear = PassClear::None; break;
    }
}

} // namespace

// ---------------------------------------------------------------- the frame

void RenderSystem::PostLateUpdate(float dt, float unscaledDt) {
    for (CameraBrain* b : InstanceList<CameraBrain>::Active())
        if (b->Enabled()) b->ManualUpdate(dt, unscaledDt);
    // Systems that aren't playing are stepped too: Simulate is where playOnAwake takes effect and
    // where leftover particles age.
    for (ParticleSystem* ps : InstanceList<ParticleSystem>::Active())
        ps->Simulate(ps->useUnscaledTime ? unscaledDt : dt);
}

void RenderSystem::Render() {
    auto& s = S();
    if (!s.backend && !s.buildWithoutBackend) {
        // Nothing will show the frame: skip the geometry, but cameras' hooks still run.
        for (Camera* cam : Camera::AllCameras()) cam->RunPreRender();
        // Emptied so that LastDrawList doesn't keep showing an earlier frame. Overlay drawers
        // don't run on this path.
        s.last = DrawList{};
        return;
    }
    BuildDrawList(s.last);
    if (s.backend) s.backend->Present(s.last, Screen::Width(), Screen::Height());
}

void RenderSystem::Reset() {
    auto& s = S();
    s.overlays.clear();
    s.last = DrawList{};
    s.buildWithoutBackend = true;
    RenderSettings::ResetStatics();
}

// Calling it again returns the system already installed.
RenderSystem* RenderSystem::Install() {
    if (auto* s = World::System<RenderSystem>()) return s;
    World::AddSystem(std::make_unique<RenderSystem>());
    return World::System<RenderSystem>();
}

void RenderSystem::SetBackend(std::shared_ptr<RenderBackend> backend) { S().backend = std::move(backend); }
void RenderSystem::SetBuildWithoutBackend(bool build) { S().buildWithoutBackend = build; }
// The pointer is borrowed; the shared state owns the backend, so don't hold it across SetBackend.
RenderBackend* RenderSystem::Backend() { return S().backend.get(); }
TexturePtr RenderSystem::Capture() { return S().backend ? S().backend->Capture() : nullptr; }

// Drawers run from the lowest sortKey up, and those with equal keys in the order they were added.
// Keep the returned id for RemoveOverlay.
int RenderSystem::AddOverlay(Overlay drawer, int sortKey) {
    auto& s = S();
    int id = s.nextOverlayId++;
    s.overlays.push_back({id, sortKey, std::move(drawer)});
    std::stable_sort(s.overlays.begin(), s.overlays.end(),
                     [](const OverlayEntry& a, const OverlayEntry& b) { return a.sortKey < b.sortKey; });
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(S().overlays, [id](const OverlayEntry& e) { return e.id == id; });
}

const DrawList& RenderSystem::LastDrawList() { return S().last; }

// Adds one camera on demand, enabled or not, without running its pre-render hook, setting its
// clear mode or attaching its command buffers.
void RenderSystem::DrawCamera(Camera& cam, DrawList& out) {
    auto pass = MakePass(cam);
    if (pass->viewport.z > 0.0f && pass->viewport.w > 0.0f) out.AddCameraPass(std::move(pass));
}

void RenderSystem::BuildDrawList(DrawList& out) {
    out.Reset();
    for (Camera* cam : Camera::AllCameras()) {
        // Hooks come before the clear: one may move the viewport (letterboxing does).
        cam->RunPreRender();
        // Tested after the hook, so a hook that disables its own camera takes effect in this
        // frame.
        if (!cam->IsActiveAndEnabled()) continue;
        auto pass = MakePass(*cam);
        if (pass->viewport.z <= 0.0f || pass->viewport.w <= 0.0f) continue;
        SetClear(*cam, *pass);
        pass->commands = cam->GetCommandBuffers(CameraEvent::AfterEverything);
        // Depth is requested only when there are command buffers that could read it.
        pass->depthTexture = !pass->commands.empty() && HasFlag(cam->depthTextureMode, DepthTextureMode::Depth);
        out.AddCameraPass(std::move(pass));
    }
    // A snapshot: a drawer may add or remove drawers.
    auto overlays = S().overlays;
    // A drawer removed by another during this loop still runs once more, and one added now first
    // runs in the next build.
    for (auto& o : overlays) {
        if (!o.fn) continue;
        // One throwing drawer is logged and the others still run; what it had already appended
        // stays in the list.
        try {
            o.fn(out);
        } catch (...) {
            Debug::LogException(std::current_exception(), "overlay drawer");
        }
    }
}

} // namespace engine
