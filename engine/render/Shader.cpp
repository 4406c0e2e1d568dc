/*
 * Runs an image program over a whole source image on the CPU and falls back to a plain copy of the
 * source when there is no program or its output has the wrong size, with clamped lookups into a
 * depth image.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <string>
#include "engine/core/Debug.h"

namespace engine {

// Coordinates off the image read the nearest edge, so x = -3 gives column 0; an empty image reads
// 0.
float DepthImage::At(int x, int y) const {
    if (z.empty()) return 0.0f;
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return z[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

void Shader::Run(const ShaderInputs& in, std::vector<uint8_t>& dest) const {
    dest.assign(in.source.Pixels().begin(), in.source.Pixels().end());
    if (!_program) return;
    // dest already holds the source here, so pixels the program leaves alone pass through
    // unchanged.
    _program(in, dest);
    if (dest.size() != in.source.Pixels().size()) {
        Debug::LogError("shader \"" + _name + "\" wrote " + std::to_string(dest.size()) + " bytes for a " +
                        std::to_string(in.source.Width()) + "x" + std::to_string(in.source.Height()) +
                        " image; its output is ignored");
        dest.assign(in.source.Pixels().begin(), in.source.Pixels().end());
    }
}

} // namespace engine
