#pragma once

namespace sdk::ads {

enum class BannerPosition { Bottom, Top };

} // namespace sdk::ads
