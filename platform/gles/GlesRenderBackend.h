#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include <glm/glm.hpp>
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "platform/gles/StaticSplit.h"

namespace platform {

class EglContext;
struct GlesPrograms;
struct GlesTarget;
struct Surface;
struct StaticBatch;

// Draws DrawLists with OpenGL ES 3.0, for a window (its context made by the platform) or,
// headless, in an EGL context with no surface. Meshes live in vertex and index
// buffers and textures on the GPU, uploaded on first use and again when their version
// changes, released once the engine object is gone. A camera's image passes run as fragment
// programs over framebuffer objects (pooled), reading its depth texture; nothing is read back
// except a capture.
//
// What stands still is drawn once. A camera's meshes that keep their place and look for a few
// frames are merged into a batch (StaticSplit decides which); while the camera stands still
// too, they are drawn with its image passes into a cached colour + depth picture, and each
// frame draws only what moved, depth-tested against it, with the image passes limited to the
// movers' rectangles. The frame itself is kept: only its damaged rectangles (movers, changed
// overlay commands) are drawn again: in the window's own back buffer when the window says how
// old that is, else in a buffer of its own copied to the window before each swap.
//
// Off-screen backends keep the frame too, so presenting only now and then (a capture) still
// draws the changes since the last presented frame.
class GlesRenderBackend : public engine::RenderBackend {
public:
    using SwapFn = std::function<void(const std::vector<glm::ivec4>& changed)>;
    ~GlesRenderBackend() override;
    GlesRenderBackend(const GlesRenderBackend&) = delete;
    GlesRenderBackend& operator=(const GlesRenderBackend&) = delete;

    // Draws for the window whose GL context is current on this thread; `swap` shows each frame,
    // given the rectangles that changed in it (GL window coordinates).
    // `bufferAge`, when given, says before each frame how many frames old the window's back
    // buffer is (0: its contents are unknown), so the frame draws straight into it and only
    // what changed since; without it the frame is kept in a buffer of its own and copied to
    // the window. Null, with `error` naming what is missing, without OpenGL ES 3.0.
    static std::unique_ptr<GlesRenderBackend> CreateForWindow(SwapFn swap,
                                                              std::function<int()> bufferAge, std::string& error);
    // Its own EGL context on Mesa's surfaceless platform (no display needed), drawing into a
    // width x height framebuffer object. Null, with `error` set, when EGL or GLES is missing.
    static std::unique_ptr<GlesRenderBackend> CreateOffscreen(int width, int height, std::string& error);

    // Off-screen, drawing the way a window whose swap chain has `buffers` back buffers does:
    // each frame draws into the buffer shown `buffers` frames ago, only what changed since.
    // Capture reads the buffer last drawn, as it is. For checking drawing by buffer age where
    // there is no display.
    static std::unique_ptr<GlesRenderBackend> CreateOffscreenSwapChain(int width, int height, int buffers,
                                                                       std::string& error);

    // Window backends: the drawable's size in pixels; the logical frame is letterboxed into it.
    void SetDrawableSize(int width, int height);
    void Present(const engine::DrawList& list, int width, int height) override;
    // Off-screen: the last frame. Window: the frame kept by KeepNextFrame(), drawn again at
    // its logical size; null if none.
    engine::TexturePtr Capture() override;
    void KeepNextFrame() { _keepNext = true; }
    // Waits until the GPU has finished every frame presented so far.
    void Finish();

    // Off: every frame is drawn in full, every mesh on its own (what a composed frame is
    // compared against).
    void SetStaticCaching(bool on) { _caching = on; }

    struct Stats {
        int textureUploads = 0;
        int meshUploads = 0;
        int blits = 0;            // image-pass blits run
        int programsCompiled = 0; // image programs compiled (once per distinct source)
        int cacheBuilds = 0;      // static caches drawn
        int cachePatches = 0;     // static caches drawn again only where meshes came or went
        int batchBuilds = 0;      // still sets merged into batches
        int composedFrames = 0;   // camera passes drawn from their cache
        int drawCalls = 0;        // in the last frame
        int cachedMeshes = 0, cachedTextures = 0, pooledTargets = 0;
        int64_t damagedPixels = 0; // drawn again in the last frame
    };
    const Stats& GetStats() const { return _stats; }

private:
    GlesRenderBackend();
    bool Init(std::string& error);
    void MakeCurrent();

