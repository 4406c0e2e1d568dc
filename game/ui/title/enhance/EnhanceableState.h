#pragma once

namespace UITemplate::Parts::Scripts::Title::Enhance {

// What a level-up button can do right now.
enum class EnhanceableState : int {
    Undefined = 0,
    EnhanceByUseResource = 1, // payable with coins
    EnhanceByAd = 2,          // coins short: a rewarded advert levels up instead
    NotEnhance = 3,           // no level-up possible
};

} // namespace UITemplate::Parts::Scripts::Title::Enhance
