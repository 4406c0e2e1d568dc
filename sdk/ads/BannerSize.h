#pragma once

namespace sdk::ads {

// Smart fills the screen's width at a height that suits the device; the others are fixed sizes.
enum class BannerSize { Smart, Banner, Large, Rectangle };

} // namespace sdk::ads
