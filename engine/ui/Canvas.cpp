/*
 * Fits root canvases to the screen and flattens each object tree into a list of graphics carrying
 * inherited alpha, raycast blocking and clip rect. Enabled canvases sit in a shared registry, from
 * which AllCanvases picks and sorts the usable roots. BuildDrawList refreshes the layout before it
 * collects entries, because clip rects and matrices depend on the root rect. Layout has its origin
 * at the bottom left and the draw list at the top left, so y is flipped while drawing.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Screen.h"
#include "engine/render/TextBackend.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Enabled canvases. Weak handles: World::Reset frees objects without any hook.
struct CanvasRegistry {
    std::vector<Ref<Canvas>> canvases;
    // Starts at 1 because a _registration of 0 means no number has been given yet.
    int64_t next = 1;
};
CanvasRegistry& Registry() {
    static CanvasRegistry r;
    return r;
}

// Axis-aligned box around the four world corners, as x, y, w, h. A rotated rect therefore yields a
// box that can be larger than the rect itself.
glm::vec4 ScreenBounds(const RectTransform* rt) {
    glm::vec3 c[4];
    rt->GetWorldCorners(c);
    glm::vec2 lo(c[0]), hi(c[0]);
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, glm::vec2(c[i]));
        hi = glm::max(hi, glm::vec2(c[i]));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Rects that do not overlap give size 0 rather than a negative one: x ranges 0..10 and 20..30 give
// x0 = 20, x1 = 10 and width 0.
glm::vec4 Intersect(const glm::vec4& a, const glm::vec4& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct WalkState {
    float alpha = 1.0f;
    bool blocks = true;
    bool clipped = false;
    glm::vec4 clip{0.0f};
};

// The state is passed by value, so what this object's groups and masks change reaches its own
// graphics and its descendants but not its siblings.
void Walk(const GameObject* go, WalkState state, std::vector<Canvas::Entry>& out) {
    if (!go->ActiveSelf() || go->IsDestroyed()) return;
    // Groups and masks get a pass of their own before the graphics, so they affect graphics on the
    // same object whatever the component order.
    for (auto& c : go->Components()) {
        if (c->IsDestroyed()) continue;
        if (auto* g = c->As<CanvasGroup>(); g && g->Enabled()) {
            // Nested alphas multiply, so 0.5 inside 0.5 gives 0.25. A group that ignores its
            // parents replaces the inherited alpha and blocking, but the clip rect still carries
            // down.
            state.alpha = g->IgnoreParentGroups() ? g->Alpha() : state.alpha * g->Alpha();
            state.blocks = g->IgnoreParentGroups() ? g->BlocksRaycasts() : state.blocks && g->BlocksRaycasts();
        } else if (auto* m = c->As<RectMask2D>(); m && m->Enabled()) {
            if (auto* rt = go->GetTransform()->As<RectTransform>()) {
                glm::vec4 b = ScreenBounds(rt);
                // A nested mask can only narrow the visible area; the first one sets it.
                state.clip = state.clipped ? Intersect(state.clip, b) : b;
                state.clipped = true;
            }
        }
    }
    for (auto& c : go->Components()) {
        if (c->IsDestroyed()) continue;
        if (auto* g = c->As<Graphic>(); g && g->Enabled())
            out.push_back({g, state.alpha, state.blocks, state.clipped, state.clip});
    }
    for (Transform* child : go->GetTransform()->Children()) Walk(child->GetGameObject(), state, out);
}

} // namespace

Canvas* Canvas::Create(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    Canvas* c = go->AddComponent<Canvas>();
    c->SetSortingOrder(sortingOrder);
    c->Refresh();
    return c;
}

void Canvas::SetReferenceResolution(glm::vec2 r) {
    // The floor of 1 keeps ScaleFactor from dividing by zero.
    _referenceResolution = glm::max(r, glm::vec2(1.0f));
    Refresh();
}

void Canvas::SetMatchWidthOrHeight(float m) {
    _match = std::clamp(m, 0.0f, 1.0f);
    Refresh();
}

float Canvas::ScaleFactor() const {
    float w = float(Screen::Width()) / _referenceResolution.x;
    float h = float(Screen::Height()) / _referenceResolution.y;
    if (_match >= 1.0f) return h;
    if (_match <= 0.0f) return w;
    // Blending logarithms gives a weighted geometric mean: w = 1, h = 4 and match 0.5 give 2^(0 +
    // 2 * 0.5) = 2, where a linear blend would give 2.5.
    return std::exp2(std::log2(w) + (std::log2(h) - std::log2(w)) * _match);
}

RectTransform* Canvas::GetRectTransform() const { return GetTransform() ? GetTransform()->As<RectTransform>() : nullptr; }

bool Canvas::IsRootCanvas() const {
    if (!GetGameObject()) return false;
    // Only enabled canvases above count, so disabling an outer canvas can turn an inner one into a
    // root.
    for (const Transform* t = GetTransform()->Parent(); t; t = t->Parent())
        for (Canvas* c : t->GetGameObject()->GetComponents<Canvas>())
            if (c->Enabled()) return false;
    return true;
}

void Canvas::Refresh() {
    if (!IsRootCanvas()) return;
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    glm::ivec2 screen(Screen::Width(), Screen::Height());
    // Nothing is reapplied while these three inputs stay the same. The initial _appliedMatch of -1
    // lies outside the clamped range, so the first call gets through.
    if (screen == _appliedScreen && _referenceResolution == _appliedReference && _match == _appliedMatch) return;
    _appliedScreen = screen;
    _appliedReference = _referenceResolution;
    _appliedMatch = _match;
    float s = ScaleFactor();
    // With no parent the anchored position is the local position: centre the rect on the
    // screen and scale canvas units to pixels.
    rt->SetLocalScale({s, s, 1.0f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // With default settings a 540 x 960 screen gives s = 0.5, hence a size of 1080 x 1920 units
    // centred at (270, 480).
    rt->SetSizeDelta(glm::vec2(screen) / s);
    rt->SetAnchoredPosition(glm::vec2(screen) * 0.5f);
}

void Canvas::RefreshAll() {
    for (Canvas* c : AllCanvases()) c->Refresh();
}

void Canvas::Awake() {
    if (!GetRectTransform())
        Debug::LogError("Canvas on '" + GetGameObject()->Name() +
                        "' needs a RectTransform; create the object with GameObject::CreateWith<RectTransform>");
}

void Canvas::OnEnable() {
    auto& r = Registry();
    // The number is kept when the canvas is disabled and enabled again, so its place among equal
    // sorting orders does not change.
    if (_registration == 0) _registration = r.next++;
    for (auto& ref : r.canvases)
        if (ref.Get() == this) return;
    r.canvases.emplace_back(this);
    _appliedScreen = glm::ivec2(0); // re-apply: the screen may have changed while disabled
    Refresh();
}

void Canvas::OnDisable() {
    auto& v = Registry().canvases;
    // Handles whose canvas is already gone are dropped along the way.
    std::erase_if(v, [&](const Ref<Canvas>& ref) { return !ref || ref.Get() == this; });
}

std::vector<Canvas*> Canvas::AllCanvases() {
    auto& v = Registry().canvases;
    std::erase_if(v, [](const Ref<Canvas>& ref) { return !ref; });
    std::vector<Canvas*> out;
    for (auto& ref : v) {
        Canvas* c = ref.Get();
        if (c->IsActiveAndEnabled() && c->IsRootCanvas() && c->GetRectTransform()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        bool ao = a->_renderMode == RenderMode::ScreenSpaceOverlay, bo = b->_renderMode == RenderMode::ScreenSpaceOverlay;
        // Camera canvases come first and so lie underneath; sortingOrder is compared only between
        // canvases of the same mode.
        if (ao != bo) return !ao;
        if (a->_sortingOrder != b->_sortingOrder) return a->_sortingOrder < b->_sortingOrder;
        return a->_registration < b->_registration;
    });
    return out;
}

Canvas* Canvas::RootCanvasOf(const GameObject* go) {
    Canvas* found = nullptr;
    // The loop does not stop at the first match: the last enabled canvas found on the way up is
    // the outermost one.
    for (const Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent())
        for (Canvas* c : t->GetGameObject()->GetComponents<Canvas>())
            if (c->Enabled()) found = c;
    return found;
}

std::vector<Canvas::Entry> Canvas::CollectGraphics() const {
    std::vector<Entry> out;
    // Walk checks only each object's own active flag, so an inactive ancestor of the canvas has to
    // be ruled out here.
    if (GetGameObject() && GetGameObject()->ActiveInHierarchy()) Walk(GetGameObject(), WalkState{}, out);
    return out;
}

void Canvas::BuildDrawList(DrawList& list) {
    Refresh();
    const float screenH = float(Screen::Height());
    UiMesh mesh;
    std::vector<DrawVertex> verts;
    for (const Entry& e : CollectGraphics()) {
        e.graphic->BuildMesh(mesh);
        if (mesh.parts.empty()) continue;
        if (e.clipped) {
            // Skipping before PushClip keeps pushes and pops paired.
            if (e.clip.z <= 0.0f || e.clip.w <= 0.0f) continue; // fully clipped away
            // The rect's top edge becomes its y: with screenH 100, y 20 and height 30 that is 100
            // - 50 = 50.
            list.PushClip({e.clip.x, screenH - (e.clip.y + e.clip.w), e.clip.z, e.clip.w});
        }
        glm::mat4 m = e.graphic->GetTransform()->LocalToWorldMatrix();
        for (const UiMeshPart& part : mesh.parts) {
            if (part.indices.empty()) continue;
            verts.clear();
            for (const UiVertex& v : part.vertices) {
                glm::vec4 w = m * glm::vec4(v.pos, 0.0f, 1.0f);
                glm::vec4 col = v.color;
                col.a *= e.alpha;
                verts.push_back({{w.x, screenH - w.y}, col, v.uv});
            }
            list.AddTriangles(part.texture, verts, part.indices);
        }
        if (e.clipped) list.PopClip();
    }
    // Glyphs the texts met for the first time reach the atlas textures in one upload per page.
    TextBackend::Get()->FlushGlyphs();
}

void Canvas::DrawAll(DrawList& list) {
    for (Canvas* c : AllCanvases()) c->BuildDrawList(list);
}

} // namespace engine
