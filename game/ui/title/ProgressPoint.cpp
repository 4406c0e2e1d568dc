/*
 * Switches the looks of one stage marker by activating and deactivating the objects given to
 * SetParts. A part left null is skipped by the later calls.
 */
#include "game/ui/title/ProgressPoint.h"

#include <stdexcept>
#include "engine/core/GameObject.h"

namespace UITemplate::Parts::Scripts::Title::Progress {

void ProgressPoint::SetParts(const Parts& parts) {
    _nextImage = parts.nextImage;
    _clearImage = parts.clearImage;
    _bossImage = parts.bossImage;
}

void ProgressPoint::SetBoss(bool isBoss) {
    if (auto* b = _bossImage.Get()) b->SetActive(isBoss);
}

void ProgressPoint::Output(ProgressState state) {
    // Both flags are settled before either object is touched, which is why the throw below leaves
    // the marker unchanged.
    bool next = false, clear = false;
    switch (state) {
        case ProgressState::Cleared: clear = true; break;
        case ProgressState::Next: next = true; break;
        case ProgressState::None: break;
        default: throw std::invalid_argument("progressState");
    }
    if (auto* n = _nextImage.Get()) n->SetActive(next);
    if (auto* c = _clearImage.Get()) c->SetActive(clear);
}

} // namespace UITemplate::Parts::Scripts::Title::Progress
