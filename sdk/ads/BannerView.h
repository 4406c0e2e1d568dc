#pragma once
#include <functional>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "sdk/ads/AdCreative.h"
#include "sdk/ads/BannerPosition.h"
#include "sdk/ads/BannerSize.h"

namespace engine {
class Button;
class Canvas;
class RectTransform;
}

namespace sdk::ads {

// The banner strip: its own canvas (below full-screen adverts, above the game), a strip at the
// bottom or top edge showing the advert, tappable. Survives scene changes.
class BannerView : public engine::Behaviour {
public:
    static constexpr int SortingOrder = 31000;

    static BannerView* Create(BannerSize size, BannerPosition position, const AdCreative& creative);

    void SetVisible(bool visible);
    bool Visible() const;
    void Dismiss();

    std::function<void()> onClick;

    engine::Button* StripButton() const;
    engine::RectTransform* Strip() const;
    engine::Canvas* GetCanvas() const;

    // Size in canvas units (1080 x 1920 reference); a zero width means the full screen width.
    static glm::vec2 SizeOf(BannerSize size);

private:
    engine::Ref<engine::Button> _strip;
};

} // namespace sdk::ads
