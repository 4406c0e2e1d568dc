#pragma once

namespace sdk::ads {

// The kinds of advert the network is initialised for.
enum class AdUnit { RewardedVideo, Interstitial, Offerwall, Banner };

} // namespace sdk::ads
