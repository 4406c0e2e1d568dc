#pragma once
#include <memory>
#include <string>

namespace engine {

// A full-screen image program for blits (CommandBuffer::Blit through a material), written as
// the body of a GLSL ES 3.00 fragment shader. The backend compiles it once and supplies:
//   in vec2 uv;                          // 0..1 over the image, origin bottom-left
//   out vec4 fragColor;
//   uniform sampler2D _MainTex;          // the blit's source
//   uniform vec4 _MainTex_TexelSize;     // 1/width, 1/height, width, height
//   uniform sampler2D _CameraDepthTexture; // the camera's depth buffer (0..1), when it asks
//   uniform vec2 _CameraNearFar;         // near and far planes of that camera
//   uniform float _CameraOrthographic;   // 1 for an orthographic camera
//   float InverseEyeDepth(float d);      // 1 / camera-space depth of a depth sample; 0 at the far plane
// and one uniform per material property: `uniform float <name>` for SetFloat and
// `uniform vec4 <name>` for SetColor, declared by the program itself. A program that does not
// compile is reported once with the compiler's log, and its blits copy the source instead.
class Shader {
public:
    Shader(std::string name, std::string fragmentSource)
        : _name(std::move(name)), _source(std::move(fragmentSource)) {}
    static std::shared_ptr<Shader> Create(std::string name, std::string fragmentSource) {
        return std::make_shared<Shader>(std::move(name), std::move(fragmentSource));
    }

    const std::string& Name() const { return _name; }
    const std::string& Source() const { return _source; }

private:
    std::string _name;
    std::string _source;
};

using ShaderPtr = std::shared_ptr<Shader>;

} // namespace engine
