#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

struct RenderState {
    std::shared_ptr<RenderBackend> backend;
    std::vector<OverlayEntry> overlays;
    int nextOverlayId = 1;
    DrawList last;
    bool buildWithoutBackend = true;
};

RenderState& S() {
    static RenderState s;
    return s;
}

// A soft round dot for particles that bring no sprite of their own.
TexturePtr ParticleDot() {
    static TexturePtr dot = [] {
        constexpr int n = 32;
        std::vector<uint8_t> px(n * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (float(x) + 0.5f) / n * 2.0f - 1.0f, dy = (float(y) + 0.5f) / n * 2.0f - 1.0f;
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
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
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u);
}

// A vertex in camera space on its way to the screen.
struct CamVertex {
    glm::vec3 p;
    glm::vec2 uv;
    glm::vec4 color;
};

// Projection of one camera, fixed for the camera's whole pass.
struct View {
    glm::mat4 worldToCamera;
    glm::mat3 cameraToWorldRot;
    glm::vec4 pixelRect; // bottom-left origin
    float screenHeight;
    float nearZ, farZ;
    bool ortho;
    float halfH; // tan(fov/2) for perspective, orthographicSize for orthographic
    float aspect;

    glm::vec2 ToScreen(const glm::vec3& p) const {
        float sx = ortho ? halfH * aspect : p.z * halfH * aspect;
        float sy = ortho ? halfH : p.z * halfH;
        glm::vec2 ndc{p.x / sx, p.y / sy};
        float x = pixelRect.x + (ndc.x * 0.5f + 0.5f) * pixelRect.z;
        float y = pixelRect.y + (ndc.y * 0.5f + 0.5f) * pixelRect.w;
        return {x, screenHeight - y}; // the DrawList's origin is the top-left
    }
};

View MakeView(const Camera& cam) {
    View v;
    v.worldToCamera = cam.WorldToCameraMatrix();
    v.cameraToWorldRot = glm::mat3(cam.CameraToWorldMatrix());
    v.pixelRect = cam.PixelRect();
    v.screenHeight = float(Screen::Height());
    v.nearZ = std::max(cam.nearClipPlane, 1e-4f);
    v.farZ = cam.farClipPlane;
    v.ortho = cam.orthographic;
    v.halfH = cam.orthographic ? std::max(cam.orthographicSize, 1e-6f)
                               : std::tan(glm::radians(std::clamp(cam.fieldOfView, 0.01f, 179.0f)) * 0.5f);
    v.aspect = cam.Aspect();
    return v;
}

// Cuts a convex polygon to the part in front of the near plane (Sutherland-Hodgman against
// one plane). Returns the new vertex count (0 when all of it is behind).
int ClipNear(const CamVertex* in, int n, float nearZ, CamVertex* out) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const CamVertex& a = in[i];
        const CamVertex& b = in[(i + 1) % n];
        bool aIn = a.p.z >= nearZ, bIn = b.p.z >= nearZ;
        if (aIn) out[m++] = a;
        if (aIn != bIn) {
            float t = (nearZ - a.p.z) / (b.p.z - a.p.z);
            out[m++] = {glm::mix(a.p, b.p, t), glm::mix(a.uv, b.uv, t), glm::mix(a.color, b.color, t)};
        }
    }
    return m;
}

// A screen-space triangle waiting for the painter's sort.
struct SortedTri {
    float depth;
    int order; // the renderer's sortingOrder: lower draws first, before depth counts
    const Texture* key;
    TexturePtr texture;
    DrawVertex v[3];
    float z[3]; // camera-space depth of each corner, for the depth image
};

