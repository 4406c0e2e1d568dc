#include "game/effects/PostEffectOutline.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void PostEffectOutline::Awake() {
    _camera = GetGameObject()->GetComponent<engine::Camera>();
    if (!_camera) {
        engine::Debug::LogWarning("PostEffectOutline on " + GetGameObject()->Name() + " has no camera to outline");
        return;
    }
    _camera->depthTextureMode = _camera->depthTextureMode | engine::DepthTextureMode::Depth;
    if (_camera->allowMSAA || _camera->allowHDR) return;
    if (!_shader) {
        engine::Debug::LogWarning("PostEffectOutline on " + GetGameObject()->Name() + " has no shader; no outline");
        return;
    }
    _material = engine::Material::Create(_shader);
    SetMaterialProperties();

    _commands = std::make_shared<engine::CommandBuffer>();
    _commands->name = "PostEffectOutline";
    _commands->GetTemporaryRT(TempTextureName, -1, -1);
    _commands->Blit(engine::RenderTargetIdentifier::CurrentActive(), TempTextureName);
    _commands->Blit(TempTextureName, engine::RenderTargetIdentifier::CurrentActive(), _material);
    _commands->ReleaseTemporaryRT(TempTextureName);
    _camera->AddCommandBuffer(engine::CameraEvent::AfterEverything, _commands);
}

void PostEffectOutline::OnDestroy() {
    // The camera may outlive the effect; it should not go on outlining.
    if (_camera && _commands) _camera->RemoveCommandBuffer(engine::CameraEvent::AfterEverything, _commands);
    _commands.reset();
}

void PostEffectOutline::SetMaterialProperties() {
    if (!_material) return;
    _material->SetFloat("_OutlineThreshold", _outlineThreshold);
    _material->SetColor("_OutlineColor", _outlineColor);
    _material->SetFloat("_OutlineWidth", _outlineWidth);
}

namespace OutlineShader {

// 1/z is linear across the screen over any flat face, so its second difference is zero there
// and only silhouettes and creases stand out. Empty sky counts as 1/z = 0. Only the nearer side
// of a break is inked, so a line stays one step wide.
constexpr const char* kSource = R"(
uniform float _OutlineThreshold;
uniform vec4 _OutlineColor;
uniform float _OutlineWidth;
float InvAt(ivec2 p, ivec2 last) {
    return InverseEyeDepth(texelFetch(_CameraDepthTexture, clamp(p, ivec2(0), last), 0).r);
}
void main() {
    vec4 src = texture(_MainTex, uv);
    fragColor = src;
    ivec2 size = textureSize(_CameraDepthTexture, 0);
    ivec2 p = ivec2(uv * vec2(size));
    int step = max(1, int(floor(_OutlineWidth + 0.5)));
    ivec2 last = size - 1;
    float c = InvAt(p, last);
    float l = InvAt(p - ivec2(step, 0), last), r = InvAt(p + ivec2(step, 0), last);
    float u = InvAt(p + ivec2(0, step), last), d = InvAt(p - ivec2(0, step), last);
    float nearest = max(max(max(c, l), max(r, u)), d);
    if (nearest <= 0.0) return;
    float bend = abs(l + r - 2.0 * c) + abs(u + d - 2.0 * c);
    float threshold = max(0.0, _OutlineThreshold);
    if (bend <= threshold * nearest || c < 0.5 * nearest) return;
    vec4 ink = clamp(_OutlineColor, 0.0, 1.0);
    fragColor = vec4(mix(src.rgb, ink.rgb, ink.a), src.a);
}
)";

engine::ShaderPtr Create() { return engine::Shader::Create("Outline", kSource); }

} // namespace OutlineShader
