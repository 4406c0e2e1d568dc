#pragma once
#include <functional>
#include <memory>
#include <vector>
#include <glm/glm.hpp>
#include "engine/render/Texture.h"

namespace engine {

// Screen-space triangles: what every drawer (meshes, sprites, particles, canvases) produces
// and what a backend rasterises. Positions are pixels with the origin at the TOP-left, as
// backends expect; colours are 0..1 RGBA.
struct DrawVertex {
    glm::vec2 pos;
    glm::vec4 color;
    glm::vec2 uv;
};

// Image work over what has been drawn so far inside `rect` (pixels, top-left origin): the
// backend reads those pixels back, runs `apply` on them and writes them back in place, with no
// blending. A camera's command lists reach the backend this way.
struct PostPass {
    glm::vec4 rect{0.0f};
    std::function<void(Texture& pixels)> apply;
};

struct DrawCmd {
    TexturePtr texture; // null: untextured
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    bool clip = false;
    glm::vec4 clipRect{0.0f}; // x, y, w, h in pixels, top-left origin
    std::shared_ptr<const PostPass> post; // set: an image pass instead of triangles
};

struct DrawList {
    glm::vec4 clearColor{0, 0, 0, 1};
    std::vector<DrawCmd> cmds;

    // Appends a textured quad (corners clockwise from top-left), merging with the previous
    // command when texture and clip match.
    void AddQuad(const TexturePtr& tex, const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4& color);
    void AddTriangles(const TexturePtr& tex, const std::vector<DrawVertex>& verts, const std::vector<int>& idx);
    // Appends an image pass; later triangles start a command of their own.
    void AddPostPass(const glm::vec4& rect, std::function<void(Texture& pixels)> apply);
    void Clear() { cmds.clear(); }
    // Clip for the commands added until PopClip.
    void PushClip(const glm::vec4& rect);
    void PopClip();

private:
    DrawCmd& Target(const TexturePtr& tex);
    std::vector<glm::vec4> _clips;
};

} // namespace engine