    struct GpuMesh;
    struct GpuTexture;
    struct PassCache;
    // A still mesh as a cached picture holds it: its look and place, and its screen rectangle.
    struct CachedMesh {
        uint64_t hash;
        glm::ivec4 rect;
    };
    // The still set's meshes by key; `rects` are theirs in item order.
    static std::unordered_map<int, CachedMesh> MeshesByKey(const std::vector<glm::ivec4>& rects,
                                                           const std::vector<StaticSplit::Item>& items,
                                                           const StaticSplit::Decision& d);
    struct Output {
        unsigned fbo = 0;
        int width = 0, height = 0; // the framebuffer
        glm::ivec4 box{0};         // the logical frame inside it, GL origin bottom-left
        float scale = 1.0f;        // framebuffer pixels per logical pixel
        int logicalW = 0, logicalH = 0;
    };

    // What a camera's pass left ready for composing into the frame.
    struct PassResult {
        enum class Kind {
            Empty,  // nothing on screen
            Direct, // draws straight into the frame, over what is there
            Target, // drawn in full into `target`
            Over,   // has image passes but keeps what is beneath: drawn while composing
            Cached, // the cache's picture, with this frame's movers in its work target
        };
        Kind kind = Kind::Empty;
        const engine::CameraPass* pass = nullptr;
        glm::ivec4 at{0}; // the whole viewport in the frame
        glm::ivec4 vp{0}; // its visible part
        GlesTarget* target = nullptr;
        PassCache* cache = nullptr;
        std::vector<glm::ivec4> damage; // frame pixels to draw again
    };
    struct OverlayMark {
        uint64_t hash;
        glm::ivec4 rect;
    };

    // Draws the frame's damaged parts (all of it when not incremental), and `extra` besides,
    // into `out`; returns what changed since the last frame (without `extra`).
    std::vector<glm::ivec4> Draw(const engine::DrawList& list, const Output& out, bool incremental,
                                 const std::vector<glm::ivec4>& extra = {});
    // Every overlay command from `begin` on, uploaded once for all the parts of the frame drawn.
    void UploadOverlays(const engine::DrawList& list, size_t begin, const Output& out);
    // Overlay commands [first, last) inside `area`; `mark` is the first one's index in _overlayMarks.
    void DrawOverlay(const engine::DrawList& list, size_t first, size_t last, size_t mark, const Output& out,
                     const glm::ivec4& area);
    PassResult PreparePass(const engine::CameraPass& pass, const Output& out, bool useCache, int passIndex);
    void CompositePass(const PassResult& res, const Output& out, const glm::ivec4& area);
    void CopyPart(const GlesTarget& src, const glm::ivec4& at, const glm::ivec4& part, unsigned dstFbo);
    // The pass's meshes: `batch` (the still set, when given), then `opaque` one by one, then
    // its transparent meshes and sprite batches when asked.
    void DrawItems(const engine::CameraPass& pass, const std::vector<const engine::MeshItem*>& opaque, bool transparent,
                   bool quads, const StaticBatch* batch = nullptr);
    void BuildBatch(StaticBatch& batch, const std::vector<const engine::MeshItem*>& items, int version);
    void DrawBatch(const StaticBatch& batch);
    void DrawMesh(const engine::MeshItem& item);
    // Binds a mesh's texture (white when none) and tells the mesh program how to read it.
    void BindMeshTexture(const engine::TexturePtr& tex);
    void RunCommands(const engine::CameraPass& pass, const Surface& camera, const glm::ivec4* scissor);
    void Clear(const engine::CameraPass& pass);
    // Screen rectangles (in the pass's own pixels, with room for the image passes) of what the
    // cache does not hold.
    struct MoverRects {
        std::vector<glm::ivec4> moving; // one per moving mesh, in order; empty when off screen
        std::vector<glm::ivec4> others; // transparent meshes and sprite quads
    };
    std::vector<glm::ivec4> PatchCache(const engine::CameraPass& pass, PassCache& cache,
                                       const std::unordered_map<int, CachedMesh>& now, glm::ivec2 size);
    MoverRects FindMovers(const engine::CameraPass& pass, const std::vector<const engine::MeshItem*>& moving,
                          glm::ivec2 size);
    glm::ivec4 OverlayRect(const engine::DrawCmd& cmd, const Output& out) const;
    static size_t FirstVisible(const engine::DrawList& list, const Output& out);
    // Marks the overlay commands that open what is drawn (after a camera that only clears, if
    // one comes first) and cover the logical frame in the colour of that clear: they change no
    // pixel, so they are neither drawn nor damage.
    static void HideBackdrops(const engine::DrawList& list, size_t begin, size_t firstMark, const Output& out,
                              std::vector<OverlayMark>& marks);

