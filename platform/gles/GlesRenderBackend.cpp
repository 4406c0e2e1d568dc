/*
 * Draws an engine draw list with OpenGL ES 3 while redrawing as little of the previous frame as it
 * can. Present picks the output buffer and decides whether its contents can be kept; Draw has
 * PreparePass ready a picture for each visible camera, compares the overlay commands with the last
 * frame's by hash, and composes the rectangles that differ in list order. A camera's meshes are
 * split into a still set, merged and cached with its depth, and movers drawn over it. GL objects
 * live in members, so the context must be current from creation to destruction.
 */
#include "platform/gles/GlesRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <GLES3/gl3.h>
#include "engine/core/Debug.h"
#include "platform/gles/Damage.h"
#include "platform/gles/EglContext.h"

namespace platform {
namespace {

// ---------------------------------------------------------------- programs

constexpr const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_proj;
out vec3 v_cam;
out vec4 v_color;
out vec2 v_uv;
void main() {
    vec4 c = u_view * (u_model * vec4(a_pos, 1.0));
    v_cam = c.xyz;
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = u_proj * c;
}
)";

// Flat shading: the face normal comes from the screen-space derivatives of the camera-space
// position, turned towards the eye so a double-sided face is lit as seen.
constexpr const char* kMeshFs = R"(#version 300 es
precision highp float;
in vec3 v_cam;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_tex;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_leastLight;
uniform int u_lit;
uniform int u_ortho;
uniform mat3 u_camToWorld;
uniform vec3 u_ambient;
uniform vec3 u_sunDir;
uniform vec3 u_sun;
uniform vec3 u_fog; // on, start, end
uniform vec3 u_fogColor;
uniform int u_alphaTex; // the texture holds coverage in red: white with that alpha
out vec4 fragColor;
void main() {
    vec4 base = u_color * v_color;
    vec3 col = base.rgb;
    if (u_lit == 1) {
        vec3 n = normalize(cross(dFdx(v_cam), dFdy(v_cam)));
        bool away = u_ortho == 1 ? n.z > 0.0 : dot(n, v_cam) > 0.0;
        if (away) n = -n;
        vec3 w = normalize(u_camToWorld * n);
        col = base.rgb * max(u_ambient + u_sun * max(0.0, dot(w, u_sunDir)), vec3(u_leastLight));
    }
    col = clamp(col + u_emission, 0.0, 1.0);
    if (u_fog.x > 0.5) {
        float d = length(v_cam);
        float span = u_fog.z - u_fog.y;
        float f = span > 1e-6 ? clamp((d - u_fog.y) / span, 0.0, 1.0) : (d >= u_fog.z ? 1.0 : 0.0);
        col = mix(col, u_fogColor, f);
    }
    vec4 t = texture(u_tex, v_uv);
    if (u_alphaTex == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = t * vec4(col, base.a);
}
)";

// Screen vertices come in logical pixels with the origin at the top left, and y is flipped here:
// with u_size (1080, 1920) the point (0, 0) becomes clip (-1, 1) and (1080, 1920) becomes (1, -1).
// Letterboxing is not known here; the viewport set by DrawOverlay places the result in the box.
constexpr const char* kFlatVs = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform vec2 u_size;
out vec4 v_color;
out vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = vec4(a_pos.x / u_size.x * 2.0 - 1.0, 1.0 - a_pos.y / u_size.y * 2.0, 0.0, 1.0);
}
)";

// Overlay quads with a colour texture. The output is not multiplied by its alpha, so the blend
// function has to do that with GL_SRC_ALPHA.
constexpr const char* kFlatFs = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_tex;
out vec4 fragColor;
void main() { fragColor = texture(u_tex, v_uv) * v_color; }
)";

// Text from a glyph page, which holds coverage alone (a quarter of the memory of white RGBA).
constexpr const char* kTextFs = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_tex;
out vec4 fragColor;
void main() { fragColor = vec4(v_color.rgb, v_color.a * texture(u_tex, v_uv).r); }
)";

// Untextured quads (fades, panels, gradients): a software rasteriser pays for every texture
// fetch, and these cover the most pixels.
constexpr const char* kSolidFs = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = v_color; }
)";

// One triangle that covers the whole viewport, made from gl_VertexID alone: vertices 0, 1 and 2
// give q (0,0), (2,0) and (0,2), so clip positions (-1,-1), (3,-1) and (-1,3). Inside the viewport
// uv then runs from 0 to 1, starting at the bottom left. No vertex buffer is read; callers bind
// _emptyVao, which has no attribute array enabled.
constexpr const char* kBlitVs = R"(#version 300 es
out vec2 uv;
void main() {
    vec2 q = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = q;
    gl_Position = vec4(q * 2.0 - 1.0, 0.0, 1.0);
}
)";

// What every image program may use (see engine::Shader).
constexpr const char* kBlitPreamble = R"(#version 300 es
precision highp float;
in vec2 uv;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform vec2 _CameraNearFar;
uniform float _CameraOrthographic;
float InverseEyeDepth(float d) {
    if (d >= 1.0) return 0.0;
    float n = _CameraNearFar.x, f = _CameraNearFar.y;
    if (_CameraOrthographic > 0.5) return 1.0 / (n + d * (f - n));
    return ((f + n) - (2.0 * d - 1.0) * (f - n)) / (2.0 * f * n);
}
)";

// Appended to kBlitPreamble, which declares _MainTex, uv and fragColor and carries the #version
// line, so this text cannot be compiled alone.
constexpr const char* kCopyFs = "void main() { fragColor = texture(_MainTex, uv); }\n";

// The bound vertex buffer as position (3 floats), colour (4) and uv (2): meshes, batches,
// sprite and particle quads.
void WorldLayout() {
    // Nine floats make 36 bytes: position at byte 0, colour at 12, uv at 28. Upload and BuildBatch
    // write vertices in this order and engine::WorldVertex is uploaded unchanged, so a change here
    // must be made there too. The pointers are recorded in the bound vertex array and refer to the
    // buffer bound at this moment, so both must be bound before the call.
    constexpr GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));
}

// The same for screen-space vertices (engine::DrawVertex): position (2), colour (4), uv (2).
void ScreenLayout() {
    // Eight floats make 32 bytes: position at byte 0, colour at 8, uv at 24. The attribute
    // locations are those of WorldLayout, but the position has two components, so a vertex array
    // set up for one layout must be set up again before it serves the other.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
}

// A shader's or program's log, as text.
template <class GetLength, class GetLog> std::string InfoLog(GLuint object, GetLength length, GetLog get) {
    GLint n = 0;
    length(object, GL_INFO_LOG_LENGTH, &n);
    // GL's length counts the terminating zero and is 0 for an empty log, so at least one byte is
    // kept. Returning through c_str drops the terminator from the result.
    std::string text(static_cast<size_t>(std::max(n, 1)), '\0');
    get(object, n, nullptr, text.data());
    return text.c_str();
}

// Returns 0 on failure, with the compiler's log in `log` and the shader already deleted. On
// success `log` is left as it was and the caller owns the shader.
GLuint Compile(GLenum type, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log = InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A linked program, or 0 with the compiler's or linker's log.
GLuint Link(const std::string& vs, const std::string& fs, std::string& log) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, log);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, log);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader attached to a program is merely marked for deletion and goes away with the program,
    // so neither handle has to be kept. On a failed link, deleting the program frees both.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        log = InfoLog(p, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The program for everything drawn in world space, with its uniform locations. The locations have
// no initial values, so Locate must run after linking and before the first draw. A uniform the
// linker removed gets -1, and GL ignores a glUniform call on that.
struct MeshProgram {
    GLuint id = 0;
    GLint model, view, proj, tex, color, emission, leastLight, lit, ortho, camToWorld, ambient, sunDir, sun, fog, fogColor,
        alphaTex;
    void Locate() {
        model = glGetUniformLocation(id, "u_model");
        view = glGetUniformLocation(id, "u_view");
        proj = glGetUniformLocation(id, "u_proj");
        tex = glGetUniformLocation(id, "u_tex");
        color = glGetUniformLocation(id, "u_color");
        emission = glGetUniformLocation(id, "u_emission");
        leastLight = glGetUniformLocation(id, "u_leastLight");
        lit = glGetUniformLocation(id, "u_lit");
        ortho = glGetUniformLocation(id, "u_ortho");
        camToWorld = glGetUniformLocation(id, "u_camToWorld");
        ambient = glGetUniformLocation(id, "u_ambient");
        sunDir = glGetUniformLocation(id, "u_sunDir");
        sun = glGetUniformLocation(id, "u_sun");
        fog = glGetUniformLocation(id, "u_fog");
        fogColor = glGetUniformLocation(id, "u_fogColor");
        alphaTex = glGetUniformLocation(id, "u_alphaTex");
    }
};

struct BlitProgram {
    GLuint id = 0; // 0: it did not compile; its blits copy
    GLint mainTex = -1, texel = -1, depth = -1, nearFar = -1, ortho = -1;
    std::unordered_map<std::string, GLint> props;
    void Locate() {
        mainTex = glGetUniformLocation(id, "_MainTex");
        texel = glGetUniformLocation(id, "_MainTex_TexelSize");
        depth = glGetUniformLocation(id, "_CameraDepthTexture");
        nearFar = glGetUniformLocation(id, "_CameraNearFar");
        ortho = glGetUniformLocation(id, "_CameraOrthographic");
    }
    // Locations of material properties are looked up on first use and remembered, -1 included. A
    // material may carry a value its shader does not declare; it is then asked for once, and GL
    // ignores the writes to -1.
    GLint Prop(const std::string& name) {
        auto it = props.find(name);
        if (it != props.end()) return it->second;
        return props[name] = glGetUniformLocation(id, name.c_str());
    }
};

// Rectangles x, y, width, height in pixels, GL origin bottom-left.
glm::ivec4 Intersect(const glm::ivec4& a, const glm::ivec4& b) { return Damage::Intersect(a, b); }

// Room round what moved for the image passes, which read neighbouring pixels.
constexpr int kDirtyMargin = 8;
// Targets nobody asked for in this many frames are freed.
constexpr int kPoolFrames = 120;

} // namespace

// ---------------------------------------------------------------- GPU objects

// What a blit reads and writes: a framebuffer with its colour (and maybe depth) texture.
struct Surface {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool operator==(const Surface&) const = default;
};

