/*
 * Gathers a frame's drawing into as few commands as order allows. The triangle methods get their
 * command from Target, which extends the last one or starts another under the current clip, while
 * camera passes are appended directly. Reset moves used commands to a spare list that Target draws
 * from in the next build.
 */
#include "engine/render/DrawList.h"

namespace engine {

DrawCmd& DrawList::Target(const TexturePtr& tex) {
    bool clip = !_clips.empty();
    glm::vec4 rect = clip ? _clips.back() : glm::vec4(0.0f);
    if (!cmds.empty()) {
        auto& last = cmds.back();
        // Joining an older command would change the drawing order, so only the last is tried.
        // Without a clip the stored rectangle is ignored.
        if (!last.camera && last.texture == tex && last.clip == clip && (!clip || last.clipRect == rect)) return last;
    }
    if (_spare.cmds.empty()) {
        cmds.emplace_back();
    } else {
        cmds.push_back(std::move(_spare.cmds.back()));
        _spare.cmds.pop_back();
    }
    DrawCmd& c = cmds.back();
    c.texture = tex;
    c.clip = clip;
    c.clipRect = rect;
    return c;
}

void DrawList::Reset() {
    // Enough for any frame's overlays; a frame with more only allocates its extra commands.
    constexpr size_t kMostSpare = 256;
    for (DrawCmd& c : cmds) {
        if (_spare.cmds.size() >= kMostSpare) break;
        // Also skips commands whose buffers were moved away.
        if (c.vertices.capacity() == 0 && c.indices.capacity() == 0) continue; // a camera's: nothing to keep
        c.vertices.clear();
        c.indices.clear();
        c.texture.reset();
        c.camera.reset();
        _spare.cmds.push_back(std::move(c));
    }
    cmds.clear();
    _clips.clear();
    // A fresh list supplies the default colour, so it is defined in one place.
    clearColor = DrawList{}.clearColor;
}

void DrawList::AddQuad(const TexturePtr& tex, const glm::vec2 corners[4], const glm::vec2 uvs[4],
                       const glm::vec4& color) {
    DrawCmd& c = Target(tex);
    int base = static_cast<int>(c.vertices.size());
    for (int i = 0; i < 4; ++i) c.vertices.push_back({corners[i], color, uvs[i]});
    // Indices count from the command's first vertex: a quad added after four vertices gets 4, 5,
    // 6, 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) c.indices.push_back(base + i);
}

void DrawList::AddTriangles(const TexturePtr& tex, const std::vector<DrawVertex>& verts, const std::vector<int>& idx) {
    DrawCmd& c = Target(tex);
    int base = static_cast<int>(c.vertices.size());
    c.vertices.insert(c.vertices.end(), verts.begin(), verts.end());
    for (int i : idx) c.indices.push_back(base + i);
}

void DrawList::AddCameraPass(std::shared_ptr<const CameraPass> pass) {
    DrawCmd c;
    c.camera = std::move(pass);
    cmds.push_back(std::move(c));
}

// The newest rectangle replaces the outer one; the two are not intersected.
void DrawList::PushClip(const glm::vec4& rect) { _clips.push_back(rect); }
void DrawList::PopClip() {
    if (!_clips.empty()) _clips.pop_back();
}

} // namespace engine
