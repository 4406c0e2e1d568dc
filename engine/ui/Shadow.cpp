/*
 * Rebuilds each part of a mesh with a tinted, offset copy of its vertices first and the originals
 * after, so the copy is drawn underneath.
 */
#include "engine/ui/Shadow.h"

namespace engine {

void Shadow::ModifyMesh(UiMesh& mesh) { AddCopyBehind(mesh, _effectDistance, _effectColor); }

void Shadow::AddCopyBehind(UiMesh& mesh, glm::vec2 offset, const glm::vec4& color) const {
    for (auto& part : mesh.parts) {
        std::vector<UiVertex> verts;
        verts.reserve(part.vertices.size() * 2);
        for (const UiVertex& v : part.vertices) {
            UiVertex s = v;
            s.pos += offset;
            s.color = color;
            if (_useGraphicAlpha) s.color.a *= v.color.a;
            verts.push_back(s);
        }
        int n = static_cast<int>(part.vertices.size());
        verts.insert(verts.end(), part.vertices.begin(), part.vertices.end());
        // Unchanged indices now address the copy; the originals moved up by n, so with 4 vertices
        // index 2 becomes 6.
        std::vector<int> idx = part.indices;
        for (int i : part.indices) idx.push_back(i + n);
        part.vertices = std::move(verts);
        part.indices = std::move(idx);
    }
}

} // namespace engine
