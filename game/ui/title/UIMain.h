#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/ui/general/Progress01.h"

namespace engine { class Transform; }
namespace UITemplate::Scripts::General {
class CoinView;
class LevelView;
class ProgressLinearGauge;
}

namespace UITemplate {

// The overlay shown during play: coins, a progress bar and the level.
class UIMain : public engine::Behaviour {
public:
    struct Parts {
        ::UITemplate::Scripts::General::CoinView* coinView = nullptr;
        ::UITemplate::Scripts::General::ProgressLinearGauge* gauge = nullptr;
        ::UITemplate::Scripts::General::LevelView* levelView = nullptr;
    };
    void SetParts(const Parts& parts);

    // Where the coin read-out sits (effects fly coins to it); nullptr without one.
    engine::Transform* CoinViewTransform() const;

    void Initialize() { Close(); }
    void ShowCoin(int coin);
    void ShowProgress(::UITemplate::Scripts::General::Progress01 percent);
    void ShowLevel(int level);
    void Activate();
    void Close();

private:
    engine::Ref<::UITemplate::Scripts::General::CoinView> _coinView;
    engine::Ref<::UITemplate::Scripts::General::ProgressLinearGauge> _gauge;
    engine::Ref<::UITemplate::Scripts::General::LevelView> _levelView;
};

} // namespace UITemplate
