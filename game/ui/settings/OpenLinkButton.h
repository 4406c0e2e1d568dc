#pragma once
#include <string>
#include "engine/core/Behaviour.h"

namespace UITemplate::Scripts::Setting {

// Opens a fixed link when the button on the same object is clicked (http and https only).
class OpenLinkButton : public engine::Behaviour {
public:
    void SetLink(std::string link) { _link = std::move(link); }
    const std::string& Link() const { return _link; }
    void Awake() override;

private:
    std::string _link;
};

} // namespace UITemplate::Scripts::Setting
