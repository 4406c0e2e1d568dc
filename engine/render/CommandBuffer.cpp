/*
 * Records image work as Command values in call order without touching any image. Each method fills
 * just the fields its operation uses and leaves the rest at their defaults, such as -1 for sizes.
 */
#include "engine/render/CommandBuffer.h"

namespace engine {

void CommandBuffer::GetTemporaryRT(const std::string& id, int width, int height) {
    Command c{Command::Op::GetTemporary, id};
    c.width = width;
    c.height = height;
    _cmds.push_back(std::move(c));
}

void CommandBuffer::Blit(const RenderTargetIdentifier& src, const RenderTargetIdentifier& dst, MaterialPtr material) {
    Command c{Command::Op::Blit, {}};
    c.src = src;
    c.dst = dst;
    c.material = std::move(material);
    _cmds.push_back(std::move(c));
}

void CommandBuffer::ReleaseTemporaryRT(const std::string& id) { _cmds.push_back(Command{Command::Op::Release, id}); }

} // namespace engine
