#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace engine { class Camera; }

// A full-screen outline on the camera it sits on: after the camera has drawn, its picture is
// copied to a temporary and back through the outline shader. Cameras that allow HDR or
// multisampling are left as they are.
class PostEffectOutline : public engine::Behaviour {
public:
    engine::ShaderPtr _shader;
    float _outlineThreshold = 0.01f;
    glm::vec4 _outlineColor{1.0f};
    float _outlineWidth = 1.0f;
    engine::MaterialPtr _material;

    static constexpr const char* TempTextureName = "_PostEffectTempTexture";

    void Awake() override;
    void OnDestroy() override;
    // Writes the three outline values to the material again (after changing them).
    void SetMaterialProperties();

    // The command list attached to the camera; null when the effect is off.
    const engine::CommandBufferPtr& Commands() const { return _commands; }

private:
    engine::CommandBufferPtr _commands;
    engine::Camera* _camera = nullptr;
};

// The outline program: reads the camera depth and draws "_OutlineColor" (its alpha blends it
// over the picture) where the depth breaks by more than "_OutlineThreshold" of itself,
// sampling "_OutlineWidth" pixels apart. Without depth it leaves the picture unchanged.
namespace OutlineShader {
engine::ShaderPtr Create();
}
