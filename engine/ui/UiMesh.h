#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "engine/render/Texture.h"

namespace engine {

// One vertex of a UI graphic, in its RectTransform's local space (y up). UVs have v from the
// top of the texture, as in DrawList.
struct UiVertex {
    glm::vec2 pos{0.0f};
    glm::vec4 color{1.0f};
    glm::vec2 uv{0.0f};
};

// Triangles sharing one texture (null: untextured).
struct UiMeshPart {
    TexturePtr texture;
    std::vector<UiVertex> vertices;
    std::vector<int> indices;
};

// The geometry a graphic produces; the canvas moves it to screen pixels.
struct UiMesh {
    std::vector<UiMeshPart> parts;

    // The part that takes the next triangles: the last one when its texture matches, so the
    // draw order is kept.
    UiMeshPart& PartFor(const TexturePtr& tex) {
        if (parts.empty() || parts.back().texture != tex) parts.push_back(UiMeshPart{tex, {}, {}});
        return parts.back();
    }
    // Corners in order bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const TexturePtr& tex, const UiVertex v[4]) {
        UiMeshPart& p = PartFor(tex);
        int base = static_cast<int>(p.vertices.size());
        p.vertices.insert(p.vertices.end(), v, v + 4);
        for (int i : {0, 1, 2, 0, 2, 3}) p.indices.push_back(base + i);
    }
    void Clear() { parts.clear(); }
    int TriangleCount() const {
        size_t n = 0;
        for (auto& p : parts) n += p.indices.size();
        return static_cast<int>(n / 3);
    }
    int VertexCount() const {
        size_t n = 0;
        for (auto& p : parts) n += p.vertices.size();
        return static_cast<int>(n);
    }
};

} // namespace engine