// Clips a camera-space polygon, drops it if it lies wholly off the viewport or beyond the far
// plane, and appends its screen triangles to `out`.
void AddPolygon(const View& view, const CamVertex* poly, int n, const TexturePtr& tex, int order,
                std::vector<SortedTri>& out) {
    CamVertex clipped[16];
    int m = ClipNear(poly, n, view.nearZ, clipped);
    if (m < 3) return;
    // Sorted by the farthest corner: a large floor or wall then goes behind what stands on or
    // before it, which an average depth gets wrong.
    float depth = -1e30f;
    bool anyBeforeFar = false;
    glm::vec2 pts[16];
    glm::vec2 lo{1e30f}, hi{-1e30f};
    for (int i = 0; i < m; ++i) {
        depth = std::max(depth, clipped[i].p.z);
        anyBeforeFar = anyBeforeFar || clipped[i].p.z <= view.farZ;
        pts[i] = view.ToScreen(clipped[i].p);
        lo = glm::min(lo, pts[i]);
        hi = glm::max(hi, pts[i]);
    }
    if (!anyBeforeFar) return;
    float top = view.screenHeight - (view.pixelRect.y + view.pixelRect.w);
    if (hi.x < view.pixelRect.x || lo.x > view.pixelRect.x + view.pixelRect.z || hi.y < top ||
        lo.y > top + view.pixelRect.w)
        return;
    for (int i = 1; i + 1 < m; ++i) {
        SortedTri t;
        t.depth = depth;
        t.order = order;
        t.key = tex.get();
        t.texture = tex;
        const int idx[3] = {0, i, i + 1};
        for (int k = 0; k < 3; ++k) {
            t.v[k] = {pts[idx[k]], clipped[idx[k]].color, clipped[idx[k]].uv};
            t.z[k] = clipped[idx[k]].p.z;
        }
        out.push_back(t);
    }
}

// Appends sorted triangles, one draw command per run of the same texture.
void Emit(const std::vector<SortedTri>& tris, DrawList& out) {
    std::vector<DrawVertex> verts;
    std::vector<int> idx;
    const Texture* current = nullptr;
    TexturePtr currentPtr;
    auto flush = [&] {
        if (!verts.empty()) out.AddTriangles(currentPtr, verts, idx);
        verts.clear();
        idx.clear();
    };
    for (const auto& t : tris) {
        if (t.key != current) {
            flush();
            current = t.key;
            currentPtr = t.texture;
        }
        int base = static_cast<int>(verts.size());
        for (int k = 0; k < 3; ++k) {
            verts.push_back(t.v[k]);
            idx.push_back(base + k);
        }
    }
    flush();
}