    GpuMesh* Upload(const engine::MeshPtr& mesh);
    unsigned Upload(const engine::TexturePtr& tex);
    void Blit(const engine::Material* material, unsigned srcColor, unsigned srcDepth, const engine::CameraPass& pass,
                  glm::ivec2 size);
    void Evict();

    GlesTarget* TakeTarget(int width, int height, bool depth);
    void GiveTarget(GlesTarget* t);

    std::unique_ptr<EglContext> _egl;           // off-screen only
    std::unique_ptr<GlesTarget> _offscreen;     // off-screen only: where frames are drawn
    std::unique_ptr<GlesTarget> _windowFrame;   // window only: the kept frame, copied to the window
    std::function<int()> _bufferAge;            // window only: drawing straight into its back buffer
    std::vector<std::unique_ptr<GlesTarget>> _chain; // an off-screen swap chain standing in for a window's
    size_t _chainAt = 0;                        // the buffer the next frame draws into
    static constexpr size_t kAgeHistory = 3;    // older back buffers are drawn in full
    std::vector<std::vector<glm::ivec4>> _changedBefore; // what changed in the last frames, newest first
    bool _frameValid = false;                   // the kept frame holds the last frame in full
    glm::ivec4 _lastBox{0};
    glm::ivec2 _lastDrawable{0};
    glm::vec4 _lastClear{-1.0f};
    std::vector<OverlayMark> _overlayMarks;     // last frame's overlay commands
    uint64_t _passSignature = 0;                // last frame's cameras and their viewports
    SwapFn _swap;                               // window only
    std::unique_ptr<GlesPrograms> _programs;
    std::unordered_map<const engine::Mesh*, std::unique_ptr<GpuMesh>> _meshes;
    std::unordered_map<int, std::unique_ptr<GpuTexture>> _textures;
    std::vector<std::unique_ptr<GlesTarget>> _pool; // free targets
    std::vector<std::unique_ptr<GlesTarget>> _held; // taken this frame
    std::unordered_map<std::string, std::unique_ptr<PassCache>> _caches; // by camera
    unsigned _streamVao = 0, _streamVbo = 0, _streamIbo = 0;
    unsigned _overlayVao = 0, _overlayVbo = 0, _overlayIbo = 0;
    struct OverlaySpan {
        size_t offset = 0, count = 0; // in _overlayIbo, of the command with this index
    };
    std::vector<OverlaySpan> _overlaySpans;
    unsigned _emptyVao = 0;
    unsigned _white = 0;
    int _drawableW = 0, _drawableH = 0;
    int64_t _frame = 0;
    bool _presented = false;
    bool _keepNext = false;
    bool _caching = true;
    std::unique_ptr<engine::DrawList> _kept;
    int _keptW = 0, _keptH = 0;
    Stats _stats;
    std::vector<float> _scratch;
    std::vector<unsigned> _scratchIdx;
};

} // namespace platform
