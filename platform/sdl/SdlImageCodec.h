#pragma once

namespace platform {

// Image files through SDL_image: installs engine::ImageCodec's decoder (any format SDL_image
// reads, converted to RGBA) and its PNG writer.
class SdlImageCodec {
public:
    static void Install();
    static void Uninstall(); // back to "no codec" (tests, shutdown)
};

} // namespace platform