// An off-screen picture that owns its textures and framebuffers, so it must be destroyed while the
// context is current. It serves the pool as well as the kept frame, the swap chain and the camera
// caches; `busy` and `lastUsed` matter to pooled targets alone.
struct GlesTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    // The colour alone: image passes sample the depth texture, so they must not draw into a
    // framebuffer it is attached to.
    GLuint colorFbo = 0;
    int width = 0, height = 0;
    bool busy = false;
    int64_t lastUsed = 0;

    // To be called once on a fresh object, as it generates new names without looking at old ones.
    // On failure it returns false and still holds what it made, which the destructor frees. It
    // changes the texture and framebuffer bindings, so callers bind their own afterwards.
    bool Create(int w, int h, bool withDepth) {
        width = w;
        height = h;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
        for (GLenum p : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) glTexParameteri(GL_TEXTURE_2D, p, GL_NEAREST);
        // Image passes read neighbouring pixels; clamping keeps them from wrapping round to the
        // opposite edge of the picture.
        for (GLenum p : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) glTexParameteri(GL_TEXTURE_2D, p, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (withDepth) {
            glGenTextures(1, &depth);
            glBindTexture(GL_TEXTURE_2D, depth);
            // Float depth: image passes read it several times a pixel, and a CPU rasteriser
            // fetches it a third faster than 24-bit depth, with no loss of precision.
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT32F, w, h);
            // Nearest filtering is required here: ES 3.0 treats a depth texture read as plain
            // values with linear filtering as incomplete, and sampling it would not give the
            // depth.
            for (GLenum p : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) glTexParameteri(GL_TEXTURE_2D, p, GL_NEAREST);
            for (GLenum p : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) glTexParameteri(GL_TEXTURE_2D, p, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        }
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (withDepth) {
            glGenFramebuffers(1, &colorFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, colorFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
            ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        }
        return ok;
    }
    // Image passes and copies get the colour-only framebuffer where there is one, so the depth
    // texture handed along with it can be sampled while they draw.
    Surface View() const { return {colorFbo ? colorFbo : fbo, color, depth, width, height}; }
    ~GlesTarget() {
        if (colorFbo) glDeleteFramebuffers(1, &colorFbo);
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteTextures(1, &depth);
    }
};

// The overlay's programs: kFlatVs with one of the screen fragment shaders.
struct ScreenProgram {
    GLuint id = 0;
    GLint size = -1, tex = -1; // tex: -1 in the solid program, which samples nothing
};

// The programs of one context, freed together. Entries in `blits` stay until the backend is
// destroyed, because the same source comes back with later shader objects and is found again by
// its text.
struct GlesPrograms {
    MeshProgram mesh;
    ScreenProgram flat, text, solid;
    BlitProgram copy;
    std::unordered_map<std::string, BlitProgram> blits; // by fragment source
    ~GlesPrograms() {
        if (mesh.id) glDeleteProgram(mesh.id);
        for (const ScreenProgram* s : {&flat, &text, &solid})
            if (s->id) glDeleteProgram(s->id);
        if (copy.id) glDeleteProgram(copy.id);
        for (auto& [k, b] : blits)
            if (b.id) glDeleteProgram(b.id);
    }
};

// A mesh's copy on the GPU, made by Upload. `version`, `vertexCount` and `indexSource` are what
// the mesh had then, and a difference in one of them uploads it again; `count` is the number of
// indices that passed the range check. `lo` and `hi` bound the vertices in the mesh's own space,
// and FindMovers projects that box to get a screen rectangle.
struct GlesRenderBackend::GpuMesh {
    std::weak_ptr<engine::Mesh> owner;
    int version = 0;
    size_t vertexCount = 0, indexSource = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    glm::vec3 lo{0.0f}, hi{0.0f};
    ~GpuMesh() {
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
    }
};

// A texture's copy on the GPU. The weak owner does not keep the engine's texture alive and lets
// Evict see when it is gone. Width and height start at 0, so the first upload allocates storage
// instead of writing into storage that does not exist yet.
struct GlesRenderBackend::GpuTexture {
    std::weak_ptr<engine::Texture> owner;
    int version = 0;
    int width = 0, height = 0;
    GLuint id = 0;
    ~GpuTexture() {
        if (id) glDeleteTextures(1, &id);
    }
};

// The still set merged: one vertex and index buffer per kind of surface, in world space, with
// the material's colour baked into the vertices, so drawing every still mesh costs a few draw
// calls instead of one per mesh.
struct StaticBatch {
    // One draw call's worth of still meshes. The GL names are plain numbers, so copying a Group
    // does not copy ownership: Release frees the names of the groups held in the batch, and no
    // other copy may free them.
    struct Group {
        engine::TexturePtr texture;
        bool unlit = false, doubleSided = false;
        glm::vec3 emission{0.0f};
        float leastLight = 0.0f;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    // Compared with the split's version in PreparePass; a difference means the still set is no
    // longer the one merged here.
    int version = -1;
    std::vector<Group> groups;
    void Release() {
        for (auto& g : groups) {
            if (g.vao) glDeleteVertexArrays(1, &g.vao);
            if (g.vbo) glDeleteBuffers(1, &g.vbo);
            if (g.ibo) glDeleteBuffers(1, &g.ibo);
        }
        groups.clear();
    }
    ~StaticBatch() { Release(); }
};

// Pairs the still items with their rectangles. `rects` has one entry per cached item, in item
// order, so k moves on at cached items alone: with the flags 1, 0, 1, items 0 and 2 take
// rectangles 0 and 1. Of items sharing a key, the last one stays in the map.
std::unordered_map<int, GlesRenderBackend::CachedMesh> GlesRenderBackend::MeshesByKey(
    const std::vector<glm::ivec4>& rects, const std::vector<StaticSplit::Item>& items, const StaticSplit::Decision& d) {
    std::unordered_map<int, CachedMesh> meshes;
    for (size_t i = 0, k = 0; i < items.size() && k < rects.size(); ++i)
        if (d.cached[i]) meshes[items[i].key] = {items[i].hash, rects[k++]};
    return meshes;
}

// What one camera keeps between frames. `raw` stays free of movers and image passes, so that a
// rectangle of `work` can be set back to the still picture and drawn over again; without it,
// erasing a mover would mean drawing the still meshes behind it. Cameras that do nothing but clear
// use `bareClear` and `bareValid` and hold no targets.
struct GlesRenderBackend::PassCache {
    StaticSplit split;
    StaticBatch batch;
    std::unique_ptr<GlesTarget> raw; // the still meshes: colour and depth, before the image passes
    // What the camera shows: raw after the image passes, and where movers are, raw with them
    // drawn in and the image passes run again there. Its depth is raw's, with the movers'.
    std::unique_ptr<GlesTarget> work;
    std::vector<glm::ivec4> lastDirty; // where the work target (and the frame) hold last frame's movers
    // Last frame's moving meshes by key, as the work target shows them: one that stands still
    // is not drawn again until something near it changes.
    struct Mover {
        uint64_t hash;
        glm::ivec4 rect;
    };
    std::unordered_map<int, Mover> movers;
    std::vector<glm::ivec4> lastOthers; // last frame's transparent meshes and quads: always drawn again
    bool workValid = false;             // the work target holds last frame's movers in lastDirty
    // What raw holds: the scene it was drawn for and, by key, each still mesh as drawn there.
    uint64_t rawScene = 0;
    std::unordered_map<int, CachedMesh> rawMeshes;
    // A camera with nothing to draw but its clear: what it cleared to last frame.
    uint64_t bareClear = 0;
    bool bareValid = false;
    int64_t lastUsed = 0;
};

// ---------------------------------------------------------------- set-up

GlesRenderBackend::GlesRenderBackend() = default;

// The context is made current first, because the members cleared below delete GL objects, and _egl
// goes last, because those objects must go while their context exists. With a window there is no
// _egl: the window's context belongs to the caller and must still be current here.
GlesRenderBackend::~GlesRenderBackend() {
    MakeCurrent();
    _caches.clear();
    _pool.clear();
    _offscreen.reset();
    _chain.clear();
    _windowFrame.reset();
    _meshes.clear();
    _textures.clear();
    _programs.reset();
    if (_streamVao) glDeleteVertexArrays(1, &_streamVao);
    if (_overlayVao) glDeleteVertexArrays(1, &_overlayVao);
    if (_overlayVbo) glDeleteBuffers(1, &_overlayVbo);
    if (_overlayIbo) glDeleteBuffers(1, &_overlayIbo);
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
    if (_streamVbo) glDeleteBuffers(1, &_streamVbo);
    if (_streamIbo) glDeleteBuffers(1, &_streamIbo);
    if (_white) glDeleteTextures(1, &_white);
    _egl.reset();
}

// A backend drawing off screen switches to its own context. With a window this does nothing, so
// the window's context must already be current on the calling thread.
void GlesRenderBackend::MakeCurrent() {
    if (_egl) _egl->MakeCurrent();
}

// The window's context must be current, since Init starts by asking GL for its version. A set
// `bufferAge` makes Present draw into the back buffer itself; an empty one makes it draw into
// _windowFrame and copy that to the window. The swap function gets the rectangles that changed.
std::unique_ptr<GlesRenderBackend> GlesRenderBackend::CreateForWindow(SwapFn swap,
                                                                      std::function<int()> bufferAge,
                                                                      std::string& error) {
    std::unique_ptr<GlesRenderBackend> b(new GlesRenderBackend());
    b->_swap = std::move(swap);
    b->_bufferAge = std::move(bufferAge);
    if (!b->Init(error)) return nullptr;
    return b;
}

std::unique_ptr<GlesRenderBackend> GlesRenderBackend::CreateOffscreen(int width, int height, std::string& error) {
    std::unique_ptr<GlesRenderBackend> b(new GlesRenderBackend());
    b->_egl = EglContext::Create(error);
    if (!b->_egl) return nullptr;
    if (!b->Init(error)) return nullptr;
    b->_offscreen = std::make_unique<GlesTarget>();
    if (!b->_offscreen->Create(std::max(1, width), std::max(1, height), true)) {
        error = "cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " framebuffer";
        return nullptr;
    }
    return b;
}

// Works like a window whose back buffers rotate, so drawing by buffer age can run off screen.
// Present draws into _chain[_chainAt], and the swap function moves _chainAt on by one, wrapping at
// the end.
std::unique_ptr<GlesRenderBackend> GlesRenderBackend::CreateOffscreenSwapChain(int width, int height, int buffers,
                                                                               std::string& error) {
    std::unique_ptr<GlesRenderBackend> b(new GlesRenderBackend());
    b->_egl = EglContext::Create(error);
    if (!b->_egl) return nullptr;
    if (!b->Init(error)) return nullptr;
    for (int i = 0; i < std::max(1, buffers); ++i) {
        b->_chain.push_back(std::make_unique<GlesTarget>());
        if (!b->_chain.back()->Create(std::max(1, width), std::max(1, height), true)) {
            error = "cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " framebuffer";
            return nullptr;
        }
    }
    b->SetDrawableSize(width, height);
    // The two functions below keep a plain pointer. It stays good because the backend owns both
    // functions and moving its unique_ptr does not move the object.
    GlesRenderBackend* self = b.get();
    // A buffer not drawn yet holds nothing known; after that each one is as old as the chain is long.
    b->_bufferAge = [self, drawn = size_t(0)]() mutable {
        // With 3 buffers the answers run 0, 0, 0, 3, 3 and so on: the fourth frame lands on the
        // first one's buffer. The function counts its calls, so it must be asked once per frame,
        // as Present does.
        return drawn++ < self->_chain.size() ? 0 : int(self->_chain.size());
    };
    b->_swap = [self](const std::vector<glm::ivec4>&) { self->_chainAt = (self->_chainAt + 1) % self->_chain.size(); };
    return b;
}

bool GlesRenderBackend::Init(std::string& error) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // A desktop GL context reports its version without this prefix and is refused, and so is ES 2,
    // which cannot compile the #version 300 es shaders. The prefix is 10 characters long, so in
    // "OpenGL ES 3.2" index 10 is the '3'.
    if (!version || std::strncmp(version, "OpenGL ES ", 10) != 0 || version[10] < '3') {
        error = std::string("OpenGL ES 3.0 is needed; the driver offers ") + (version ? version : "none") +
                " (Debian: libgles2, libgl1-mesa-dri)";
        return false;
    }
    _programs = std::make_unique<GlesPrograms>();
    std::string log;
    _programs->mesh.id = Link(kMeshVs, kMeshFs, log);
    if (!_programs->mesh.id) {
        error = "the mesh program does not compile: " + log;
        return false;
    }
    _programs->mesh.Locate();
    const struct {
        ScreenProgram* program;
        const char* fs;
        const char* name;
    } screens[] = {
        {&_programs->flat, kFlatFs, "flat"}, {&_programs->text, kTextFs, "text"}, {&_programs->solid, kSolidFs, "solid"}};
    for (const auto& s : screens) {
        s.program->id = Link(kFlatVs, s.fs, log);
        if (!s.program->id) {
            error = std::string("the ") + s.name + " program does not compile: " + log;
            return false;
        }
        // Looked up by name, since the three programs share kFlatVs but not their fragment inputs.
        // The solid one has no u_tex and gets -1.
        s.program->size = glGetUniformLocation(s.program->id, "u_size");
        s.program->tex = glGetUniformLocation(s.program->id, "u_tex");
    }
    _programs->copy.id = Link(kBlitVs, std::string(kBlitPreamble) + kCopyFs, log);
    if (!_programs->copy.id) {
        error = "the copy program does not compile: " + log;
        return false;
    }
    _programs->copy.Locate();

    glGenVertexArrays(1, &_emptyVao);
    glGenVertexArrays(1, &_streamVao);
    glGenBuffers(1, &_streamVbo);
    glGenBuffers(1, &_streamIbo);
    glGenVertexArrays(1, &_overlayVao);
    glGenBuffers(1, &_overlayVbo);
    glGenBuffers(1, &_overlayIbo);
    // One white texel stands in for a missing texture: multiplying by it leaves the colour alone,
    // so meshes with and without a texture share one program.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return true;
}

// Size of the window's frame buffer in pixels, which can differ from the logical size given to
// Present. Zero or less means the logical size is used. Nothing is resized here: the next Present
// compares sizes and draws the whole frame if they changed. A backend with an _offscreen target
// does not read it.
void GlesRenderBackend::SetDrawableSize(int width, int height) {
    _drawableW = width;
    _drawableH = height;
}

// ---------------------------------------------------------------- uploads

GlesRenderBackend::GpuMesh* GlesRenderBackend::Upload(const engine::MeshPtr& mesh) {
    // The key is the mesh's address, which a later mesh can get again once this one is freed. So
    // the owner is compared as well: an expired owner locks to null and cannot equal the mesh
    // passed in, which must not be null. The two sizes catch an added or removed vertex or index
    // even under an unchanged version.
    auto& slot = _meshes[mesh.get()];
    if (slot && slot->owner.lock() == mesh && slot->version == mesh->Version() &&
        slot->vertexCount == mesh->vertices.size() && slot->indexSource == mesh->triangles.size())
        return slot.get();
    if (!slot) slot = std::make_unique<GpuMesh>();
    GpuMesh& g = *slot;
    g.owner = mesh;
    g.version = mesh->Version();
    g.vertexCount = mesh->vertices.size();
    g.indexSource = mesh->triangles.size();

    const size_t nv = mesh->vertices.size();
    // Colours and uvs count when there is exactly one per vertex. Otherwise white or zero is used
    // for the whole mesh, so a partly filled array is not read at all.
    const bool hasUv = mesh->uv.size() == nv, hasColor = mesh->colors.size() == nv;
    _scratch.clear();
    _scratch.reserve(nv * 9);
    // The bounds start at a real vertex. Starting at the origin would pull it into the box of a
    // mesh that lies far away and make its screen rectangle too large. A mesh without vertices
    // gets a single point at zero.
    g.lo = nv ? mesh->vertices[0] : glm::vec3(0.0f);
    g.hi = g.lo;
    for (size_t i = 0; i < nv; ++i) {
        const glm::vec3& p = mesh->vertices[i];
        const glm::vec4 c = hasColor ? mesh->colors[i] : glm::vec4(1.0f);
        const glm::vec2 uv = hasUv ? mesh->uv[i] : glm::vec2(0.0f);
        _scratch.insert(_scratch.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, uv.x, uv.y});
        g.lo = glm::min(g.lo, p);
        g.hi = glm::max(g.hi, p);
    }
    // A triangle naming a vertex the mesh does not have is left out, not read out of bounds.
    _scratchIdx.clear();
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
        int a = mesh->triangles[t], b = mesh->triangles[t + 1], c = mesh->triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || size_t(a) >= nv || size_t(b) >= nv || size_t(c) >= nv) continue;
        _scratchIdx.insert(_scratchIdx.end(), {unsigned(a), unsigned(b), unsigned(c)});
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // The vertex array records the index buffer and the attribute pointers, so it is bound before
    // the buffers. It is unbound afterwards because a later index buffer binding, such as the next
    // upload's, would otherwise be recorded in this mesh.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_scratch.size() * sizeof(float)), _scratch.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_scratchIdx.size() * sizeof(unsigned)), _scratchIdx.data(),
                 GL_STATIC_DRAW);
    WorldLayout();
    glBindVertexArray(0);
    g.count = GLsizei(_scratchIdx.size());
    ++_stats.meshUploads;
    return &g;
}

