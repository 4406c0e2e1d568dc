#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/ui/Image.h"

namespace UITemplate::Parts::Scripts::Title::Progress {

// The title's progress gauge: a filled image.
class ProgressGaugeView : public engine::Behaviour {
public:
    void SetGaugeImage(engine::Image* image) { _gaugeImage = image; }
    void Output(float fillAmount);

private:
    engine::Ref<engine::Image> _gaugeImage;
};

} // namespace UITemplate::Parts::Scripts::Title::Progress
