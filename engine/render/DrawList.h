#pragma once
#include <memory>
#include <vector>
#include <glm/glm.hpp>
#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// What a frame draws, handed to the backend: per camera, the meshes it sees (mesh + transform
// + material, never their triangles), its sprites and particles, its image passes; then the
// overlays (UI canvases) as screen-space triangles. The backend keeps meshes and textures on
// the GPU between frames, so building a list costs in proportion to the objects, not to their
// triangles or pixels.

// A screen-space vertex: pixels with the origin at the TOP-left; colours are 0..1 RGBA.
struct DrawVertex {
    glm::vec2 pos;
    glm::vec4 color;
    glm::vec2 uv;
};

// A world-space vertex of a sprite or particle quad.
struct WorldVertex {
    glm::vec3 pos;
    glm::vec4 color;
    glm::vec2 uv;
};

// One mesh as a camera sees it.
struct MeshItem {
    MeshPtr mesh;
    MaterialPtr material; // never null in a built list
    glm::mat4 model{1.0f};
    float distance = 0.0f; // from the camera to the object's origin, for sorting
    int sortingOrder = 0;
    int key = 0;           // the renderer's instance id: the same object from frame to frame
};

// Sprites and particles sharing a texture, already in world space.
struct QuadBatch {
    TexturePtr texture; // null: white
    std::vector<WorldVertex> vertices;
    std::vector<int> indices;
};

// The lighting every camera pass shares (see RenderSettings).
struct SceneLight {
    glm::vec3 ambient{0.0f};
    glm::vec3 sunToLight{0.0f, 1.0f, 0.0f}; // unit vector towards the sun
    glm::vec3 sun{0.0f};                    // colour times intensity
    bool fog = false;
    glm::vec3 fogColor{0.0f};
    float fogStart = 0.0f, fogEnd = 0.0f;
    bool operator==(const SceneLight&) const = default;
};

enum class PassClear { None, Solid, Gradient, DepthOnly };

// Everything one camera draws, in the order the backend draws it: the clear, opaque meshes
// front to back, transparent meshes back to front, then sprite and particle batches (sorting
// order, then back to front); then the command lists over the camera's picture.
struct CameraPass {
    glm::vec4 viewport{0.0f}; // screen pixels, origin bottom-left: x, y, width, height
    glm::mat4 view{1.0f};     // world -> camera (left-handed, +z forward)
    glm::mat4 projection{1.0f};
    bool orthographic = false;
    float nearZ = 0.3f, farZ = 1000.0f;
    PassClear clear = PassClear::None;
    glm::vec4 clearTop{0.0f}, clearBottom{0.0f}; // a gradient top to bottom; equal for a solid clear
    SceneLight light;
    std::vector<MeshItem> opaque;
    std::vector<MeshItem> transparent;
    std::vector<QuadBatch> quads;
    std::vector<CommandBufferPtr> commands; // run in order after the camera has drawn
    bool depthTexture = false;              // the command lists read the camera's depth
    std::string owner;                      // the camera's object, for messages
};

struct DrawCmd {
    TexturePtr texture; // null: untextured
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    bool clip = false;
    glm::vec4 clipRect{0.0f}; // x, y, w, h in pixels, top-left origin
    std::shared_ptr<const CameraPass> camera; // set: a camera's pass instead of triangles
};

struct DrawList {
    glm::vec4 clearColor{0, 0, 0, 1};
    std::vector<DrawCmd> cmds;

    // Appends a textured quad (corners clockwise from top-left), merging with the previous
    // command when texture and clip match.
    void AddQuad(const TexturePtr& tex, const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4& color);
    void AddTriangles(const TexturePtr& tex, const std::vector<DrawVertex>& verts, const std::vector<int>& idx);
    // Appends a camera's pass; later triangles start a command of their own.
    void AddCameraPass(std::shared_ptr<const CameraPass> pass);
    void Clear() { cmds.clear(); }
    // Empties the list as a new one would be, keeping its commands' buffers for the commands
    // added next: a list is built again every frame, much as the one before.
    void Reset();
    // Clip for the commands added until PopClip.
    void PushClip(const glm::vec4& rect);
    void PopClip();

private:
    // Emptied commands kept by Reset. A copy of the list starts without them.
    struct Spare {
        std::vector<DrawCmd> cmds;
        Spare() = default;
        Spare(const Spare&) {}
        Spare& operator=(const Spare&) { return *this; }
        Spare(Spare&&) noexcept = default;
        Spare& operator=(Spare&&) noexcept = default;
    };
    DrawCmd& Target(const TexturePtr& tex);
    std::vector<glm::vec4> _clips;
    Spare _spare;
};

} // namespace engine