// Returns the GL texture to sample for `tex`, uploading when the version has moved on. A texture
// with no size, or with fewer pixels than its size needs, yields the white texel; its recorded
// version is left alone, so the next use tries again. An upload binds to the active texture unit,
// so the caller binds the result itself.
unsigned GlesRenderBackend::Upload(const engine::TexturePtr& tex) {
    auto& slot = _textures[tex->Id()];
    if (slot && slot->version == tex->Version() && !slot->owner.expired()) return slot->id;
    if (!slot) slot = std::make_unique<GpuTexture>();
    GpuTexture& g = *slot;
    const bool alpha = tex->Format() == engine::PixelFormat::Alpha8;
    const size_t bytes = size_t(tex->Width()) * size_t(tex->Height()) * size_t(engine::Texture::BytesPerPixel(tex->Format()));
    if (tex->Width() <= 0 || tex->Height() <= 0 || tex->Pixels().size() < bytes) return _white;
    if (!g.id) {
        glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        for (GLenum p : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) glTexParameteri(GL_TEXTURE_2D, p, GL_LINEAR);
        for (GLenum p : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) glTexParameteri(GL_TEXTURE_2D, p, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, g.id);
    }
    // One-byte rows need not start on four-byte boundaries.
    if (alpha) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = alpha ? GL_RED : GL_RGBA;
    if (g.width == tex->Width() && g.height == tex->Height())
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex->Width(), tex->Height(), format, GL_UNSIGNED_BYTE,
                        tex->Pixels().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, tex->Width(), tex->Height(), 0, format,
                     GL_UNSIGNED_BYTE, tex->Pixels().data());
    // Four suits RGBA data, whose rows are a multiple of four bytes at any width.
    if (alpha) glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    g.owner = tex;
    g.version = tex->Version();
    g.width = tex->Width();
    g.height = tex->Height();
    ++_stats.textureUploads;
    return g.id;
}

// Frees the GPU copies whose engine object is gone. Present calls it after the swap, so what
// Upload returned stays good while a frame is being drawn.
void GlesRenderBackend::Evict() {
    std::erase_if(_meshes, [](const auto& kv) { return !kv.second || kv.second->owner.expired(); });
    std::erase_if(_textures, [](const auto& kv) { return !kv.second || kv.second->owner.expired(); });
}

// ---------------------------------------------------------------- targets

GlesTarget* GlesRenderBackend::TakeTarget(int width, int height, bool depth) {
    // A pooled target comes with the pixels its last user left, so whoever takes it must clear or
    // overwrite what it will read. Size and depth must match exactly, because image passes and
    // copies stretch uv 0 to 1 over the whole texture.
    for (auto& t : _pool)
        if (!t->busy && t->width == width && t->height == height && (t->depth != 0) == depth) {
            t->busy = true;
            t->lastUsed = _frame;
            return t.get();
        }
    auto t = std::make_unique<GlesTarget>();
    if (!t->Create(width, height, depth)) {
        // The half-made target is freed on return. Callers get null and leave out what needed the
        // target: a camera's picture, one image pass or a capture.
        engine::Debug::LogError("cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                                " render target");
        return nullptr;
    }
    t->busy = true;
    t->lastUsed = _frame;
    _pool.push_back(std::move(t));
    return _pool.back().get();
}

void GlesRenderBackend::GiveTarget(GlesTarget* t) {
    // Null is accepted, so a caller can hand back a target that could not be made. The object
    // stays in the pool for the next taker.
    if (t) t->busy = false;
}

// ---------------------------------------------------------------- the frame

void GlesRenderBackend::Present(const engine::DrawList& list, int width, int height) {
    // The branches below settle three things before Draw runs: the framebuffer to draw into, where
    // the logical frame sits in it (out.box, out.scale), and whether its old contents may be kept
    // (_frameValid). Whatever makes those contents unknown has to clear _frameValid first, or
    // stale pixels would stay outside the damaged rectangles.
    MakeCurrent();
    Output out;
    out.logicalW = std::max(1, width);
    out.logicalH = std::max(1, height);
    std::vector<glm::ivec4> extra; // also drawn again: what changed since the buffer was last shown
    if (_offscreen) {
        if (_offscreen->width != out.logicalW || _offscreen->height != out.logicalH) {
            _offscreen = std::make_unique<GlesTarget>();
            _offscreen->Create(out.logicalW, out.logicalH, true);
            _frameValid = false;
        }
        out.fbo = _offscreen->fbo;
        out.width = _offscreen->width;
        out.height = _offscreen->height;
        out.box = {0, 0, out.logicalW, out.logicalH};
    } else {
        out.width = _drawableW > 0 ? _drawableW : out.logicalW;
        out.height = _drawableH > 0 ? _drawableH : out.logicalH;
        if (_bufferAge) {
            // The back buffer holds the frame of `age` frames ago; what changed in the frames
            // after it is drawn again too. Its contents are lost with a new size.
            if (glm::ivec2(out.width, out.height) != _lastDrawable) _frameValid = false;
            _lastDrawable = {out.width, out.height};
            const int age = _bufferAge();
            // At age 1 this frame's own changes are enough; at age n the changes of the n - 1
            // frames before it are needed too. For age 3 that is the lists k = 0 and k = 1, newest
            // first. When fewer than age - 1 lists are held, or the age is unknown, the whole
            // frame is drawn.
            if (age < 1 || size_t(age) > _changedBefore.size() + 1) _frameValid = false;
            for (int k = 0; _frameValid && k + 1 < age; ++k)
                extra.insert(extra.end(), _changedBefore[size_t(k)].begin(), _changedBefore[size_t(k)].end());
            out.fbo = _chain.empty() ? 0 : _chain[_chainAt]->fbo;
        } else {
            // The frame is kept between frames, so only what changed is drawn again; the
            // window's own buffer holds nothing after a swap, so it gets a copy.
            if (!_windowFrame || _windowFrame->width != out.width || _windowFrame->height != out.height) {
                _windowFrame = std::make_unique<GlesTarget>();
                if (!_windowFrame->Create(out.width, out.height, true)) {
                    engine::Debug::LogError("cannot create a " + std::to_string(out.width) + "x" +
                                            std::to_string(out.height) + " frame buffer; nothing is drawn");
                    _windowFrame.reset();
                    return;
                }
                _frameValid = false;
            }
            out.fbo = _windowFrame->fbo;
        }
        // Letterboxed: the whole logical frame, as large as fits, centred.
        out.scale = std::min(float(out.width) / float(out.logicalW), float(out.height) / float(out.logicalH));
        // A 1080x1920 game in a 1920x1080 window: the scale is min(1.778, 0.5625) = 0.5625, the
        // width 607.5 rounds to 608, and the box is 608x1080 at x 656, y 0, with bars left and
        // right.
        int w = std::max(1, int(std::lround(out.logicalW * out.scale)));
        int h = std::max(1, int(std::lround(out.logicalH * out.scale)));
        out.box = {(out.width - w) / 2, (out.height - h) / 2, w, h};
    }
    // A moved or resized box shifts everything in the frame, so rectangles remembered from the
    // last one no longer fit.
    if (out.box != _lastBox) _frameValid = false;
    _lastBox = out.box;

    _stats.drawCalls = 0;
    // The result is what changed against the previous frame, without `extra`. That is what a
    // buffer of greater age will need later, so it goes into _changedBefore.
    std::vector<glm::ivec4> changed = Draw(list, out, _caching && _frameValid, extra);
    _frameValid = _caching;
    // Copied before `changed` is moved into the history below. Without a swap function nobody asks
    // for it and it stays empty.
    std::vector<glm::ivec4> shown = _swap ? changed : std::vector<glm::ivec4>{};
    if (_bufferAge) {
        _changedBefore.insert(_changedBefore.begin(), std::move(changed));
        if (_changedBefore.size() > kAgeHistory) _changedBefore.pop_back();
    }
    _presented = true;
    // Keeps a copy of the draw list for one frame, from which Capture can draw the picture again
    // after the window's buffer has been swapped away.
    if (_keepNext) {
        _kept = std::make_unique<engine::DrawList>(list);
        _keptW = width;
        _keptH = height;
        _keepNext = false;
    }
    if (_windowFrame && !_bufferAge) {
        // The whole window is copied, whatever was damaged, because this path has no buffer age
        // and so assumes nothing about the back buffer. The kept frame sits at the origin of
        // framebuffer 0.
        CopyPart(*_windowFrame, {0, 0, 0, 0}, {0, 0, out.width, out.height}, 0);
    }
    if (_swap) _swap(shown);
    Evict();
    // Pooled targets and caches of cameras that stopped asking for them go.
    ++_frame;
    for (auto& t : _pool) t->busy = false;
    std::erase_if(_pool, [this](const auto& t) { return _frame - t->lastUsed > kPoolFrames; });
    std::erase_if(_caches, [this](const auto& kv) { return _frame - kv.second->lastUsed > kPoolFrames; });
    _stats.cachedMeshes = int(_meshes.size());
    _stats.cachedTextures = int(_textures.size());
    _stats.pooledTargets = int(_pool.size());
}

// Where an overlay command lands in the frame buffer, with a pixel of room for filtering.
// A command wholly transparent (a fade at rest) shows nothing and lands nowhere.
glm::ivec4 GlesRenderBackend::OverlayRect(const engine::DrawCmd& cmd, const Output& out) const {
    if (cmd.vertices.empty()) return {0, 0, 0, 0};
    glm::vec2 lo(1e30f), hi(-1e30f);
    bool visible = false;
    for (const auto& v : cmd.vertices) {
        lo = glm::min(lo, v.pos);
        hi = glm::max(hi, v.pos);
        // One vertex with some alpha is enough, because alpha is interpolated across a triangle;
        // with all of them at zero there is nothing to see.
        visible = visible || v.color.a > 0.0f;
    }
    if (!visible) return {0, 0, 0, 0};
    if (cmd.clip) {
        lo = glm::max(lo, glm::vec2(cmd.clipRect.x, cmd.clipRect.y));
        hi = glm::min(hi, glm::vec2(cmd.clipRect.x + cmd.clipRect.z, cmd.clipRect.y + cmd.clipRect.w));
        if (lo.x >= hi.x || lo.y >= hi.y) return {0, 0, 0, 0};
    }
    int x0 = out.box.x + int(std::floor(lo.x * out.scale)) - 1;
    int x1 = out.box.x + int(std::ceil(hi.x * out.scale)) + 1;
    // Logical y runs down from the top and the frame buffer's up from the bottom, so hi.y gives
    // the lower edge. At scale 0.5, logical height 1920 and box.y 0, y from 100 to 200 gives
    // floor(860) - 1 = 859 up to ceil(910) + 1 = 911.
    int y0 = out.box.y + int(std::floor((float(out.logicalH) - hi.y) * out.scale)) - 1;
    int y1 = out.box.y + int(std::ceil((float(out.logicalH) - lo.y) * out.scale)) + 1;
    return Intersect(out.box, {x0, y0, x1 - x0, y1 - y0});
}

// The index of the last overlay command that covers the whole frame with an opaque, untextured
// quad (a fade at full strength, a splash): nothing before it can show.
size_t GlesRenderBackend::FirstVisible(const engine::DrawList& list, const Output& out) {
    // Searched from the back, so the last covering command is found, which hides the most. A
    // result of 0 means that nothing can be left out. Clipped and textured commands are passed
    // over, as their vertices alone do not tell that they cover and are opaque.
    for (size_t i = list.cmds.size(); i-- > 0;) {
        const auto& cmd = list.cmds[i];
        if (cmd.camera || cmd.texture || cmd.clip) continue;
        // DrawList::AddQuad writes four corners and six indices per quad.
        for (size_t q = 0; q + 3 < cmd.vertices.size(); q += 4) {
            glm::vec2 lo(1e30f), hi(-1e30f);
            bool opaque = true;
            for (size_t k = q; k < q + 4; ++k) {
                lo = glm::min(lo, cmd.vertices[k].pos);
                hi = glm::max(hi, cmd.vertices[k].pos);
                opaque = opaque && cmd.vertices[k].color.a >= 0.999f;
            }
            // The corners must sit on the quad's own bounding box. A rotated quad can have a box
            // larger than the frame and still leave corners of the frame bare.
            bool axisAligned = true;
            for (size_t k = q; k < q + 4; ++k) {
                const glm::vec2 p = cmd.vertices[k].pos;
                axisAligned = axisAligned && (p.x == lo.x || p.x == hi.x) && (p.y == lo.y || p.y == hi.y);
            }
            if (opaque && axisAligned && lo.x <= 0.0f && lo.y <= 0.0f && hi.x >= float(out.logicalW) &&
                hi.y >= float(out.logicalH))
                return i;
        }
    }
    return 0;
}

namespace {

// Whether an axis-aligned quad's corners reach every edge of the logical frame.
bool CoversFrame(const engine::DrawVertex* v, int logicalW, int logicalH) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int k = 0; k < 4; ++k) {
        lo = glm::min(lo, v[k].pos);
        hi = glm::max(hi, v[k].pos);
    }
    for (int k = 0; k < 4; ++k)
        if ((v[k].pos.x != lo.x && v[k].pos.x != hi.x) || (v[k].pos.y != lo.y && v[k].pos.y != hi.y)) return false;
    // Called with exactly four vertices. Reaching past the frame's edges counts as covering, since
    // the rest is cut off.
    return lo.x <= 0.0f && lo.y <= 0.0f && hi.x >= float(logicalW) && hi.y >= float(logicalH);
}

} // namespace

