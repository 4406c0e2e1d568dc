/*
 * Builds the banner advert as a canvas of its own with one coloured, tappable strip and a line of
 * text on it. Create lays the strip out from SizeOf and the chosen edge, and the strip's button
 * passes a tap to whatever onClick holds at that moment. Strip, SetVisible and Visible go through
 * _strip and cope with it being gone.
 */
#include "sdk/ads/BannerView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk::ads {

glm::vec2 BannerView::SizeOf(BannerSize size) {
    switch (size) {
    case BannerSize::Smart: return {0.0f, 150.0f};
    case BannerSize::Banner: return {960.0f, 150.0f};
    case BannerSize::Large: return {960.0f, 270.0f};
    case BannerSize::Rectangle: return {900.0f, 750.0f};
    }
    return {0.0f, 150.0f};
}

BannerView* BannerView::Create(BannerSize size, BannerPosition position, const AdCreative& creative) {
    engine::Canvas* canvas = engine::Canvas::Create("AdBanner", SortingOrder);
    engine::Object::DontDestroyOnLoad(canvas->GetGameObject());
    auto* view = canvas->GetGameObject()->AddComponent<BannerView>();

    auto* go = engine::GameObject::CreateWith<engine::RectTransform>("Strip", canvas->GetTransform());
    auto* rt = static_cast<engine::RectTransform*>(go->GetTransform());
    const float edge = position == BannerPosition::Top ? 1.0f : 0.0f;
    const glm::vec2 dims = SizeOf(size);
    // A zero width stretches the anchors from side to side, so the size delta of 0 leaves the
    // strip as wide as the canvas. A fixed width such as 960 hangs on one centred point instead.
    if (dims.x <= 0.0f)
        rt->SetAnchors({0.0f, edge}, {1.0f, edge});
    else
        rt->SetAnchors({0.5f, edge}, {0.5f, edge});
    // The pivot lies on the same edge as the anchors, so the strip grows inward: at the top, a
    // height of 150 reaches 150 units down.
    rt->SetPivot({0.5f, edge});
    rt->SetAnchoredPosition({0.0f, 0.0f});
    rt->SetSizeDelta(dims);
    go->AddComponent<engine::Image>()->SetColor(creative.color);
    auto* button = go->AddComponent<engine::Button>();
    button->onClick.AddListener([view] {
        if (view->onClick) view->onClick();
    });
    view->_strip = button;

    auto* labelGo = engine::GameObject::CreateWith<engine::RectTransform>("Text", rt);
    auto* lrt = static_cast<engine::RectTransform*>(labelGo->GetTransform());
    lrt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    lrt->SetAnchoredPosition({0.0f, 0.0f});
    lrt->SetSizeDelta({-40.0f, 0.0f});
    auto* text = labelGo->AddComponent<engine::Text>();
    text->SetText("Ad \xC2\xB7 " + creative.product + " \xE2\x80\x94 " + creative.tagline);
    text->SetFontSize(40.0f);
    text->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return view;
}

engine::Button* BannerView::StripButton() const { return _strip.Get(); }

engine::RectTransform* BannerView::Strip() const {
    engine::Button* b = _strip.Get();
    return b ? static_cast<engine::RectTransform*>(b->GetTransform()) : nullptr;
}

engine::Canvas* BannerView::GetCanvas() const { return GetComponent<engine::Canvas>(); }

void BannerView::SetVisible(bool visible) {
    // Only the strip is switched, not the object that carries this view, so a hidden banner can be
    // shown again.
    if (engine::Button* b = _strip.Get()) b->GetGameObject()->SetActive(visible);
}

bool BannerView::Visible() const {
    engine::Button* b = _strip.Get();
    return b && b->GetGameObject()->ActiveInHierarchy();
}

void BannerView::Dismiss() {
    // The object lives on until the end of the frame; without a handler, a tap in that time
    // reports nothing.
    onClick = nullptr;
    engine::Object::Destroy(GetGameObject());
}

} // namespace sdk::ads
