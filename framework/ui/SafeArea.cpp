#include "framework/ui/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
bool SameRect(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
} // namespace

void SafeArea::Awake() { Inst.Reset(this); }

void SafeArea::Start() {
    _panel.Reset(dynamic_cast<engine::RectTransform*>(GetTransform()));
    UpdateSafeArea();
}

void SafeArea::Update() { UpdateSafeArea(); }

glm::vec2 SafeArea::GetSafeAreaSize() const {
    engine::RectTransform* panel = _panel.Get();
    return panel ? panel->Size() : glm::vec2(0.0f);
}

engine::RectTransform* SafeArea::CanvasRect() const {
    if (engine::RectTransform* rt = canvasRT.Get()) {
        // The canvas follows the screen lazily; read its size for this screen.
        if (auto* canvas = rt->GetGameObject()->GetComponent<engine::Canvas>()) canvas->Refresh();
        return rt;
    }
    engine::Canvas* root = engine::Canvas::RootCanvasOf(GetGameObject());
    if (!root) return nullptr;
    root->Refresh();
    return root->GetRectTransform();
}

void SafeArea::UpdateSafeArea() {
    engine::RectTransform* panel = _panel.Get();
    engine::RectTransform* canvas = CanvasRect();
    if (!panel || !canvas) return;
    const engine::ScreenRect sa = engine::Screen::SafeArea();
    if (_fitted && SameRect(sa, _lastSafeArea)) return;
    _lastSafeArea = sa;
    _fitted = true;

    panel->SetPivot({0.5f, 0.0f});
    panel->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    panel->SetAnchoredPosition({0.0f, 0.0f});

    const float W = float(engine::Screen::Width()), H = float(engine::Screen::Height());
    const glm::vec2 c = canvas->Size();
    // Pixels to canvas units on each axis. The panel hangs from the bottom centre, so its x is
    // how far the safe area's centre lies from the screen's.
    const float sx = c.x / W, sy = c.y / H;
    panel->SetSizeDelta({sa.width * sx, sa.height * sy});
    panel->SetAnchoredPosition({(sa.x + sa.width * 0.5f - W * 0.5f) * sx, sa.y * sy});
}