// A launch logo's paper fading in over a camera that clears to the same paper: blending a
// colour over itself gives it back at any strength, so the fade costs nothing to draw.
void GlesRenderBackend::HideBackdrops(const engine::DrawList& list, size_t begin, size_t firstMark,
                                      const Output& out, std::vector<OverlayMark>& marks) {
    // Empties the marks of overlay quads that paint the ground in its own colour. A command with
    // an empty mark damages nothing when its hash changes, and DrawOverlay leaves it out. The walk
    // stops at the first command that does not qualify, because what follows may lie on a ground
    // that is no longer one colour.
    if (begin >= list.cmds.size()) return;
    size_t first = begin;
    glm::vec4 ground = list.clearColor;
    if (const auto& pass = list.cmds[begin].camera) {
        // A camera that only clears the whole frame to one colour.
        const glm::vec4& v = pass->viewport;
        const bool whole = v.x <= 0.0f && v.y <= 0.0f && v.x + v.z >= float(out.logicalW) && v.y + v.w >= float(out.logicalH);
        if (pass->clear != engine::PassClear::Solid || !whole || !pass->opaque.empty() || !pass->transparent.empty() ||
            !pass->quads.empty() || !pass->commands.empty())
            return;
        ground = pass->clearTop;
        ++first;
    }
    // Blending raises the alpha of a ground that is not opaque, so there the quad would leave a
    // trace even in the same colour.
    if (ground.a < 0.999f) return;
    // `mark` counts overlay commands and i counts all commands. They can move together because the
    // loop returns at the first camera it meets.
    for (size_t i = first, mark = firstMark; i < list.cmds.size(); ++i, ++mark) {
        const engine::DrawCmd& cmd = list.cmds[i];
        if (cmd.camera || cmd.texture || cmd.clip || cmd.vertices.size() != 4 || cmd.indices.size() != 6) return;
        // Half of one 8-bit step is the largest difference let through per channel; beyond it the
        // quad counts as visible. Its alpha is not looked at, as the strength of the fade makes no
        // difference.
        for (const auto& vtx : cmd.vertices)
            if (glm::any(glm::greaterThan(glm::abs(glm::vec3(vtx.color) - glm::vec3(ground)), glm::vec3(0.5f / 255.0f))))
                return;
        if (!CoversFrame(cmd.vertices.data(), out.logicalW, out.logicalH)) return;
        marks[mark].rect = {0, 0, 0, 0};
    }
}

std::vector<glm::ivec4> GlesRenderBackend::Draw(const engine::DrawList& list, const Output& out, bool incremental,
                                                const std::vector<glm::ivec4>& extra) {
    // Draws the list into out.fbo and returns what changed against the previous call. Without
    // `incremental` the whole frame counts as changed. `extra` names rectangles that are stale in
    // this buffer though they did not change now: they are drawn but not returned.
    const size_t begin = FirstVisible(list, out);
    // ---- each camera gets its picture ready; what changed on screen is gathered as damage
    std::vector<PassResult> passes;
    Damage damage;
    int passIndex = 0;
    // A hidden camera gets an entry too, so the pass numbers, which are part of the cache keys, do
    // not shift when something covers the earlier cameras. CompositePass later walks `passes` by
    // the same numbering.
    for (size_t i = 0; i < list.cmds.size(); ++i) {
        const auto& cmd = list.cmds[i];
        if (!cmd.camera) continue;
        if (i < begin) {
            // Hidden: not drawn at all, and its cache (if any) will start over when it shows.
            passes.push_back(PassResult{});
            ++passIndex;
            continue;
        }
        passes.push_back(PreparePass(*cmd.camera, out, incremental, passIndex++));
        for (const auto& r : passes.back().damage) damage.Add(r);
    }
    // The signature takes in the number of passes and the kind, viewport and owner of each. A
    // hidden pass has no camera attached, so covering or uncovering a camera changes the signature
    // and damages the whole frame.
    uint64_t signature = HashValue(passes.size(), 1469598103934665603ull);
    for (const auto& p : passes) {
        signature = HashValue(p.kind, HashValue(p.vp, signature));
        if (p.pass) signature = HashBytes(p.pass->owner.data(), p.pass->owner.size(), signature);
    }
    // ---- the overlays: a command that differs from last frame's damages where it was and is
    std::vector<OverlayMark> marks;
    for (const auto& cmd : list.cmds) {
        if (cmd.camera) continue;
        // An overlay command is compared by a hash of its vertices, indices, texture and clip.
        // Texture pixels are not read: new ones show up here through the texture's version. An
        // unclipped command hashes a rectangle of -1, to differ from one clipped to a real area.
        uint64_t h = HashBytes(cmd.vertices.data(), cmd.vertices.size() * sizeof(engine::DrawVertex));
        h = HashBytes(cmd.indices.data(), cmd.indices.size() * sizeof(int), h);
        h = HashValue(cmd.texture ? cmd.texture->Id() : 0, h);
        h = HashValue(cmd.texture ? cmd.texture->Version() : 0, h);
        h = HashValue(cmd.clip ? cmd.clipRect : glm::vec4(-1.0f), h);
        marks.push_back({h, OverlayRect(cmd, out)});
    }
    // Where drawing starts: the first visible command's pass and overlay mark.
    size_t firstPass = 0, firstMark = 0;
    // Passes and marks are numbered apart, so the hidden commands are counted by kind: with a
    // camera, an overlay and a camera before `begin`, firstPass is 2 and firstMark is 1.
    for (size_t i = 0; i < begin; ++i) ++(list.cmds[i].camera ? firstPass : firstMark);
    HideBackdrops(list, begin, firstMark, out, marks);
    if (incremental) {
        // Marks are compared by position, so a command inserted early makes the ones behind it
        // differ as well. Both rectangles count: the old one has to be erased and the new one
        // painted. A command without a counterpart has just one of them.
        for (size_t i = 0; i < std::max(marks.size(), _overlayMarks.size()); ++i) {
            const bool inNew = i < marks.size(), inOld = i < _overlayMarks.size();
            if (inNew && inOld && marks[i].hash == _overlayMarks[i].hash) continue;
            if (inNew) damage.Add(marks[i].rect);
            if (inOld) damage.Add(_overlayMarks[i].rect);
        }
        if (list.clearColor != _lastClear) damage.Add(out.box);
        // A camera that came, went or moved its viewport leaves pixels no rectangle names.
        if (signature != _passSignature) damage.Add({0, 0, out.width, out.height});
    } else {
        damage.Add({0, 0, out.width, out.height});
    }
    _overlayMarks = std::move(marks);
    _lastClear = list.clearColor;
    _passSignature = signature;
    // What changed since the last frame; an older buffer needs `extra` drawn too.
    std::vector<glm::ivec4> changed = damage.Rects({0, 0, out.width, out.height});
    if (incremental)
        for (const auto& r : extra) damage.Add(r);

    // ---- draw the damaged parts of the frame in list order
    std::vector<glm::ivec4> rects = extra.empty() ? changed : damage.Rects({0, 0, out.width, out.height});
    // The first thing drawn, when it is a camera that paints with its own pixels.
    const PassResult* ground = nullptr;
    if (begin < list.cmds.size() && list.cmds[begin].camera) {
        const PassResult& p = passes[firstPass];
        const bool owns = p.pass->clear == engine::PassClear::Solid || p.pass->clear == engine::PassClear::Gradient;
        if (owns && p.kind != PassResult::Kind::Empty) ground = &p;
    }
    // Uploaded once for all rectangles; the DrawOverlay calls below then draw spans of the same
    // buffers.
    if (!rects.empty()) UploadOverlays(list, begin, out);
    for (const glm::ivec4& r : rects) {
        // True when the rectangle lies wholly inside the first camera's viewport. A rectangle that
        // sticks out of it still needs the colour clear for the rest.
        const bool covered = ground && Intersect(r, ground->vp) == r;
        glBindFramebuffer(GL_FRAMEBUFFER, out.fbo);
        glViewport(0, 0, out.width, out.height);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_SCISSOR_TEST);
        // Black first so letterbox bars stay black, then the frame's clear colour over the game
        // area; where the first camera paints every pixel itself, only depth needs clearing.
        glScissor(r.x, r.y, r.z, r.w);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(covered ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glm::ivec4 inBox = Intersect(r, out.box);
        if (!covered && inBox.z > 0 && inBox.w > 0) {
            glScissor(inBox.x, inBox.y, inBox.z, inBox.w);
            glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, list.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        size_t k = firstPass, mark = firstMark;
        for (size_t i = begin; i < list.cmds.size();) {
            if (list.cmds[i].camera) {
                CompositePass(passes[k++], out, r);
                ++i;
                continue;
            }
            // Overlays between two cameras are drawn in one go. `mark` then moves on by the length
            // of the run, since cameras have no marks.
            size_t j = i;
            while (j < list.cmds.size() && !list.cmds[j].camera) ++j;
            DrawOverlay(list, i, j, mark, out, r);
            mark += j - i;
            i = j;
        }
    }
    // Held until now because each rectangle copies from the same pictures. Passes without a target
    // hold null, which GiveTarget accepts.
    for (auto& p : passes) GiveTarget(p.target);
    _stats.damagedPixels = 0;
    for (const auto& r : rects) _stats.damagedPixels += int64_t(r.z) * r.w;
    glDisable(GL_SCISSOR_TEST);
    return changed;
}

// Packs the overlay commands from `begin` on into one vertex and one index buffer and notes each
// one's index range in _overlaySpans, under the command's own index. Cameras and hidden commands
// keep an empty span, which DrawOverlay passes over.
void GlesRenderBackend::UploadOverlays(const engine::DrawList& list, size_t begin, const Output& out) {
    static_assert(sizeof(engine::DrawVertex) == 8 * sizeof(float), "DrawVertex is uploaded as it is");
    _scratch.clear();
    _scratchIdx.clear();
    _overlaySpans.assign(list.cmds.size(), OverlaySpan{});
    for (size_t i = begin; i < list.cmds.size(); ++i) {
        const auto& cmd = list.cmds[i];
        if (cmd.camera) continue;
        // Indices are moved to the shared buffer: with 8 vertices already in it, a command's index
        // 2 becomes 10.
        const size_t base = _scratch.size() / 8;
        _overlaySpans[i].offset = _scratchIdx.size();
        const float* v = reinterpret_cast<const float*>(cmd.vertices.data());
        _scratch.insert(_scratch.end(), v, v + cmd.vertices.size() * 8);
        // Indices beyond the last whole triangle are cut off. One that names no vertex of its
        // command is replaced by the command's first vertex, which keeps the count and the offsets
        // of the spans as computed.
        const size_t n = cmd.indices.size() - cmd.indices.size() % 3;
        for (size_t k = 0; k < n; ++k) {
            int idx = cmd.indices[k];
            _scratchIdx.push_back(idx >= 0 && size_t(idx) < cmd.vertices.size() ? unsigned(base + size_t(idx))
                                                                                 : unsigned(base));
        }
        _overlaySpans[i].count = n;
    }
    if (_scratchIdx.empty()) return;
    glBindVertexArray(_overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, _overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_scratch.size() * sizeof(float)), _scratch.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _overlayIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_scratchIdx.size() * sizeof(unsigned)), _scratchIdx.data(),
                 GL_STREAM_DRAW);
    ScreenLayout();
    glBindVertexArray(0);
    for (const ScreenProgram* p : {&_programs->solid, &_programs->text, &_programs->flat}) {
        glUseProgram(p->id);
        glUniform2f(p->size, float(out.logicalW), float(out.logicalH));
        glUniform1i(p->tex, 0);
    }
}

