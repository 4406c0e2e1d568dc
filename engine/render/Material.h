#pragma once
#include <map>
#include <memory>
#include <string>
#include <glm/glm.hpp>
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// How a mesh's surface looks. Shared by every renderer that holds it: change a clone to
// change one object alone.
struct Material {
    glm::vec4 color{1.0f};     // multiplies the texture and vertex colours; alpha < 1 draws it as transparent
    TexturePtr texture;        // optional
    bool unlit = false;        // ignore the sun and ambient light
    glm::vec3 emission{0.0f};  // added after lighting
    // The least light a lit face receives in each channel, whatever the sun and ambient give:
    // keeps a surface that must stay legible (a page with writing) from sinking into a dim room,
    // while brighter light still shades and tints it as any other face.
    float leastLight = 0.0f;
    bool transparent = false;  // draw after opaque geometry even at full alpha
    bool doubleSided = false;  // draw back faces too (lit as seen)
    ShaderPtr shader;          // full-screen image program, for materials used in blits

    bool IsTransparent() const { return transparent || color.a < 0.999f; }
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
    static std::shared_ptr<Material> Create(const glm::vec4& color = glm::vec4(1.0f)) {
        auto m = std::make_shared<Material>();
        m->color = color;
        return m;
    }
    static std::shared_ptr<Material> Create(ShaderPtr shader) {
        auto m = std::make_shared<Material>();
        m->shader = std::move(shader);
        return m;
    }

    // ---- named properties, read by the shader's program
    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    void SetColor(const std::string& name, const glm::vec4& value) { _colors[name] = value; }
    // The value, or `fallback` when the property was never set.
    float GetFloat(const std::string& name, float fallback = 0.0f) const {
        auto it = _floats.find(name);
        return it == _floats.end() ? fallback : it->second;
    }
    glm::vec4 GetColor(const std::string& name, const glm::vec4& fallback = glm::vec4(0.0f)) const {
        auto it = _colors.find(name);
        return it == _colors.end() ? fallback : it->second;
    }
    bool HasProperty(const std::string& name) const { return _floats.count(name) || _colors.count(name); }
    const std::map<std::string, float>& Floats() const { return _floats; }
    const std::map<std::string, glm::vec4>& Colors() const { return _colors; }

private:
    std::map<std::string, float> _floats;
    std::map<std::string, glm::vec4> _colors;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace engine
