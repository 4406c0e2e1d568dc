#pragma once
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class Text; }

namespace UITemplate::Scripts::General {

// The level read-out: the prefix set in the layout, then the level in digits.
class LevelView : public engine::Behaviour {
public:
    struct Parts {
        engine::Text* levelText = nullptr;
        std::string prefix;
    };
    void SetParts(const Parts& parts);

    void Output(int level);
    const std::string& LastText() const { return _lastText; }

private:
    engine::Ref<engine::Text> _levelText;
    std::string _prefix;
    std::string _lastText;
};

} // namespace UITemplate::Scripts::General
