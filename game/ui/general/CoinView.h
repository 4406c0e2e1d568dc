#pragma once
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class Text; }

namespace UITemplate::Scripts::General {

// The coin read-out: amounts above a thousand are shortened with K, M, G, T or P.
class CoinView : public engine::Behaviour {
public:
    struct Parts {
        engine::Text* viewText = nullptr;
    };
    void SetParts(const Parts& parts);

    // Writes Format(coinAmount, format) into the label.
    void Output(float coinAmount, const std::string& format = "");
    // The suffix is picked by strict comparison with single-precision thresholds before the
    // quotient is formatted, so 999999 with "F0" reads "1000K". Formats: "" (shortest form),
    // "F<n>" (n decimals, rounded half away from zero; "F" alone is two), "N<n>" (the same with
    // thousands separators). Anything else falls back to the shortest form.
    static std::string Format(float coinAmount, const std::string& format);
    // The number formatting alone, without abbreviation.
    static std::string FormatNumber(float value, const std::string& format);

    const std::string& LastText() const { return _lastText; }

    // Amounts below this are written in full, with thousands separators ("1,200"), so a player
    // sees exactly what he has; 0 (the default) abbreviates from a thousand up as above.
    void SetFullBelow(float amount) { _fullBelow = amount; }

private:
    float _fullBelow = 0.0f;
    engine::Ref<engine::Text> _viewText;
    std::string _lastText;
};

} // namespace UITemplate::Scripts::General