// Draws the overlay commands from `first` up to but not including `last`, none of them a camera,
// inside `area`. `mark` is the number of the first one's mark, so command i uses mark + (i -
// first). UploadOverlays must have run for this list, and _overlayMarks must already hold this
// frame's marks.
void GlesRenderBackend::DrawOverlay(const engine::DrawList& list, size_t first, size_t last, size_t mark,
                                    const Output& out, const glm::ivec4& area) {
    if (last > _overlaySpans.size()) return;
    bool any = false;
    for (size_t i = first; i < last && !any; ++i) any = _overlaySpans[i].count >= 3;
    if (!any) return;
    glBindVertexArray(_overlayVao);
    glBindFramebuffer(GL_FRAMEBUFFER, out.fbo);
    // The viewport is the letterboxed box, not the frame: kFlatVs maps the logical frame to clip
    // space, and this places it.
    glViewport(out.box.x, out.box.y, out.box.z, out.box.w);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque frame stays opaque: half-transparent paint
    // over alpha 1 gives 0.5 + 1 * 0.5 = 1. With the colour's factors it would be 0.5 * 0.5 + 0.5
    // = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    GLuint program = 0;
    glEnable(GL_SCISSOR_TEST);
    const glm::ivec4 limit = Intersect(out.box, area);
    // No scissor computed below has a negative width, so the first command drawn sets its own.
    glm::ivec4 lastScissor{-1};
    for (size_t i = first; i < last; ++i) {
        const auto& cmd = list.cmds[i];
        const OverlaySpan& s = _overlaySpans[i];
        if (s.count < 3) continue;
        glm::ivec4 sc = limit;
        if (cmd.clip) {
            // Top-left logical pixels to bottom-left framebuffer pixels.
            const glm::vec4& c = cmd.clipRect;
            if (c.z <= 0.0f || c.w <= 0.0f) continue;
            // Rounded outwards, so a pixel that the clip's edge cuts through is still drawn.
            int x0 = out.box.x + int(std::floor(c.x * out.scale));
            int x1 = out.box.x + int(std::ceil((c.x + c.z) * out.scale));
            int y0 = out.box.y + int(std::floor((float(out.logicalH) - (c.y + c.w)) * out.scale));
            int y1 = out.box.y + int(std::ceil((float(out.logicalH) - c.y) * out.scale));
            sc = Intersect(limit, {x0, y0, x1 - x0, y1 - y0});
        }
        // Nothing of it lies in the part being drawn.
        if (sc.z <= 0 || sc.w <= 0 || Intersect(sc, _overlayMarks[mark + (i - first)].rect).z <= 0)
            continue;
        if (sc != lastScissor) {
            glScissor(sc.x, sc.y, sc.z, sc.w);
            lastScissor = sc;
        }
        const GLuint wanted = !cmd.texture ? _programs->solid.id
                              : cmd.texture->Format() == engine::PixelFormat::Alpha8 ? _programs->text.id
                                                                                     : _programs->flat.id;
        if (wanted != program) {
            glUseProgram(wanted);
            program = wanted;
        }
        if (cmd.texture) glBindTexture(GL_TEXTURE_2D, Upload(cmd.texture));
        glDrawElements(GL_TRIANGLES, GLsizei(s.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(s.offset * sizeof(unsigned)));
        ++_stats.drawCalls;
    }
    glBindVertexArray(0);
}

// Starts a camera's picture in the bound framebuffer, within the viewport and scissor the caller
// has set. A solid clear is a GL clear; a gradient is drawn as a quad, which the same scissor
// limits; the other two kinds keep the colours and reset the depth.
void GlesRenderBackend::Clear(const engine::CameraPass& pass) {
    using engine::PassClear;
    // glClear obeys the depth mask: with it left off, the depth clears below would do nothing.
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
    case PassClear::Solid:
        glClearColor(pass.clearTop.r, pass.clearTop.g, pass.clearTop.b, pass.clearTop.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    case PassClear::Gradient: {
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        // y 0 is the top of the picture in kFlatVs, so the first two corners carry clearTop and
        // the last two clearBottom; the rasteriser blends between them.
        const engine::DrawVertex v[4] = {{{0, 0}, pass.clearTop, {0, 0}},
                                         {{1, 0}, pass.clearTop, {0, 0}},
                                         {{1, 1}, pass.clearBottom, {0, 0}},
                                         {{0, 1}, pass.clearBottom, {0, 0}}};
        const unsigned idx[6] = {0, 1, 2, 0, 2, 3};
        glBindVertexArray(_streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, _streamVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _streamIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STREAM_DRAW);
        ScreenLayout();
        glUseProgram(_programs->solid.id);
        glUniform2f(_programs->solid.size, 1.0f, 1.0f);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        ++_stats.drawCalls;
        return;
    }
    case PassClear::DepthOnly:
    case PassClear::None:
        // There was no depth before cameras had one: what a camera that keeps the picture
        // draws goes over it, as it always did.
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
    }
}

void GlesRenderBackend::BindMeshTexture(const engine::TexturePtr& tex) {
    glBindTexture(GL_TEXTURE_2D, tex ? Upload(tex) : _white);
    // Has to follow each change of texture. An Alpha8 texture has a single red channel, and
    // without the flag it would tint the mesh red instead of acting as coverage. The mesh program
    // must be in use, as the uniform goes to the current program.
    glUniform1i(_programs->mesh.alphaTex, tex && tex->Format() == engine::PixelFormat::Alpha8 ? 1 : 0);
}

// Sets what differs from mesh to mesh; the program, camera, light, depth and blending come from
// DrawItems. The item's mesh and material must not be null. A mesh with no usable triangle is
// passed over.
void GlesRenderBackend::DrawMesh(const engine::MeshItem& item) {
    GpuMesh* g = Upload(item.mesh);
    if (!g || g->count == 0) return;
    const MeshProgram& p = _programs->mesh;
    const engine::Material& m = *item.material;
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &item.model[0][0]);
    glUniform4fv(p.color, 1, &m.color[0]);
    glUniform3fv(p.emission, 1, &m.emission[0]);
    glUniform1f(p.leastLight, m.leastLight);
    glUniform1i(p.lit, m.unlit ? 0 : 1);
    BindMeshTexture(m.texture);
    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // Front faces run clockwise on screen; a mirroring scale turns them round.
        glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CCW : GL_CW);
    }
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    ++_stats.drawCalls;
}

// Draws in the order blending needs: the still batch and the given opaque meshes with depth
// writes, then transparent meshes and world quads, which test depth without writing it.
// Framebuffer, viewport and scissor are the caller's. With no batch, the caller either passes all
// opaque meshes in `opaque` or draws where the still ones are already present with their depth.
void GlesRenderBackend::DrawItems(const engine::CameraPass& pass, const std::vector<const engine::MeshItem*>& opaque,
                                  bool transparent, bool quads, const StaticBatch* batch) {
    const MeshProgram& p = _programs->mesh;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.view, 1, GL_FALSE, &pass.view[0][0]);
    glUniformMatrix4fv(p.proj, 1, GL_FALSE, &pass.projection[0][0]);
    // The shader finds normals in camera space, but the sun's direction is in world space; the
    // inverse of the view's upper 3x3 part takes them there.
    glm::mat3 camToWorld = glm::inverse(glm::mat3(pass.view));
    glUniformMatrix3fv(p.camToWorld, 1, GL_FALSE, &camToWorld[0][0]);
    glUniform1i(p.ortho, pass.orthographic ? 1 : 0);
    glUniform1i(p.tex, 0);
    glUniform3fv(p.ambient, 1, &pass.light.ambient[0]);
    glUniform3fv(p.sunDir, 1, &pass.light.sunToLight[0]);
    glUniform3fv(p.sun, 1, &pass.light.sun[0]);
    glUniform3f(p.fog, pass.light.fog ? 1.0f : 0.0f, pass.light.fogStart, pass.light.fogEnd);
    glUniform3fv(p.fogColor, 1, &pass.light.fogColor[0]);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so of two surfaces in the same place the one drawn later shows.
    glDepthFunc(GL_LEQUAL);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glDepthMask(GL_TRUE);
    if (batch) DrawBatch(*batch);
    for (const engine::MeshItem* item : opaque) {
        // Textures may carry cut-out alpha; plain colours are opaque and need no blending.
        if (item->material->texture) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        DrawMesh(*item);
    }
    glEnable(GL_BLEND);
    // Transparent surfaces are hidden by what is in front of them but leave no depth, so one does
    // not cut away another that is drawn after it and lies behind it.
    glDepthMask(GL_FALSE);
    if (transparent)
        for (const auto& item : pass.transparent) DrawMesh(item);

    if (quads && !pass.quads.empty()) {
        static_assert(sizeof(engine::WorldVertex) == 9 * sizeof(float), "WorldVertex is uploaded as it is");
        const glm::mat4 identity(1.0f);
        const glm::vec4 white(1.0f), none(0.0f);
        // Quads come in world space with their colour in the vertices, hence the identity matrix
        // and white. leastLight is not set, because the unlit path of the shader does not read it.
        glUniformMatrix4fv(p.model, 1, GL_FALSE, &identity[0][0]);
        glUniform4fv(p.color, 1, &white[0]);
        glUniform3fv(p.emission, 1, &none[0]);
        glUniform1i(p.lit, 0);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(_streamVao);
        for (const auto& b : pass.quads) {
            if (b.indices.size() < 3) continue;
            glBindBuffer(GL_ARRAY_BUFFER, _streamVbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.vertices.size() * sizeof(engine::WorldVertex)), b.vertices.data(),
                         GL_STREAM_DRAW);
            // The indices are copied into unsigned integers, the type named in the draw call. The
            // one vertex array is used for all batches, so its layout is set again after each new
            // vertex buffer.
            _scratchIdx.assign(b.indices.begin(), b.indices.end());
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _streamIbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_scratchIdx.size() * sizeof(unsigned)), _scratchIdx.data(),
                         GL_STREAM_DRAW);
            WorldLayout();
            BindMeshTexture(b.texture);
            glDrawElements(GL_TRIANGLES, GLsizei(_scratchIdx.size() - _scratchIdx.size() % 3), GL_UNSIGNED_INT, nullptr);
            ++_stats.drawCalls;
        }
        glBindVertexArray(0);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

// ---------------------------------------------------------------- the still set as one batch

