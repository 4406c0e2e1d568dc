/*
 * Shows a share through an image's fill: SetGauge chooses the image, and Output writes the share
 * straight to it without storing it.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/ui/general/Progress01.h"

#include "engine/ui/Image.h"

namespace UITemplate::Scripts::General {

// A filled bar showing a share.
class ProgressLinearGauge : public engine::Behaviour {
public:
    void SetGauge(engine::Image* gauge) { _gauge = gauge; }
    void Output(Progress01 percent);

private:
    engine::Ref<engine::Image> _gauge;
};

} // namespace UITemplate::Scripts::General
