#include "game/ui/settings/OpenLinkButton.h"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/settings/LinkOpening.h"

namespace UITemplate::Scripts::Setting {

void OpenLinkButton::Awake() {
    engine::Ref<OpenLinkButton> self(this);
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([self] {
        if (auto* s = self.Get()) OpenLink(s->_link);
    });
}

} // namespace UITemplate::Scripts::Setting