void SortBackToFront(std::vector<SortedTri>& tris) {
    std::stable_sort(tris.begin(), tris.end(), [](const SortedTri& a, const SortedTri& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
}

void AddMesh(const View& view, const MeshRenderer& mr, std::vector<SortedTri>& opaque,
             std::vector<SortedTri>& transparent) {
    static const Material kDefault;
    MeshPtr mesh = mr.GetMesh();
    if (!mesh || mesh->triangles.empty()) return;
    const Material& mat = mr.material ? *mr.material : kDefault;
    glm::mat4 model = mr.GetTransform()->LocalToWorldMatrix();
    glm::mat4 mv = view.worldToCamera * model;
    // A mirroring scale turns every triangle's winding around.
    bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;

    static std::vector<glm::vec3> cam;
    cam.resize(mesh->vertices.size());
    for (size_t i = 0; i < mesh->vertices.size(); ++i) cam[i] = glm::vec3(mv * glm::vec4(mesh->vertices[i], 1.0f));

    bool hasUv = mesh->uv.size() == mesh->vertices.size();
    bool hasColor = mesh->colors.size() == mesh->vertices.size();
    bool isTransparent = mat.IsTransparent();
    auto& target = isTransparent ? transparent : opaque;
    size_t nv = mesh->vertices.size();
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
        int i0 = mesh->triangles[t], i1 = mesh->triangles[t + 1], i2 = mesh->triangles[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || size_t(i0) >= nv || size_t(i1) >= nv || size_t(i2) >= nv) continue;
        const glm::vec3 &a = cam[size_t(i0)], &b = cam[size_t(i1)], &c = cam[size_t(i2)];
        glm::vec3 n = glm::cross(b - a, c - a);
        if (mirrored) n = -n;
        float len = glm::length(n);
        if (len < 1e-12f) continue;
        n /= len;
        // Front faces point back at the eye: towards the camera's position, or against its
        // view axis when orthographic.
        bool front = view.ortho ? n.z < 0.0f : glm::dot(n, a) < 0.0f;
        if (!front) {
            if (!mat.doubleSided) continue;
            n = -n;
        }
        glm::vec3 light = mat.unlit ? glm::vec3(1.0f) : RenderSettings::LightAt(view.cameraToWorldRot * n);
        float distance = glm::length((a + b + c) / 3.0f);
        CamVertex poly[3];
        const int ids[3] = {i0, i1, i2};
        for (int k = 0; k < 3; ++k) {
            size_t vi = size_t(ids[k]);
            glm::vec4 base = mat.color * (hasColor ? mesh->colors[vi] : glm::vec4(1.0f));
            glm::vec4 col{glm::clamp(glm::vec3(base) * light + mat.emission, 0.0f, 1.0f), base.a};
            poly[k] = {cam[vi], hasUv ? mesh->uv[vi] : glm::vec2(0.0f), RenderSettings::ApplyFog(col, distance)};
        }
        AddPolygon(view, poly, 3, mat.texture, mr.sortingOrder, target);
    }
}

void AddSprite(const View& view, const SpriteRenderer& sr, std::vector<SortedTri>& out) {
    if (!sr.sprite) return;
    glm::vec3 corners[4];
    glm::vec2 uvs[4];
    sr.LocalQuad(corners, uvs);
    glm::mat4 mv = view.worldToCamera * sr.GetTransform()->LocalToWorldMatrix();
    CamVertex poly[4];
    float distance = 0.0f;
    for (int k = 0; k < 4; ++k) {
        poly[k].p = glm::vec3(mv * glm::vec4(corners[k], 1.0f));
        distance += glm::length(poly[k].p) * 0.25f;
    }
    for (int k = 0; k < 4; ++k) {
        poly[k].uv = uvs[k];
        poly[k].color = RenderSettings::ApplyFog(sr.color, distance);
    }
    AddPolygon(view, poly, 4, sr.sprite->texture, sr.sortingOrder, out);
}

void AddParticles(const View& view, const ParticleSystem& ps, std::vector<SortedTri>& out) {
    if (ps.Particles().empty()) return;
    glm::mat4 toCam = view.worldToCamera * ps.SimulationToWorld();
    SpritePtr sprite = ps.sprites.empty() ? nullptr : ps.sprites.front();
    TexturePtr tex = sprite && sprite->texture ? sprite->texture : ParticleDot();
    glm::vec4 uvr = sprite && sprite->texture ? sprite->UvRect() : glm::vec4(0, 0, 1, 1);
    const glm::vec2 uvs[4] = {{uvr.x, uvr.w}, {uvr.x, uvr.y}, {uvr.z, uvr.y}, {uvr.z, uvr.w}};
    for (const Particle& p : ps.Particles()) {
        glm::vec3 c = glm::vec3(toCam * glm::vec4(p.position, 1.0f));
        if (c.z < view.nearZ) continue;
        float h = p.size * 0.5f;
        // Squares facing the camera: offsets in camera space.
        const glm::vec3 offs[4] = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
        CamVertex poly[4];
        for (int k = 0; k < 4; ++k) poly[k] = {c + offs[k], uvs[k], RenderSettings::ApplyFog(p.color, glm::length(c))};
        AddPolygon(view, poly, 4, tex, ps.sortingOrder, out);
    }
}

// The camera's viewport in whole pixels with the DrawList's top-left origin.
glm::ivec4 ViewportPixels(const Camera& cam) {
    glm::vec4 r = cam.PixelRect();
    float top = float(Screen::Height()) - (r.y + r.w);
    return {int(std::lround(r.x)), int(std::lround(top)), int(std::lround(r.z)), int(std::lround(r.w))};
}

// A z-buffer of the opaque triangles over the viewport `vp`: the nearest camera-space depth
// at each pixel centre. 1/z is affine across the screen, so it is what gets interpolated and
// compared (nearest = largest); each row walks only the pixels the triangle covers.
void RasteriseDepth(const std::vector<SortedTri>& tris, const glm::ivec4& vp, int divisor, DepthImage& out) {
    divisor = std::max(1, divisor);
    const float scale = 1.0f / float(divisor);
    out.width = std::max((vp.z + divisor - 1) / divisor, 1);
    out.height = std::max((vp.w + divisor - 1) / divisor, 1);
    const size_t n = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    // Kept between frames: fresh pages for a full-screen buffer cost more than the raster.
    static std::vector<float> inv;
    inv.assign(n, 0.0f);
    // A hair of overlap so no pixel on an edge two triangles share falls between them.
    constexpr float kSeam = 1e-3f;
    for (const SortedTri& t : tris) {
        const glm::vec2 o(vp.x, vp.y);
        const glm::vec2 p[3] = {(t.v[0].pos - o) * scale, (t.v[1].pos - o) * scale, (t.v[2].pos - o) * scale};
        float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
        if (std::abs(area) < 1e-9f || t.z[0] <= 0.0f || t.z[1] <= 0.0f || t.z[2] <= 0.0f) continue;
        const float sign = area > 0.0f ? 1.0f : -1.0f;
        const float i0 = 1.0f / t.z[0], i1 = 1.0f / t.z[1], i2 = 1.0f / t.z[2];
        // 1/z = i0 + gx (x - p0.x) + gy (y - p0.y)
        const float gx = ((i1 - i0) * (p[2].y - p[0].y) - (i2 - i0) * (p[1].y - p[0].y)) / area;
        const float gy = ((i2 - i0) * (p[1].x - p[0].x) - (i1 - i0) * (p[2].x - p[0].x)) / area;
        int y0 = std::max(0, int(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
        int y1 = std::min(out.height - 1, int(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
        // Edge e: the inside is where sign * cross(edge, point - start) >= 0.
        float ek[3], edx[3], seam[3]; // seam: the overlap in this edge's units
        for (int e = 0; e < 3; ++e) {
            const glm::vec2 d = p[(e + 1) % 3] - p[e];
            ek[e] = -d.y * sign;
            edx[e] = d.x * sign;
            seam[e] = kSeam * glm::length(d);
        }
        for (int y = y0; y <= y1; ++y) {
            const float py = float(y) + 0.5f;
            float lo = 0.0f, hi = float(out.width);
            bool empty = false;
            for (int e = 0; e < 3 && !empty; ++e) {
                // k * px + m >= -seam
                const float m = edx[e] * (py - p[e].y) - ek[e] * p[e].x;
                if (std::abs(ek[e]) < 1e-12f) {
                    empty = m < -seam[e];
                } else if (ek[e] > 0.0f) {
                    lo = std::max(lo, (-seam[e] - m) / ek[e]);
                } else {
                    hi = std::min(hi, (-seam[e] - m) / ek[e]);
                }
            }
            if (empty) continue;
            int xa = std::max(0, int(std::ceil(lo - 0.5f)));
            int xb = std::min(out.width - 1, int(std::floor(hi - 0.5f)));
            if (xa > xb) continue;
            float* row = inv.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width);
            float v = i0 + gx * (float(xa) + 0.5f - p[0].x) + gy * (py - p[0].y);
            for (int x = xa; x <= xb; ++x, v += gx) row[x] = std::max(row[x], v);
        }
    }
    out.z.resize(n);
    for (size_t i = 0; i < n; ++i)
        out.z[i] = inv[i] > 0.0f ? 1.0f / inv[i] : std::numeric_limits<float>::infinity();
}

void AddClear(const Camera& cam, DrawList& out) {
    glm::vec4 colTop, colBottom;
    if (cam.clearFlags == CameraClearFlags::Skybox) {
        colTop = RenderSettings::skyTopColor;
        colBottom = RenderSettings::skyBottomColor;
    } else if (cam.clearFlags == CameraClearFlags::SolidColor) {
        colTop = colBottom = cam.backgroundColor;
    } else {
        return;
    }
    glm::vec4 r = cam.PixelRect();
    float top = float(Screen::Height()) - (r.y + r.w);
    std::vector<DrawVertex> v = {{{r.x, top}, colTop, {0, 0}},
                                 {{r.x + r.z, top}, colTop, {1, 0}},
                                 {{r.x + r.z, top + r.w}, colBottom, {1, 1}},
                                 {{r.x, top + r.w}, colBottom, {0, 1}}};
    out.AddTriangles(nullptr, v, {0, 1, 2, 0, 2, 3});
}

} // namespace

// ---------------------------------------------------------------- the frame

void RenderSystem::PostLateUpdate(float dt, float unscaledDt) {
    for (CameraBrain* b : InstanceList<CameraBrain>::Active())
        if (b->Enabled()) b->ManualUpdate(dt, unscaledDt);
    for (ParticleSystem* ps : InstanceList<ParticleSystem>::Active())
        ps->Simulate(ps->useUnscaledTime ? unscaledDt : dt);
}

void RenderSystem::Render() {
    auto& s = S();
    if (!s.backend && !s.buildWithoutBackend) {
        // Nothing will show the frame: skip the geometry, but cameras' hooks still run.
        for (Camera* cam : Camera::AllCameras()) cam->RunPreRender();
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
    RenderSettings::Reset();
}

RenderSystem* RenderSystem::Install() {
    if (auto* s = World::System<RenderSystem>()) return s;
    World::AddSystem(std::make_unique<RenderSystem>());
    return World::System<RenderSystem>();
}

void RenderSystem::SetBackend(std::shared_ptr<RenderBackend> backend) { S().backend = std::move(backend); }
void RenderSystem::SetBuildWithoutBackend(bool build) { S().buildWithoutBackend = build; }
RenderBackend* RenderSystem::Backend() { return S().backend.get(); }
TexturePtr RenderSystem::Capture() { return S().backend ? S().backend->Capture() : nullptr; }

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

void RenderSystem::DrawCamera(Camera& cam, DrawList& out) { DrawCameraWithDepth(cam, out, nullptr); }

void RenderSystem::DrawCameraWithDepth(Camera& cam, DrawList& out, DepthImage* depth) {
    View view = MakeView(cam);
    if (view.pixelRect.z <= 0.0f || view.pixelRect.w <= 0.0f) return;
    std::vector<SortedTri> opaque, transparent, flat;
    for (MeshRenderer* mr : World::FindObjectsOfType<MeshRenderer>())
        if (mr->Enabled() && OnLayer(mr->GetGameObject(), cam.cullingMask)) AddMesh(view, *mr, opaque, transparent);
    for (SpriteRenderer* sr : World::FindObjectsOfType<SpriteRenderer>())
        if (sr->Enabled() && OnLayer(sr->GetGameObject(), cam.cullingMask)) AddSprite(view, *sr, flat);
    for (ParticleSystem* ps : InstanceList<ParticleSystem>::Active())
        if (OnLayer(ps->GetGameObject(), cam.cullingMask)) AddParticles(view, *ps, flat);
    if (depth) RasteriseDepth(opaque, ViewportPixels(cam), cam.depthTextureDivisor, *depth);
    SortBackToFront(opaque);
    SortBackToFront(transparent);
    SortBackToFront(flat);
    Emit(opaque, out);
    Emit(transparent, out);
    Emit(flat, out);
}

void RenderSystem::BuildDrawList(DrawList& out) {
    out = DrawList{};
    float screenH = float(Screen::Height()), screenW = float(Screen::Width());
    for (Camera* cam : Camera::AllCameras()) {
        // Hooks come before the clear: one may move the viewport (letterboxing does).
        cam->RunPreRender();
        if (!cam->IsActiveAndEnabled()) continue;
        glm::vec4 r = cam->PixelRect();
        if (r.z <= 0.0f || r.w <= 0.0f) continue;
        bool partial = r.x > 0.0f || r.y > 0.0f || r.z < screenW || r.w < screenH;
        if (partial) out.PushClip({r.x, screenH - (r.y + r.w), r.z, r.w});
        AddClear(*cam, out);
        auto buffers = cam->GetCommandBuffers(CameraEvent::AfterEverything);
        std::shared_ptr<DepthImage> depth;
        if (!buffers.empty() && HasFlag(cam->depthTextureMode, DepthTextureMode::Depth)) {
            // Reuse last frame's image unless a kept frame still holds it.
            depth = cam->_depth.use_count() == 1 ? cam->_depth : std::make_shared<DepthImage>();
            cam->_depth = depth;
        } else {
            cam->_depth.reset();
        }
        DrawCameraWithDepth(*cam, out, depth.get());
        if (partial) out.PopClip();
        if (!buffers.empty()) {
            glm::ivec4 vp = ViewportPixels(*cam);
            std::string owner = cam->GetGameObject()->Name();
            out.AddPostPass(glm::vec4(vp), [buffers, depth, owner](Texture& pixels) {
                for (const auto& b : buffers) {
                    try {
                        b->Execute(pixels, depth.get());
                    } catch (...) {
                        Debug::LogException(std::current_exception(), "command buffer of camera " + owner);
                    }
                }
            });
        }
    }
    // A snapshot: a drawer may add or remove drawers.
    auto overlays = S().overlays;
    for (auto& o : overlays) {
        if (!o.fn) continue;
        try {
            o.fn(out);
        } catch (...) {
            Debug::LogException(std::current_exception(), "overlay drawer");
        }
    }
}

} // namespace engine
