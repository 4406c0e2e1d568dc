#include "game/effects/PostEffectOutline.h"

#include <algorithm>
#include <cmath>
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

engine::ShaderPtr Create() {
    return engine::Shader::Create("Outline", [](const engine::ShaderInputs& in, std::vector<uint8_t>& dest) {
        if (!in.depth || in.depth->Empty()) return;
        const engine::DepthImage& depth = *in.depth;
        float threshold = std::max(0.0f, in.material.GetFloat("_OutlineThreshold", 0.01f));
        glm::vec4 color = glm::clamp(in.material.GetColor("_OutlineColor", glm::vec4(1.0f)), 0.0f, 1.0f);
        int step = std::max(1, static_cast<int>(std::lround(in.material.GetFloat("_OutlineWidth", 1.0f))));
        const int w = in.source.Width(), h = in.source.Height();
        // 1/z is linear across the screen over any flat face, so its second difference is zero
        // there and only silhouettes and creases stand out. Empty sky counts as 1/z = 0. The
        // depth may be coarser than the picture; it is read at the nearest pixel.
        static thread_local std::vector<float> inv;
        inv.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            const int dy = std::min(depth.height - 1, y * depth.height / h);
            const float* src = depth.z.data() + static_cast<size_t>(dy) * static_cast<size_t>(depth.width);
            float* row = inv.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (int x = 0; x < w; ++x) {
                const float z = src[std::min(depth.width - 1, x * depth.width / w)];
                row[x] = std::isfinite(z) && z > 0.0f ? 1.0f / z : 0.0f;
            }
        }
        const float ink[3] = {color.r * 255.0f, color.g * 255.0f, color.b * 255.0f};
        for (int y = 0; y < h; ++y) {
            const float* up = inv.data() + static_cast<size_t>(std::max(0, y - step)) * static_cast<size_t>(w);
            const float* mid = inv.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            const float* down = inv.data() + static_cast<size_t>(std::min(h - 1, y + step)) * static_cast<size_t>(w);
            for (int x = 0; x < w; ++x) {
                const int xl = std::max(0, x - step), xr = std::min(w - 1, x + step);
                const float c = mid[x], l = mid[xl], r = mid[xr], u = up[x], d = down[x];
                const float nearest = std::max({c, l, r, u, d});
                if (nearest <= 0.0f) continue;
                const float bend = std::abs(l + r - 2.0f * c) + std::abs(u + d - 2.0f * c);
                // Only the nearer side of a break is drawn, so a line stays one step wide.
                if (bend <= threshold * nearest || c < 0.5f * nearest) continue;
                uint8_t* p = &dest[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
                for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::lround(p[k] + (ink[k] - p[k]) * color.a));
            }
        }
    });
}

} // namespace OutlineShader
