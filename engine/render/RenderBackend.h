#pragma once
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

// What turns a frame's DrawList into pixels. The platform installs one with
// RenderSystem::SetBackend; without one nothing is drawn (the DrawList is still built).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws the whole frame at `width` x `height` screen pixels and shows it.
    virtual void Present(const DrawList& list, int width, int height) = 0;
    // The last presented frame as RGBA (top row first); null if there is none or it cannot be read.
    virtual TexturePtr Capture() = 0;
};

} // namespace engine