void GlesRenderBackend::BuildBatch(StaticBatch& batch, const std::vector<const engine::MeshItem*>& items, int version) {
    // The old buffers go first, and the version is noted so PreparePass does not build again until
    // the split's version changes. An empty still set leaves no groups, and such a batch draws
    // nothing.
    batch.Release();
    batch.version = version;
    struct Build {
        StaticBatch::Group group;
        std::vector<float> vertices;
        std::vector<unsigned> indices;
    };
    std::vector<Build> builds;
    for (const engine::MeshItem* item : items) {
        const engine::Material& m = *item->material;
        const engine::Mesh& mesh = *item->mesh;
        // Groups match on exact equality of all that is a uniform or GL state at draw time. Colour
        // is not compared, as it is multiplied into the vertices: a red and a blue mesh that agree
        // in the rest share one draw call.
        auto it = std::find_if(builds.begin(), builds.end(), [&](const Build& b) {
            return b.group.texture == m.texture && b.group.unlit == m.unlit && b.group.doubleSided == m.doubleSided &&
                   b.group.emission == m.emission && b.group.leastLight == m.leastLight;
        });
        if (it == builds.end()) {
            builds.push_back({});
            it = builds.end() - 1;
            it->group.texture = m.texture;
            it->group.unlit = m.unlit;
            it->group.doubleSided = m.doubleSided;
            it->group.emission = m.emission;
            it->group.leastLight = m.leastLight;
        }
        const size_t nv = mesh.vertices.size();
        const bool hasUv = mesh.uv.size() == nv, hasColor = mesh.colors.size() == nv;
        // Nine floats make a vertex, so with 180 floats already in the group this mesh's vertices
        // start at 20, and its index 3 becomes 23.
        const unsigned base = unsigned(it->vertices.size() / 9);
        for (size_t i = 0; i < nv; ++i) {
            const glm::vec3 p = glm::vec3(item->model * glm::vec4(mesh.vertices[i], 1.0f));
            const glm::vec4 c = m.color * (hasColor ? mesh.colors[i] : glm::vec4(1.0f));
            const glm::vec2 uv = hasUv ? mesh.uv[i] : glm::vec2(0.0f);
            it->vertices.insert(it->vertices.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, uv.x, uv.y});
        }
        // In world space a mirroring transform is gone: turn its triangles round instead.
        const bool mirrored = glm::determinant(glm::mat3(item->model)) < 0.0f;
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
            if (a < 0 || b < 0 || c < 0 || size_t(a) >= nv || size_t(b) >= nv || size_t(c) >= nv) continue;
            if (mirrored) std::swap(b, c);
            it->indices.insert(it->indices.end(), {base + unsigned(a), base + unsigned(b), base + unsigned(c)});
        }
    }
    for (auto& b : builds) {
        StaticBatch::Group g = b.group;
        g.count = GLsizei(b.indices.size());
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.vertices.size() * sizeof(float)), b.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(b.indices.size() * sizeof(unsigned)), b.indices.data(),
                     GL_STATIC_DRAW);
        WorldLayout();
        glBindVertexArray(0);
        // The copy in the batch owns the buffers from here on; the one in `builds` holds no GL
        // names and is dropped with the function.
        batch.groups.push_back(g);
        b.group.texture.reset();
    }
    ++_stats.batchBuilds;
}

void GlesRenderBackend::DrawBatch(const StaticBatch& batch) {
    // The pass's camera and light are set by DrawItems; only what a batch changes is set here.
    const MeshProgram& p = _programs->mesh;
    const glm::mat4 identity(1.0f);
    const glm::vec4 white(1.0f);
    glUseProgram(p.id);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &identity[0][0]);
    glUniform4fv(p.color, 1, &white[0]);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // One winding serves the whole batch, because BuildBatch turned the triangles of mirrored
    // meshes round. DrawMesh sets it per mesh, so it cannot be relied on to be GL_CW here.
    glFrontFace(GL_CW);
    for (const auto& g : batch.groups) {
        if (g.count == 0) continue;
        glUniform3fv(p.emission, 1, &g.emission[0]);
        glUniform1f(p.leastLight, g.leastLight);
        glUniform1i(p.lit, g.unlit ? 0 : 1);
        BindMeshTexture(g.texture);
        if (g.texture) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        if (g.doubleSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        ++_stats.drawCalls;
    }
    glBindVertexArray(0);
}

// ---------------------------------------------------------------- image passes

void GlesRenderBackend::Blit(const engine::Material* material, unsigned srcColor, unsigned srcDepth,
                                 const engine::CameraPass& pass, glm::ivec2 srcSize) {
    // Starts from the copy program and keeps it when there is no material, no shader, or a shader
    // that does not compile, so the picture still arrives unchanged. The destination framebuffer,
    // viewport and scissor are the caller's.
    BlitProgram* prog = &_programs->copy;
    const engine::Shader* shader = material && material->shader ? material->shader.get() : nullptr;
    if (shader) {
        // By source: every scene load makes its effects' shaders anew, and a program is costly
        // to compile (a visible stall on a CPU rasteriser).
        auto it = _programs->blits.find(shader->Source());
        if (it == _programs->blits.end()) {
            BlitProgram b;
            std::string log;
            b.id = Link(kBlitVs, std::string(kBlitPreamble) + "#line 1\n" + shader->Source(), log);
            ++_stats.programsCompiled;
            if (b.id) b.Locate();
            else
                engine::Debug::LogError("shader \"" + shader->Name() +
                                        "\" does not compile; its blits copy the picture unchanged:\n" + log);
            // Stored even when the id is 0, so a source that fails is compiled and logged once and
            // not again at each blit.
            it = _programs->blits.emplace(shader->Source(), std::move(b)).first;
        }
        if (it->second.id) prog = &it->second;
    }
    glUseProgram(prog->id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, srcColor);
    glUniform1i(prog->mainTex, 0);
    // For a 200x100 source this is (0.005, 0.01, 200, 100): the step to the next texel in uv, then
    // the size.
    glUniform4f(prog->texel, 1.0f / float(srcSize.x), 1.0f / float(srcSize.y), float(srcSize.x), float(srcSize.y));
    glActiveTexture(GL_TEXTURE1);
    // Without a depth texture the white texel is bound, so a shader reads depth 1, for which
    // InverseEyeDepth returns 0, as at infinite distance.
    glBindTexture(GL_TEXTURE_2D, srcDepth ? srcDepth : _white);
    glUniform1i(prog->depth, 1);
    glUniform2f(prog->nearFar, pass.nearZ, pass.farZ);
    glUniform1f(prog->ortho, pass.orthographic ? 1.0f : 0.0f);
    if (prog != &_programs->copy && material) {
        for (const auto& [name, v] : material->Floats()) glUniform1f(prog->Prop(name), v);
        for (const auto& [name, v] : material->Colors()) glUniform4fv(prog->Prop(name), 1, &v[0]);
    }
    // Unit 0 is made active again because Upload and BindMeshTexture bind to whatever unit is
    // active.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
    ++_stats.blits;
}

// Plays a camera's command buffers over its picture; `camera` is what CurrentActive stands for, as
// source and as destination. Without a scissor the whole picture is processed. With one, writes to
// destinations of the camera's size stay inside it, and temporaries of another size are filled
// whole.
void GlesRenderBackend::RunCommands(const engine::CameraPass& pass, const Surface& camera, const glm::ivec4* scissor) {
    using Op = engine::CommandBuffer::Command::Op;
    using Kind = engine::RenderTargetIdentifier::Kind;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const unsigned depth = pass.depthTexture ? camera.depth : 0;
    for (const auto& buffer : pass.commands) {
        if (!buffer) continue;
        // Temporaries last for one buffer's run: a name from one buffer is unknown in the next,
        // and what was not released goes back to the pool at the end of the buffer. The map may
        // hold null for a target that could not be made.
        std::map<std::string, GlesTarget*> temps;
        // Gives false for a name that was not taken, was released again, or whose target could not
        // be made; the blit that uses it is then skipped with a message.
        auto resolve = [&](const engine::RenderTargetIdentifier& id, Surface& s) {
            if (id.kind == Kind::CurrentActive) {
                s = camera;
                return true;
            }
            auto it = temps.find(id.name);
            if (it == temps.end() || !it->second) return false;
            s = it->second->View();
            return true;
        };
        const std::string label =
            buffer->name.empty() ? std::string("command buffer") : "command buffer \"" + buffer->name + "\"";
        for (const auto& c : buffer->Commands()) {
            switch (c.op) {
            case Op::GetTemporary: {
                // A size of 0 or less means the camera's own. A name taken a second time gives
                // back its earlier target first, and the new one may be that same target with its
                // old pixels.
                int w = c.width > 0 ? c.width : camera.width;
                int h = c.height > 0 ? c.height : camera.height;
                auto it = temps.find(c.id);
                if (it != temps.end()) GiveTarget(it->second);
                temps[c.id] = TakeTarget(w, h, false);
                break;
            }
            case Op::Release: {
                auto it = temps.find(c.id);
                if (it != temps.end()) {
                    GiveTarget(it->second);
                    temps.erase(it);
                }
                break;
            }
            case Op::Blit: {
                Surface src, dst;
                bool haveSrc = resolve(c.src, src), haveDst = resolve(c.dst, dst);
                if (!haveSrc || !haveDst) {
                    engine::Debug::LogError(label + ": blit names the temporary \"" +
                                            (haveSrc ? c.dst.name : c.src.name) + "\", which it does not hold; skipped");
                    break;
                }
                // A plain copy needs no program: the blit engine copies (llvmpipe: a memcpy).
                const bool limited = scissor && dst.width == camera.width && dst.height == camera.height;
                if (!(c.material && c.material->shader) && src.width == dst.width && src.height == dst.height) {
                    // Copying a picture onto itself changes nothing, and ES 3.0 reports an error
                    // for a blit whose source and destination are the same image.
                    if (src.color == dst.color) break;
                    const glm::ivec4 r = limited ? *scissor : glm::ivec4(0, 0, dst.width, dst.height);
                    // glBlitFramebuffer obeys the scissor, which an earlier blit of this loop may
                    // have left on; the rectangle's own corners do the limiting here.
                    glDisable(GL_SCISSOR_TEST);
                    glBindFramebuffer(GL_READ_FRAMEBUFFER, src.fbo);
                    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.fbo);
                    glBlitFramebuffer(r.x, r.y, r.x + r.z, r.y + r.w, r.x, r.y, r.x + r.z, r.y + r.w, GL_COLOR_BUFFER_BIT,
                                      GL_NEAREST);
                    ++_stats.blits;
                    break;
                }
                Surface from = src;
                GlesTarget* staged = nullptr;
                if (src.color == dst.color) {
                    // A program cannot read the image it writes: go through a copy.
                    staged = TakeTarget(src.width, src.height, false);
                    if (!staged) break;
                    glBindFramebuffer(GL_READ_FRAMEBUFFER, src.fbo);
                    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, staged->fbo);
                    glDisable(GL_SCISSOR_TEST);
                    glBlitFramebuffer(0, 0, src.width, src.height, 0, 0, src.width, src.height, GL_COLOR_BUFFER_BIT,
                                      GL_NEAREST);
                    from = staged->View();
                }
                glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
                glViewport(0, 0, dst.width, dst.height);
                // Limited to what moved, when the rest comes from the cache.
                if (limited) {
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(scissor->x, scissor->y, scissor->z, scissor->w);
                } else {
                    glDisable(GL_SCISSOR_TEST);
                }
                // The size passed on is the source's, since _MainTex_TexelSize describes the
                // picture that is read and not the one written.
                Blit(c.material.get(), from.color, depth, pass, {from.width, from.height});
                GiveTarget(staged);
                break;
            }
            }
        }
        for (auto& [name, t] : temps) GiveTarget(t);
    }
    glDisable(GL_SCISSOR_TEST);
}

// ---------------------------------------------------------------- cameras

// When only some meshes joined or left the still set and the camera did not move, the cache is
// drawn again only where they are or were (a pulled object leaving costs its own rectangle, not
// the room). Returns those rectangles, or none when it would be no cheaper than drawing it all.
std::vector<glm::ivec4> GlesRenderBackend::PatchCache(const engine::CameraPass& pass, PassCache& cache,
                                                      const std::unordered_map<int, CachedMesh>& now, glm::ivec2 size) {
    // A mesh that stayed but changed, with the same key and another hash, adds two rectangles: the
    // old one, to erase it, and the new one, to draw it. One that left or joined adds a single
    // rectangle.
    Damage region;
    for (const auto& [key, was] : cache.rawMeshes) {
        auto it = now.find(key);
        if (it == now.end() || it->second.hash != was.hash) region.Add(was.rect);
    }
    for (const auto& [key, is] : now) {
        auto it = cache.rawMeshes.find(key);
        if (it == cache.rawMeshes.end() || it->second.hash != is.hash) region.Add(is.rect);
    }
    const glm::ivec4 full{0, 0, size.x, size.y};
    std::vector<glm::ivec4> rects = region.Rects(full);
    int64_t area = 0;
    for (const auto& r : rects) area += Damage::Area(r);
    // Patching is given up above half of the view: in a 1000x1000 camera up to 500000 pixels are
    // patched. No rectangles at all also gives an empty result, and in both cases PreparePass
    // builds the cache anew.
    if (rects.empty() || area * 2 > Damage::Area(full)) return {};
    glBindFramebuffer(GL_FRAMEBUFFER, cache.raw->fbo);
    glViewport(0, 0, size.x, size.y);
    glEnable(GL_SCISSOR_TEST);
    for (const auto& r : rects) {
        glScissor(r.x, r.y, r.z, r.w);
        // Colour and depth go back to the start inside the rectangle, then the still set is drawn
        // again, cut to it by the scissor. The batch already holds the new still set, since
        // PreparePass builds it before calling this.
        Clear(pass);
        glScissor(r.x, r.y, r.z, r.w);
        DrawItems(pass, {}, false, false, &cache.batch);
    }
    glDisable(GL_SCISSOR_TEST);
    return rects;
}

