#pragma once
#include "engine/core/InstanceList.h"
#include <functional>
#include <utility>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/physics/Ray.h"
#include "engine/render/CommandBuffer.h"

namespace engine {

// Extra images a camera produces for its command lists (flags).
enum class DepthTextureMode : int { None = 0, Depth = 1 };
inline DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(DepthTextureMode set, DepthTextureMode flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// Where in a camera's render a command list runs.
enum class CameraEvent {
    AfterEverything, // after all of the camera's own drawing, before the overlays
};

enum class CameraClearFlags {
    Skybox,     // the sky gradient of RenderSettings
    SolidColor, // backgroundColor
    Depth,      // keep what earlier cameras drew (an overlay camera)
    Nothing,
};

// A view into the world. Looks along its transform's +z with +y up (a left-handed look, like
// the rest of the engine). Screen points are pixels with the origin at the BOTTOM-left; their
// z is the distance in front of the camera along its forward axis. Viewport points are the
// same in 0..1 of the camera's own rect.
class Camera : public Behaviour, public InstanceList<Camera> {
public:
    // ---- projection
    bool orthographic = false;
    float fieldOfView = 60.0f;     // vertical, degrees (perspective)
    float orthographicSize = 5.0f; // half the view height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // ---- where and when it draws
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f}; // normalised x, y, width, height of the screen, from bottom-left
    float depth = 0.0f;                     // cameras draw in increasing depth
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = ~0; // bit n set: objects on layer n are drawn
    // The backends have neither high-range colour nor multisampling; image effects read these
    // to decide whether they can work on the camera's output as it is.
    bool allowHDR = false;
    bool allowMSAA = false;
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    // ---- derived values (follow the screen size and the transform at the time of the call)
    // The viewport in screen pixels, origin bottom-left: x, y, width, height.
    glm::vec4 PixelRect() const;
    float Aspect() const; // pixel width / height of the viewport
    // World -> camera space: camera at the origin looking along +z, +y up, +x right.
    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 CameraToWorldMatrix() const;
    // Camera space -> clip space (x, y, z in -1..1 after the divide; left-handed).
    glm::mat4 ProjectionMatrix() const;

    // ---- conversions
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // Starts on the near plane under the point; along the view direction through it.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    // Screen pixels covered by one world unit at `distance` in front (constant when orthographic).
    float PixelsPerWorldUnit(float distance) const;

    // ---- the cameras of the world
    // The first enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* Main();
    // Every enabled camera on an active object, in drawing order (depth, then creation).
    static std::vector<Camera*> AllCameras();

    // ---- "before each render of this camera": hooks run by the render system, in the order
    // added, every time this camera is about to draw (before its clear). A hook may change the
    // camera (its rect, say); it may add or remove hooks, which take effect at the next render.
    using PreRenderHook = std::function<void(Camera&)>;
    int AddPreRender(PreRenderHook hook);
    void RemovePreRender(int id);
    void RunPreRender();

    // ---- command lists run over what the camera drew (see CommandBuffer)
    void AddCommandBuffer(CameraEvent event, CommandBufferPtr buffer);
    void RemoveCommandBuffer(CameraEvent event, const CommandBufferPtr& buffer);
    void RemoveCommandBuffers(CameraEvent event);
    std::vector<CommandBufferPtr> GetCommandBuffers(CameraEvent event) const;

private:
    friend class RenderSystem;
    std::vector<std::pair<CameraEvent, CommandBufferPtr>> _commandBuffers;
    std::vector<std::pair<int, PreRenderHook>> _preRender;
    int _nextHookId = 1;
};

} // namespace engine
