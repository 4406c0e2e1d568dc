#pragma once
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "utils/spritefont/SpriteFontControllerBase.h"

namespace Vantor::VTUL::Utils {

// The sprite font on user-interface images. Beyond the world version it can show the other end
// of an overlong text, show and hide a separate object per slot, and size each image to its
// picture.
class UiSpriteFontController : public SpriteFontControllerBase {
public:
    // Which part of a text longer than the row is shown. Default follows the alignment (First
    // shows the head, Last the tail); naming the opposite end shows that end instead.
    using PreferAlign = detail::SpriteFontPreferAlign;

    std::vector<engine::Ref<engine::Image>> FontRenderers;
    // One per slot: shown and hidden instead of the image's own object when UseBaseObjects is
    // on. A slot without one falls back to its image's object.
    std::vector<engine::Ref<engine::GameObject>> BaseObjects;

    // These three take effect at the next layout; setting them does not mark dirty.
    bool IsSetNativeSizeOnApplyText() const { return _isSetNativeSizeOnApplyText; }
    void SetIsSetNativeSizeOnApplyText(bool on) { _isSetNativeSizeOnApplyText = on; }
    bool UseBaseObjects() const { return _useBaseObjects; }
    void SetUseBaseObjects(bool on) { _useBaseObjects = on; }
    PreferAlign PreferTextAlign() const { return _preferTextAlign; }
    void SetPreferTextAlign(PreferAlign prefer) { _preferTextAlign = prefer; }

    void ExecuteTextAlignment() override;

protected:
    int SlotCount() const override { return static_cast<int>(FontRenderers.size()); }

    bool _isSetNativeSizeOnApplyText = false;
    bool _useBaseObjects = false;
    PreferAlign _preferTextAlign = PreferAlign::Default;
};

} // namespace Vantor::VTUL::Utils
