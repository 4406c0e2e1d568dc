/*
 * Outlines a UI mesh by duplicating its triangles. ModifyMesh has the helpers append shifted
 * copies, and for a single part the original too, to two shared lists, which then become the
 * part's geometry. The lists are never cleared by the helpers, so ModifyMesh must do it before
 * each part. Copies go ahead of the originals because later triangles are drawn on top.
 */
#include "utils/ui/SmoothOutline.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantor::VTUL::Utils {

namespace {

// Reused between calls (swapped with the part's own lists), so a rebuilt outline does not
// allocate each time.
std::vector<engine::UiVertex> g_vertices;
std::vector<int> g_indices;

// Appends `count` tinted, offset copies of the part's triangles to the shared lists.
void AppendCopies(const engine::UiMeshPart& part, int count, float startRadians, glm::vec2 distance,
                  const glm::vec4& color, bool useGraphicAlpha) {
    for (int i = 0; i < count; ++i) {
        // The copies are spread evenly over a full turn: four of them from 0 degrees with a
        // distance of (2, 1) land at (2, 0), (0, 1), (-2, 0) and (0, -1).
        const float angle = startRadians + static_cast<float>(i) * 2.0f * static_cast<float>(M_PI) / static_cast<float>(count);
        const glm::vec2 offset(std::cos(angle) * distance.x, std::sin(angle) * distance.y);
        // Indices count from the start of the joint list, so each copy is rebased: with 4 vertices
        // per copy, index 2 of the second copy becomes 6.
        const int base = static_cast<int>(g_vertices.size());
        for (const engine::UiVertex& v : part.vertices) {
            engine::UiVertex s = v;
            s.pos += offset;
            s.color = color;
            if (useGraphicAlpha) s.color.a *= v.color.a;
            g_vertices.push_back(s);
        }
        for (int index : part.indices) g_indices.push_back(base + index);
    }
}

void AppendOriginal(const engine::UiMeshPart& part) {
    const int base = static_cast<int>(g_vertices.size());
    g_vertices.insert(g_vertices.end(), part.vertices.begin(), part.vertices.end());
    for (int index : part.indices) g_indices.push_back(base + index);
}

} // namespace

void SmoothOutline::ModifyMesh(engine::UiMesh& mesh) {
    // The clamp is written back to the field, so a negative count turns into 0, which leaves the
    // mesh untouched.
    _effectCount = std::max(_effectCount, 0);
    const int count = _effectCount;
    if (count == 0 || mesh.parts.empty()) return;
    const float start = glm::radians(_startAngle);

    if (mesh.parts.size() == 1) {
        engine::UiMeshPart& part = mesh.parts.front();
        g_vertices.clear();
        g_vertices.reserve(part.vertices.size() * static_cast<size_t>(count + 1));
        g_indices.clear();
        g_indices.reserve(part.indices.size() * static_cast<size_t>(count + 1));
        AppendCopies(part, count, start, EffectDistance(), EffectColor(), UseGraphicAlpha());
        AppendOriginal(part);
        // After the swap the shared lists hold the part's old geometry and its memory, ready to be
        // cleared and reused by the next call.
        part.vertices.swap(g_vertices);
        part.indices.swap(g_indices);
        return;
    }

    // Several textures: the copies of every part first, then all the originals on top.
    std::vector<engine::UiMeshPart> parts;
    parts.reserve(mesh.parts.size() * 2);
    for (const engine::UiMeshPart& part : mesh.parts) {
        g_vertices.clear();
        g_indices.clear();
        AppendCopies(part, count, start, EffectDistance(), EffectColor(), UseGraphicAlpha());
        parts.push_back(engine::UiMeshPart{part.texture, g_vertices, g_indices});
    }
    // Moved only once all copies are made, since that loop still reads them. Parts A and B give
    // copies of A, copies of B, A, B, so no outline covers a neighbouring original.
    for (auto& part : mesh.parts) parts.push_back(std::move(part));
    mesh.parts = std::move(parts);
}

} // namespace Vantor::VTUL::Utils
