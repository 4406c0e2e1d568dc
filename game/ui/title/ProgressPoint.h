#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/ui/title/ProgressState.h"

namespace engine { class GameObject; }

namespace UITemplate::Parts::Scripts::Title::Progress {

// One marker of the title's stage strip: a "next" look, a "cleared" look and a boss mark.
class ProgressPoint : public engine::Behaviour {
public:
    struct Parts {
        engine::GameObject* nextImage = nullptr;
        engine::GameObject* clearImage = nullptr;
        engine::GameObject* bossImage = nullptr;
    };
    void SetParts(const Parts& parts);

    void SetBoss(bool isBoss);
    // Cleared: clear look only; Next: next look only; None: neither. Any other state raises
    // std::invalid_argument naming "progressState" and changes nothing. The boss mark stays.
    void Output(ProgressState state);

private:
    engine::Ref<engine::GameObject> _nextImage;
    engine::Ref<engine::GameObject> _clearImage;
    engine::Ref<engine::GameObject> _bossImage;
};

} // namespace UITemplate::Parts::Scripts::Title::Progress
