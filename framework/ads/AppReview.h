#pragma once
#include "engine/routine/Routine.h"
#include "framework/shell/BehaviourBase.h"

namespace TQUL::Utils {

// Asks the store for a review (the main scene does so after stage 2). One per run: a second
// copy says so and destroys its object. Whether the prompt really appears is the store's
// decision; nothing comes back to the game.
class AppReview : public TQUL::Behaviour::BehaviourBase {
public:
    // The live instance, or null.
    static AppReview* Inst();

    // Starts the review routine on this behaviour.
    void Request();

    void Awake() override;
    void OnDestroy() override;

    static void ResetStatics();

private:
    engine::Routine Review();
};

} // namespace TQUL::Utils
