#pragma once
#include <functional>
#include <memory>
#include "engine/core/FrameSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;

// Draws the world. After LateUpdate it moves the camera brains and steps the particle systems;
// at Render it builds one DrawList for the frame and hands it to the installed backend:
//  for each enabled camera by depth: its pre-render hooks, then one CameraPass: its clear
//  (sky gradient or solid colour) inside its viewport, its meshes on the culling mask (opaque
//  by sortingOrder then front to back, transparent by sortingOrder then back to front; the
//  backend draws them flat shaded with a depth buffer and back faces culled), its sprites and
//  particles (sortingOrder, then back to front, batched by texture), and its command lists
//  (CameraEvent::AfterEverything), with its depth texture when depthTextureMode asks for it;
//  then the overlay drawers (UI canvases) by sort key.
// Install once: RenderSystem::Install(). State is process-wide so drawers and tests can reach
// it without a handle; Reset (World::Reset) drops overlays, the last list and the render
// settings, but keeps the backend, which belongs to the platform.
class RenderSystem : public FrameSystem {
public:
    const char* SystemName() const override { return "RenderSystem"; }
    void PostLateUpdate(float dt, float unscaledDt) override;
    void Render() override;
    void Reset() override;

    // Adds the system to the world unless it is there; returns it.
    static RenderSystem* Install();

    static void SetBackend(std::shared_ptr<RenderBackend> backend);
    static RenderBackend* Backend();
    // Whether frames without a backend still build their draw list (LastDrawList). On by
    // default; a headless run that only captures now and then turns it off, since nothing
    // would look at those lists.
    static void SetBuildWithoutBackend(bool build);
    // The backend's last frame; null without a backend.
    static TexturePtr Capture();

    // Drawers that run after every camera, lowest sort key first (equal keys: order added).
    using Overlay = std::function<void(DrawList&)>;
    static int AddOverlay(Overlay drawer, int sortKey = 0);
    static void RemoveOverlay(int id);

    // The list built by the last Render.
    static const DrawList& LastDrawList();
    // Builds a frame's list without presenting it.
    static void BuildDrawList(DrawList& out);
    // Appends what one camera sees (no clear, no hooks, no command lists) to `out`.
    static void DrawCamera(Camera& camera, DrawList& out);
};

} // namespace engine
