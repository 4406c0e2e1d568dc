#pragma once
#include <memory>
#include <string>
#include <vector>
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace engine {

// Names an image a command list reads or writes: what the camera has drawn so far, or a
// temporary the list obtained by name.
struct RenderTargetIdentifier {
    enum class Kind { CurrentActive, Temporary };
    Kind kind = Kind::CurrentActive;
    std::string name;

    static RenderTargetIdentifier CurrentActive() { return {}; }
    RenderTargetIdentifier() = default;
    RenderTargetIdentifier(std::string temporaryName) : kind(Kind::Temporary), name(std::move(temporaryName)) {}
    RenderTargetIdentifier(const char* temporaryName) : RenderTargetIdentifier(std::string(temporaryName)) {}
};

// Image work a camera runs after it has drawn (Camera::AddCommandBuffer). Commands run in the
// order added, each time the camera renders, on the GPU: temporaries are pooled render
// targets, blits draw the source through the material's shader. A command naming a temporary
// the list does not hold is skipped with an error in the log; temporaries still held at the
// end are released.
class CommandBuffer {
public:
    std::string name;

    // A temporary image; width or height -1 take the camera's viewport size.
    void GetTemporaryRT(const std::string& id, int width = -1, int height = -1);
    // Copies src into dst (resampled to dst's size), through the material's shader when a
    // material is given.
    void Blit(const RenderTargetIdentifier& src, const RenderTargetIdentifier& dst, MaterialPtr material = nullptr);
    void ReleaseTemporaryRT(const std::string& id);
    void Clear() { _cmds.clear(); }
    size_t CommandCount() const { return _cmds.size(); }

    struct Command {
        enum class Op { GetTemporary, Blit, Release };
        Op op;
        std::string id;
        int width = -1, height = -1;
        RenderTargetIdentifier src, dst;
        MaterialPtr material;
    };
    const std::vector<Command>& Commands() const { return _cmds; }

private:
    std::vector<Command> _cmds;
};

using CommandBufferPtr = std::shared_ptr<CommandBuffer>;

} // namespace engine