GlesRenderBackend::MoverRects GlesRenderBackend::FindMovers(const engine::CameraPass& pass,
                                                            const std::vector<const engine::MeshItem*>& moving,
                                                            glm::ivec2 size) {
    // Gives each mesh in `moving` a rectangle at the same index, and puts those of transparent
    // meshes and quads into `others`. They are in pixels of the camera's own target, widened by
    // kDirtyMargin and cut to the target; a shape behind the near plane gets an empty one.
    // PreparePass also calls this with the still set to learn where its meshes lie.
    const glm::mat4 vp = pass.projection * pass.view;
    const glm::ivec4 full{0, 0, size.x, size.y};
    MoverRects found;
    // The screen rectangle of a set of world points, with room for the image passes.
    struct Box {
        glm::vec2 lo{1e30f}, hi{-1e30f};
        bool any = false, everything = false;
    };
    auto project = [](Box& b, const glm::vec4& c) {
        if (c.w <= 1e-6f) {
            // At the eye: its projection says nothing; take the whole view.
            b.everything = true;
            return;
        }
        glm::vec2 ndc = glm::vec2(c) / c.w;
        b.lo = glm::min(b.lo, ndc);
        b.hi = glm::max(b.hi, ndc);
        b.any = true;
    };
    // A convex shape given by its clip-space corners and edges, cut at the near plane
    // (z >= -w) as the GPU cuts it: an object reaching past the camera (the held hand) covers
    // only what lies in front of it.
    auto addShape = [&](Box& b, const glm::vec4* c, int corners, const int (*edges)[2], int edgeCount) {
        auto front = [](const glm::vec4& p) { return p.z + p.w; };
        for (int k = 0; k < corners; ++k)
            if (front(c[k]) >= 0.0f) project(b, c[k]);
        for (int e = 0; e < edgeCount; ++e) {
            const glm::vec4 &p = c[edges[e][0]], &q = c[edges[e][1]];
            const float fp = front(p), fq = front(q);
            // An edge that crosses the near plane adds the crossing point: with fp = 3 and fq = -1
            // it lies at 3 / 4 of the way from p to q, where the value is 3 - 4 * 0.75 = 0. The
            // signs differ here, so fp - fq is not zero.
            if ((fp >= 0.0f) == (fq >= 0.0f)) continue;
            project(b, p + (q - p) * (fp / (fp - fq)));
        }
    };
    // Corner k takes the high x if k has bit value 1, the high y for 2 and the high z for 4, as
    // meshRect fills them. Two corners on one edge therefore differ in a single bit: 0-1 runs
    // along x, 0-2 along y, 0-4 along z.
    static constexpr int kBoxEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                             {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    static constexpr int kQuadEdges[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    auto rect = [&](const Box& b) -> glm::ivec4 {
        if (b.everything) return full;
        if (!b.any) return {0, 0, 0, 0};
        // Clip positions from -1 to 1 become 0 to size: in a target 1000 wide, x from -0.5 to 0.25
        // gives pixels 250 to 625, widened by the margin to 242 and 633.
        int x0 = int(std::floor((b.lo.x * 0.5f + 0.5f) * float(size.x))) - kDirtyMargin;
        int x1 = int(std::ceil((b.hi.x * 0.5f + 0.5f) * float(size.x))) + kDirtyMargin;
        int y0 = int(std::floor((b.lo.y * 0.5f + 0.5f) * float(size.y))) - kDirtyMargin;
        int y1 = int(std::ceil((b.hi.y * 0.5f + 0.5f) * float(size.y))) + kDirtyMargin;
        return Intersect(full, {x0, y0, x1 - x0, y1 - y0});
    };
    auto meshRect = [&](const engine::MeshItem& item) -> glm::ivec4 {
        // Upload also computes the mesh's bounds, so it is called here even for a mesh that turns
        // out to lie outside the view.
        GpuMesh* g = Upload(item.mesh);
        if (!g) return {0, 0, 0, 0};
        const glm::mat4 mvp = vp * item.model;
        glm::vec4 c[8];
        for (int k = 0; k < 8; ++k)
            c[k] = mvp * glm::vec4(k & 1 ? g->hi.x : g->lo.x, k & 2 ? g->hi.y : g->lo.y, k & 4 ? g->hi.z : g->lo.z, 1.0f);
        Box b;
        addShape(b, c, 8, kBoxEdges, 12);
        return rect(b);
    };
    found.moving.reserve(moving.size());
    for (const engine::MeshItem* item : moving) found.moving.push_back(meshRect(*item));
    for (const auto& item : pass.transparent) found.others.push_back(meshRect(item));
    for (const auto& batch : pass.quads)
        for (size_t q = 0; q + 3 < batch.vertices.size(); q += 4) {
            glm::vec4 c[4];
            for (size_t k = 0; k < 4; ++k) c[k] = vp * glm::vec4(batch.vertices[q + k].pos, 1.0f);
            Box b;
            addShape(b, c, 4, kQuadEdges, 4);
            found.others.push_back(rect(b));
        }
    return found;
}

// Decides how a camera's picture reaches the frame, and gets it ready. Empty and Direct need no
// picture of their own, Over is composed on what is already there, Target is drawn here into a
// pooled target, and Cached comes from the work target kept between frames. res.damage gets what
// changed, in frame pixels. Other framebuffers are bound on the way, so Draw binds the output
// again afterwards.
GlesRenderBackend::PassResult GlesRenderBackend::PreparePass(const engine::CameraPass& pass, const Output& out,
                                                             bool useCache, int passIndex) {
    PassResult res;
    res.pass = &pass;
    // The viewport in framebuffer pixels; a viewport cut by the frame's edge keeps its
    // projection: the whole is drawn and the visible part copied.
    const glm::vec4& v = pass.viewport;
    // Both edges are rounded rather than the size, so viewports that touch in logical pixels also
    // touch here: at scale 0.5, one ending and one starting at 333 both get lround(166.5) = 167.
    int x0 = out.box.x + int(std::lround(v.x * out.scale)), y0 = out.box.y + int(std::lround(v.y * out.scale));
    int x1 = out.box.x + int(std::lround((v.x + v.z) * out.scale));
    int y1 = out.box.y + int(std::lround((v.y + v.w) * out.scale));
    res.at = {x0, y0, x1 - x0, y1 - y0};
    res.vp = Intersect(res.at, out.box);
    if (res.vp.z <= 0 || res.vp.w <= 0) {
        res.kind = PassResult::Kind::Empty;
        return res;
    }
    const glm::ivec2 size{res.at.z, res.at.w};
    const bool clipped = res.vp != res.at;
    // A camera that fills its own background has a picture that stands alone and can be cached.
    // The others depend on what lies beneath them in the frame.
    const bool ownsPixels = pass.clear == engine::PassClear::Solid || pass.clear == engine::PassClear::Gradient;
    const bool hasCommands = !pass.commands.empty();

    std::vector<const engine::MeshItem*> all, movingItems;
    all.reserve(pass.opaque.size());
    for (const auto& item : pass.opaque) all.push_back(&item);

    // A camera with nothing to draw but its clear paints straight into the frame too. Its
    // picture is its clear colour: it damages the frame only when that changes, so what is
    // drawn over it (a launch logo, a menu) costs only where it changes itself.
    const bool bare = pass.opaque.empty() && pass.transparent.empty() && pass.quads.empty();
    if (ownsPixels && bare && !hasCommands && !clipped) {
        res.kind = PassResult::Kind::Direct;
        // The pass number is part of the key, so two passes of one owner do not share a cache.
        auto& slot = _caches[pass.owner + "#" + std::to_string(passIndex)];
        if (!slot) slot = std::make_unique<PassCache>();
        slot->lastUsed = _frame;
        // Pictures cached while it had meshes are drawn again should they come back.
        slot->raw.reset();
        slot->work.reset();
        slot->workValid = false;
        uint64_t look = HashValue(int(pass.clear), 1469598103934665603ull);
        look = HashValue(pass.clearTop, HashValue(pass.clearBottom, HashValue(res.at, look)));
        // The look is stored even when the cache is not to be used, so the next frame has
        // something to compare with.
        if (!useCache || !slot->bareValid || slot->bareClear != look) res.damage.push_back(res.vp);
        slot->bareClear = look;
        slot->bareValid = true;
        return res;
    }
    // A camera over what earlier ones drew, with no image pass, draws straight into the frame.
    if (!ownsPixels && !hasCommands && !clipped) {
        res.kind = PassResult::Kind::Direct;
        // Nothing is remembered for such a camera, so its whole viewport counts as changed in each
        // frame.
        res.damage.push_back(res.vp);
        return res;
    }
    const StaticBatch* batch = nullptr; // set once the still set is known
    // Draws the camera for this frame alone. `batch` and `movingItems` are read at the time of the
    // call: before the split is known the batch is null and all meshes are drawn one by one;
    // afterwards the batch brings the still ones and movingItems the rest.
    auto fullDraw = [&] {
        res.damage.push_back(res.vp);
        if (!ownsPixels) {
            // It draws over what earlier cameras left, which only composing shows.
            res.kind = PassResult::Kind::Over;
            return;
        }
        res.kind = PassResult::Kind::Target;
        res.target = TakeTarget(size.x, size.y, true);
        GlesTarget* t = res.target;
        // The kind stays Target with a null target, and CompositePass then copies nothing for this
        // camera.
        if (!t) return;
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        glViewport(0, 0, size.x, size.y);
        glDisable(GL_SCISSOR_TEST);
        Clear(pass);
        DrawItems(pass, batch ? movingItems : all, true, true, batch);
        if (hasCommands) RunCommands(pass, t->View(), nullptr);
    };
    if (!useCache || !ownsPixels || clipped) {
        fullDraw();
        return res;
    }

    // ---- through the cache
    auto& slot = _caches[pass.owner + "#" + std::to_string(passIndex)];
    if (!slot) slot = std::make_unique<PassCache>();
    PassCache& cache = *slot;
    cache.lastUsed = _frame;

    // What affects the picture as a whole goes into this hash: size, camera, light, clear, and the
    // image commands with their material values. A new input of that sort must be added here, or
    // the cached picture would stay as it was when the input changes. Changes of single meshes are
    // hashed apart, below.
    uint64_t scene = HashValue(size, 1469598103934665603ull);
    scene = HashValue(pass.view, scene);
    scene = HashValue(pass.projection, scene);
    scene = HashValue(pass.light.ambient, scene);
    scene = HashValue(pass.light.sunToLight, scene);
    scene = HashValue(pass.light.sun, scene);
    scene = HashValue(glm::vec4(pass.light.fog ? 1.0f : 0.0f, pass.light.fogStart, pass.light.fogEnd, 0.0f), scene);
    scene = HashValue(pass.light.fogColor, scene);
    scene = HashValue(int(pass.clear), scene);
    scene = HashValue(pass.clearTop, scene);
    scene = HashValue(pass.clearBottom, scene);
    scene = HashValue(pass.depthTexture, scene);
    for (const auto& b : pass.commands) {
        if (!b) continue;
        scene = HashValue(b.get(), scene);
        for (const auto& c : b->Commands()) {
            scene = HashValue(c.op, scene);
            scene = HashBytes(c.id.data(), c.id.size(), scene);
            scene = HashValue(glm::ivec2(c.width, c.height), scene);
            scene = HashBytes(c.src.name.data(), c.src.name.size(), HashValue(c.src.kind, scene));
            scene = HashBytes(c.dst.name.data(), c.dst.name.size(), HashValue(c.dst.kind, scene));
            if (!c.material) continue;
            scene = HashValue(c.material->shader.get(), scene);
            for (const auto& [name, f] : c.material->Floats()) scene = HashValue(f, HashBytes(name.data(), name.size(), scene));
            for (const auto& [name, col] : c.material->Colors())
                scene = HashValue(col, HashBytes(name.data(), name.size(), scene));
        }
    }
    std::vector<StaticSplit::Item> items;
    items.reserve(pass.opaque.size());
    for (const auto& item : pass.opaque) {
        const engine::Material& m = *item.material;
        // Covers what decides how this mesh looks: mesh and version, transform, material and
        // texture. The material's fields are hashed beside its address, since they can change
        // while the address stays the same. The same hash later tells whether a mover stood still.
        uint64_t h = HashValue(item.mesh.get(), 1469598103934665603ull);
        h = HashValue(item.mesh->Version(), h);
        h = HashValue(item.model, h);
        h = HashValue(item.material.get(), h);
        h = HashValue(m.color, h);
        h = HashValue(m.emission, h);
        h = HashValue(m.leastLight, h);
        h = HashValue(glm::ivec4(m.unlit, m.doubleSided, m.transparent, m.texture ? m.texture->Id() : 0), h);
        h = HashValue(m.texture ? m.texture->Version() : 0, h);
        items.push_back({item.key, h});
    }
    StaticSplit::Decision d = cache.split.Update(scene, items);
    std::vector<const engine::MeshItem*> still, moving;
    std::vector<uint64_t> movingHashes;
    // `still` and `moving` share out the opaque meshes in list order, and movingHashes runs beside
    // `moving`.
    for (size_t i = 0; i < pass.opaque.size(); ++i) {
        (d.cached[i] ? still : moving).push_back(&pass.opaque[i]);
        if (!d.cached[i]) movingHashes.push_back(items[i].hash);
    }
    // Done before the decision below, because both the uncached draw and the cache take the still
    // set from the batch.
    if (cache.batch.version != cache.split.Version()) BuildBatch(cache.batch, still, cache.split.Version());
    if (!d.useCache) {
        // The work target is not kept up with the frame on this path, so what it shows is given
        // up. With workValid off, the next cached frame draws all movers' rectangles again.
        cache.lastDirty.clear();
        cache.workValid = false;
        batch = &cache.batch;
        movingItems = moving;
        fullDraw();
        return res;
    }

    // Reuses a target of the right size. A new one holds nothing yet, so this is called where both
    // targets are about to be filled whole.
    auto ensure = [&](std::unique_ptr<GlesTarget>& t, bool depth) {
        if (t && t->width == size.x && t->height == size.y) return true;
        t = std::make_unique<GlesTarget>();
        return t->Create(size.x, size.y, depth);
    };
    bool rebuilt = false;
    std::vector<glm::ivec4> patched; // drawn again in raw: the work target needs them too
    const bool sized = cache.raw && cache.raw->width == size.x && cache.raw->height == size.y;
    // Patching needs `raw` to hold the same scene at the same size, so that meshes are the sole
    // difference. rawMeshes is replaced after the comparison, because from here on it has to
    // describe what `raw` is about to hold.
    if (d.rebuild || !sized) {
        std::unordered_map<int, CachedMesh> now = MeshesByKey(FindMovers(pass, still, size).moving, items, d);
        if (sized && cache.rawScene == scene) patched = PatchCache(pass, cache, now, size);
        cache.rawScene = scene;
        cache.rawMeshes = std::move(now);
    }
    if (!patched.empty()) {
        ++_stats.cachePatches;
    } else if (d.rebuild || !sized) {
        if (!ensure(cache.raw, true) || !ensure(cache.work, true)) {
            cache.split.Invalidate();
            cache.rawMeshes.clear(); // raw holds nothing to patch
            cache.rawScene = 0;
            // `batch` is still null here, so all opaque meshes are drawn one by one.
            fullDraw();
            return res;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, cache.raw->fbo);
        glViewport(0, 0, size.x, size.y);
        glDisable(GL_SCISSOR_TEST);
        Clear(pass);
        DrawItems(pass, {}, false, false, &cache.batch);
        // The image passes over the whole of it; from then on they run again only where
        // movers come and go, reading the still meshes' depth round them.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, cache.raw->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, cache.work->fbo);
        // Depth goes along with the colour: movers drawn into `work` later are tested against the
        // still meshes' depth, and the image passes read it.
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        RunCommands(pass, cache.work->View(), nullptr);
        cache.lastDirty.clear();
        cache.workValid = false;
        rebuilt = true;
        ++_stats.cacheBuilds;
    }
    ++_stats.composedFrames;
    res.kind = PassResult::Kind::Cached;
    res.cache = &cache;

    // Where the movers are now (the frame takes them from the work target there), and what
    // must be drawn again: movers that changed, where they were and are, and what came or went.
    MoverRects found = FindMovers(pass, moving, size);
    const glm::ivec4 full{0, 0, size.x, size.y};
    // `where` is the area the movers fill now, which becomes lastDirty; `redraw` is the area where
    // the work target does not show this frame yet.
    Damage where, redraw;
    for (const auto& r : found.moving) where.Add(r);
    for (const auto& r : found.others) where.Add(r);
    std::unordered_map<int, PassCache::Mover> movers;
    for (size_t i = 0; i < moving.size(); ++i) {
        const PassCache::Mover now{movingHashes[i], found.moving[i]};
        movers[moving[i]->key] = now;
        auto was = cache.movers.find(moving[i]->key);
        // An unchanged mover asks for nothing itself. It is still drawn again when a rectangle of
        // something else touches it, by the `inside` test below.
        if (cache.workValid && was != cache.movers.end() && was->second.hash == now.hash && was->second.rect == now.rect)
            continue;
        redraw.Add(now.rect);
        if (was != cache.movers.end()) redraw.Add(was->second.rect);
    }
    // A mover that is gone, or has joined the still set, is erased by putting `raw` back over its
    // last rectangle.
    for (const auto& [key, was] : cache.movers)
        if (!movers.count(key)) redraw.Add(was.rect);
    for (const auto& r : found.others) redraw.Add(r);
    for (const auto& r : cache.lastOthers) redraw.Add(r);
    for (const auto& r : patched) redraw.Add(r);
    // With the work target not valid, unchanged movers may be missing from it too, so the old and
    // the new areas are added whole.
    if (!cache.workValid)
        for (const auto& r : cache.lastDirty) redraw.Add(r);
    std::vector<glm::ivec4> dirty = where.Rects(full);
    if (!cache.workValid)
        for (const auto& r : dirty) redraw.Add(r);
    std::vector<glm::ivec4> todo = redraw.Rects(full);
    cache.movers = std::move(movers);
    cache.lastOthers = std::move(found.others);
    cache.lastDirty = dirty;
    cache.workValid = true;
    if (rebuilt) res.damage.push_back(res.vp);
    // Moved from the target's pixels to the frame's: with the viewport at (656, 0), x 10 becomes
    // 666.
    for (const auto& r : todo) res.damage.push_back(r + glm::ivec4(res.at.x, res.at.y, 0, 0));
    if (todo.empty()) return res;

    // Inside each rectangle: the cache put back, every mover drawn over it, the image passes.
    // One rectangle at a time, so nothing blends twice where they would overlap.
    glDisable(GL_SCISSOR_TEST);
    // All rectangles are set back before the first mover is drawn. Depth has to come too, or the
    // depth a mover left in its old place would hide what is drawn there now.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cache.raw->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, cache.work->fbo);
    for (const auto& r : todo)
        glBlitFramebuffer(r.x, r.y, r.x + r.z, r.y + r.w, r.x, r.y, r.x + r.z, r.y + r.w,
                          GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    // A mover with no pixel in a rectangle is not drawn there: each draw costs the driver the
    // same whatever the scissor leaves of it.
    std::vector<const engine::MeshItem*> inside;
    for (const auto& r : todo) {
        inside.clear();
        for (size_t i = 0; i < moving.size(); ++i)
            if (Damage::Area(Intersect(found.moving[i], r)) > 0) inside.push_back(moving[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, cache.work->fbo);
        glViewport(0, 0, size.x, size.y);
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, r.y, r.z, r.w);
        // The still meshes are already in place, colour and depth, from the copy above, so the
        // movers inside this rectangle, the transparent meshes and the quads are all that is left
        // to draw.
        DrawItems(pass, inside, true, true);
    }
    // Run after all rectangles have their movers, so a pass that reads past its own rectangle's
    // edge does not find a neighbour still without them.
    for (const auto& r : todo) RunCommands(pass, cache.work->View(), &r);
    return res;
}

// Puts one camera's picture into the part of the frame being drawn. Direct and Over draw the
// camera here, once for each rectangle that touches it; Target and Cached just copy a picture that
// PreparePass made.
void GlesRenderBackend::CompositePass(const PassResult& res, const Output& out, const glm::ivec4& area) {
    const glm::ivec4 part = Intersect(res.vp, area);
    if (part.z <= 0 || part.w <= 0) return;
    switch (res.kind) {
    case PassResult::Kind::Empty: return;
    case PassResult::Kind::Direct: {
        std::vector<const engine::MeshItem*> all;
        for (const auto& item : res.pass->opaque) all.push_back(&item);
        glBindFramebuffer(GL_FRAMEBUFFER, out.fbo);
        // The viewport stays the camera's whole rectangle and the scissor alone shrinks to the
        // part, so the projection is the same whichever rectangle is drawn.
        glViewport(res.at.x, res.at.y, res.at.z, res.at.w);
        glEnable(GL_SCISSOR_TEST);
        glScissor(part.x, part.y, part.z, part.w);
        Clear(*res.pass);
        glScissor(part.x, part.y, part.z, part.w);
        DrawItems(*res.pass, all, true, true);
        return;
    }
    case PassResult::Kind::Target:
        if (res.target) CopyPart(*res.target, res.at, part, out.fbo);
        return;
    case PassResult::Kind::Over: {
        GlesTarget* t = TakeTarget(res.at.z, res.at.w, true);
        if (!t) return;
        // Start from what is there, draw, run the image passes, and put the part back.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, out.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t->fbo);
        // The part in the target's own pixels: for a camera at (100, 50), a part at (120, 60)
        // starts at (20, 10).
        const glm::ivec4 local = part - glm::ivec4(res.at.x, res.at.y, 0, 0);
        glBlitFramebuffer(part.x, part.y, part.x + part.z, part.y + part.w, local.x, local.y, local.x + local.z,
                          local.y + local.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        std::vector<const engine::MeshItem*> all;
        for (const auto& item : res.pass->opaque) all.push_back(&item);
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        glViewport(0, 0, res.at.z, res.at.w);
        // A camera of this kind does not own its pixels, so Clear resets the depth and leaves the
        // colours just copied in.
        Clear(*res.pass);
        DrawItems(*res.pass, all, true, true);
        RunCommands(*res.pass, t->View(), &local);
        CopyPart(*t, res.at, part, out.fbo);
        GiveTarget(t);
        return;
    }
    case PassResult::Kind::Cached:
        CopyPart(*res.cache->work, res.at, part, out.fbo);
        return;
    }
}

// Copies the frame-buffer rectangle `part` from a target whose origin sits at `at.xy` in the frame.
// Drawn through the copy program, one texel to a pixel, rather than blitted: a CPU rasteriser
// blits with programs of its own that it builds again on every run (30 ms of the first frame),
// where the copy program's it builds once and keeps on disk.
void GlesRenderBackend::CopyPart(const GlesTarget& src, const glm::ivec4& at, const glm::ivec4& part, unsigned dstFbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, dstFbo);
    // The viewport has the source's full size at its place in the frame, which may begin at
    // negative coordinates when the camera sticks out. uv 0 to 1 then meets the pixels one to one,
    // and the scissor picks out `part`.
    glViewport(at.x, at.y, src.width, src.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(part.x, part.y, part.z, part.w);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(_programs->copy.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src.color);
    glUniform1i(_programs->copy.mainTex, 0);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    ++_stats.drawCalls;
}

// ---------------------------------------------------------------- capture

void GlesRenderBackend::Finish() {
    MakeCurrent();
    // Blocks until the GPU has carried out all commands issued so far, so time measured after it
    // includes the drawing itself.
    glFinish();
}

// Returns the last picture presented, or null when there is none. An off-screen backend reads its
// target and the swap chain the buffer last shown. A window draws its kept list again at the
// logical size, without bars, and then drops the list, so a second call gives null until another
// one is kept.
engine::TexturePtr GlesRenderBackend::Capture() {
    MakeCurrent();
    auto read = [](GLuint fbo, int w, int h) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // GL's rows run bottom to top; images here run top to bottom.
        const size_t row = size_t(w) * 4;
        std::vector<uint8_t> flipped(px.size());
        // With h = 3, rows 2, 1 and 0 of what was read become rows 0, 1 and 2.
        for (int y = 0; y < h; ++y) std::memcpy(&flipped[size_t(y) * row], &px[size_t(h - 1 - y) * row], row);
        return engine::Texture::Create(w, h, std::move(flipped));
    };
    if (_offscreen) return _presented ? read(_offscreen->fbo, _offscreen->width, _offscreen->height) : nullptr;
    if (!_chain.empty()) {
        if (!_presented) return nullptr;
        // The swap has already moved _chainAt on, so the buffer shown is one step back. The size
        // is added first because the numbers are unsigned: with 3 buffers and _chainAt 0, (0 + 3 -
        // 1) % 3 = 2.
        const GlesTarget& shown = *_chain[(_chainAt + _chain.size() - 1) % _chain.size()];
        return read(shown.fbo, shown.width, shown.height);
    }
    if (!_kept) return nullptr;
    GlesTarget* t = TakeTarget(_keptW, _keptH, true);
    if (!t) return nullptr;
    Output out;
    out.fbo = t->fbo;
    out.width = out.logicalW = _keptW;
    out.height = out.logicalH = _keptH;
    out.box = {0, 0, _keptW, _keptH};
    // Drawing the kept list again must not disturb what the window's next frame compares with.
    auto marks = _overlayMarks;
    const glm::vec4 clear = _lastClear;
    const uint64_t signature = _passSignature;
    // Not incremental, since the pooled target holds leftovers; everything is drawn, and the
    // meshes do not go through their cameras' caches.
    Draw(*_kept, out, false);
    _overlayMarks = std::move(marks);
    _lastClear = clear;
    _passSignature = signature;
    auto image = read(t->fbo, _keptW, _keptH);
    GiveTarget(t);
    _kept.reset();
    return image;
}

} // namespace platform
