/*
 * Start stores the settings in static fields and passes the message to the instance registered by
 * Awake. Set restarts the clock, and Update compares it with those settings each frame to hold,
 * fade and finally hide the message. The clock then stands still until the next Set.
 */
#include "framework/ui/SystemMessage.h"

#include <algorithm>
#include "engine/core/Time.h"

namespace TQUL::Utils {

void SystemMessage::SetParts(const Parts& parts) {
    _root = parts.root;
    _bg = parts.bg;
    _text = parts.text;
}

engine::Text* SystemMessage::Start(const std::string& message, float dispTime, float fadeOutTime, float bgFadeMaxAlpha) {
    _dispTime = dispTime;
    _fadeOutTime = fadeOutTime;
    _bgFadeMaxAlpha = bgFadeMaxAlpha;
    SystemMessage* inst = Inst();
    return inst ? inst->Set(message) : nullptr;
}

engine::Text* SystemMessage::Set(const std::string& message) {
    if (engine::Text* text = _text.Get()) text->SetText(message);
    if (engine::GameObject* root = _root.Get()) root->SetActive(true);
    UpdateMessageColor(1.0f);
    _elapsedTime = 0.0f;
    return _text.Get();
}

void SystemMessage::UpdateMessageColor(float ratio) {
    if (engine::Image* bg = _bg.Get()) bg->SetColor(SetAlphaColor(bg->Color(), _bgFadeMaxAlpha * ratio));
    if (engine::Text* text = _text.Get()) text->SetColor(SetAlphaColor(text->Color(), ratio));
}

void SystemMessage::Awake() { _inst = this; }

// Only the first enable hides Root; enabling again later leaves a message in progress as it is.
void SystemMessage::OnEnable() {
    if (_enabledOnce) return;
    _enabledOnce = true;
    if (engine::GameObject* root = _root.Get()) root->SetActive(false);
    UpdateMessageColor(0.0f);
}

void SystemMessage::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    // A zero fade time would divide by zero: treat it as an instant cut.
    const float t = _fadeOutTime > 0.0f ? std::clamp((_elapsedTime - _dispTime) / _fadeOutTime, 0.0f, 1.0f) : 1.0f;
    if (_elapsedTime < _dispTime) {
        _elapsedTime += dt;
    } else if (_elapsedTime < _dispTime + _fadeOutTime) {
        // With the default times, 2.5 seconds gives t = 0.5, CubicOut = 0.875 and an opacity of
        // 0.125.
        UpdateMessageColor(1.0f - CubicOut(t));
        _elapsedTime += dt;
    } else if (engine::GameObject* root = _root.Get(); root && root->ActiveSelf()) {
        root->SetActive(false);
    }
}

void SystemMessage::OnDestroy() {
    // A newer instance may have registered itself since, and must stay reachable when this one
    // goes.
    if (_inst.Get() == this) _inst.Reset();
}

} // namespace TQUL::Utils
