#pragma once
#include <memory>
#include <glm/glm.hpp>
#include "engine/render/Texture.h"

namespace engine {

// How a mesh's surface looks. Shared by every renderer that holds it: change a clone to
// change one object alone.
struct Material {
    glm::vec4 color{1.0f};     // multiplies the texture and vertex colours; alpha < 1 draws it as transparent
    TexturePtr texture;        // optional
    bool unlit = false;        // ignore the sun and ambient light
    glm::vec3 emission{0.0f};  // added after lighting
    bool transparent = false;  // draw after opaque geometry even at full alpha
    bool doubleSided = false;  // draw back faces too (lit as seen)

    bool IsTransparent() const { return transparent || color.a < 0.999f; }
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
    static std::shared_ptr<Material> Create(const glm::vec4& color = glm::vec4(1.0f)) {
        auto m = std::make_shared<Material>();
        m->color = color;
        return m;
    }
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace engine
