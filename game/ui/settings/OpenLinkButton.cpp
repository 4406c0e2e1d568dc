/*
 * Finds the button on its own object at Awake and passes OpenLink the link held at click time.
 */
#include "game/ui/settings/OpenLinkButton.h"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/settings/LinkOpening.h"

namespace UITemplate::Scripts::Setting {

void OpenLinkButton::Awake() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener(this, [](OpenLinkButton& s) { OpenLink(s._link); });
}

} // namespace UITemplate::Scripts::Setting
