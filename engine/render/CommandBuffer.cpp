#include "engine/render/CommandBuffer.h"

#include <algorithm>
#include <map>
#include "engine/core/Debug.h"

namespace engine {
namespace {

// Nearest-pixel resampling; sizes match in the usual copy-to-temporary-and-back.
std::vector<uint8_t> Resample(const Texture& src, int w, int h) {
    if (src.Width() == w && src.Height() == h) return src.Pixels();
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const auto& in = src.Pixels();
    for (int y = 0; y < h; ++y) {
        int sy = std::min(src.Height() - 1, y * src.Height() / h);
        for (int x = 0; x < w; ++x) {
            int sx = std::min(src.Width() - 1, x * src.Width() / w);
            std::copy_n(in.begin() + (static_cast<ptrdiff_t>(sy) * src.Width() + sx) * 4, 4,
                        out.begin() + (static_cast<ptrdiff_t>(y) * w + x) * 4);
        }
    }
    return out;
}

} // namespace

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

void CommandBuffer::Execute(Texture& target, const DepthImage* depth) const {
    std::map<std::string, TexturePtr> temps;
    auto resolve = [&](const RenderTargetIdentifier& id) -> Texture* {
        if (id.kind == RenderTargetIdentifier::Kind::CurrentActive) return &target;
        auto it = temps.find(id.name);
        return it == temps.end() ? nullptr : it->second.get();
    };
    const std::string label = name.empty() ? std::string("command buffer") : "command buffer \"" + name + "\"";
    for (const Command& c : _cmds) {
        switch (c.op) {
        case Command::Op::GetTemporary: {
            int w = c.width > 0 ? c.width : target.Width();
            int h = c.height > 0 ? c.height : target.Height();
            temps[c.id] = Texture::Create(w, h);
            break;
        }
        case Command::Op::Release:
            temps.erase(c.id);
            break;
        case Command::Op::Blit: {
            Texture* src = resolve(c.src);
            Texture* dst = resolve(c.dst);
            if (!src || !dst) {
                Debug::LogError(label + ": blit names the temporary \"" + (src ? c.dst.name : c.src.name) +
                                "\", which it does not hold; skipped");
                break;
            }
            std::vector<uint8_t> px;
            if (c.material && c.material->shader) {
                // Programs write at the source's size; resample afterwards if dst differs.
                Texture staged(src->Width(), src->Height(), src->Pixels());
                c.material->shader->Run({staged, depth, *c.material}, px);
                staged.SetPixels(std::move(px));
                px = Resample(staged, dst->Width(), dst->Height());
            } else {
                px = Resample(*src, dst->Width(), dst->Height());
            }
            dst->SetPixels(std::move(px));
            break;
        }
        }
    }
}

} // namespace engine
