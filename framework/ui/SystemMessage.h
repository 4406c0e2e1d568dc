#pragma once
#include <string>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace TQUL::Utils {

// A single toast line over a darkened band: shown for a while, then faded out with a cubic curve,
// all in unscaled time (it keeps working while the game is paused). One instance serves the
// process; SystemMessage::Start reaches it.
//
// Timeline of one message: Set -> fully visible for dispTime -> fading for fadeOutTime (opacity
// 1 - CubicOut(t), t going 0 -> 1) -> Root hidden. A new message restarts the clock at once, and
// the settings given with it apply to the message already shown.
class SystemMessage : public engine::Behaviour {
public:
    struct Parts {
        engine::GameObject* root = nullptr; // shown and hidden; a child, so this behaviour keeps running
        engine::Image* bg = nullptr;
        engine::Text* text = nullptr;
    };
    void SetParts(const Parts& parts);

    // The live instance, or nullptr.
    static SystemMessage* Inst() { return _inst.Get(); }

    // Stores the settings; then, if an instance exists, shows the message on it and returns its
    // label. Without an instance nothing is shown and the result is nullptr.
    static engine::Text* Start(const std::string& message, float dispTime = 2.0f, float fadeOutTime = 1.0f,
                               float bgFadeMaxAlpha = 1.0f);
    // Writes the message, shows Root at full opacity and restarts the clock.
    engine::Text* Set(const std::string& message);
    // Background alpha = bgFadeMaxAlpha x ratio, text alpha = ratio; colours otherwise kept.
    void UpdateMessageColor(float ratio);

    static float CubicOut(float x) { return 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x); }
    static glm::vec4 SetAlphaColor(glm::vec4 color, float alpha) { return {color.r, color.g, color.b, alpha}; }

    static float DispTime() { return _dispTime; }
    static float FadeOutTime() { return _fadeOutTime; }
    static float BgFadeMaxAlpha() { return _bgFadeMaxAlpha; }
    float ElapsedTime() const { return _elapsedTime; }
    engine::GameObject* Root() const { return _root.Get(); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<SystemMessage> _inst;
    static inline float _dispTime = 2.0f;
    static inline float _fadeOutTime = 1.0f;
    static inline float _bgFadeMaxAlpha = 1.0f;

    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Image> _bg;
    engine::Ref<engine::Text> _text;
    float _elapsedTime = 0.0f;
    bool _enabledOnce = false;
};

} // namespace TQUL::Utils
