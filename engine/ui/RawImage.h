#pragma once
#include <glm/glm.hpp>
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A whole texture (or the part uvRect selects) stretched over the rect; plain colour without one.
class RawImage : public Graphic {
public:
    const TexturePtr& GetTexture() const { return _texture; }
    void SetTexture(TexturePtr t) { _texture = std::move(t); }
    // x, y, w, h in 0..1 with v from the top of the texture.
    glm::vec4 UvRect() const { return _uvRect; }
    void SetUvRect(const glm::vec4& r) { _uvRect = r; }
    // The rect takes the size in pixels of the shown part of the texture.
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(UiMesh& out) override;

private:
    TexturePtr _texture;
    glm::vec4 _uvRect{0, 0, 1, 1};
};

} // namespace engine
