/*
 * Holds a fixed stock of made-up adverts and hands out a random one by value, so a caller may
 * change its copy without touching the stock.
 */
#include "sdk/ads/AdCreative.h"

#include <array>
#include "engine/core/Random.h"

namespace sdk::ads {
namespace {

const std::array<AdCreative, 6>& Stock() {
    static const std::array<AdCreative, 6> stock{{
        {"Graphite Galaxy Pencils", "Never run out of lead again.", {0.20f, 0.36f, 0.78f, 1.0f}},
        {"Snooze Stopper Alarm", "Wakes you up. Every. Single. Time.", {0.80f, 0.30f, 0.22f, 1.0f}},
        {"Brainberry Juice", "Squeezed for clever mornings.", {0.52f, 0.22f, 0.62f, 1.0f}},
        {"Flashcard Forge", "Make a deck in ten seconds.", {0.12f, 0.55f, 0.45f, 1.0f}},
        {"Eraser Max Ultra", "Mistakes? What mistakes?", {0.88f, 0.56f, 0.16f, 1.0f}},
        {"Quiet Quill Headphones", "Hear the silence of the library.", {0.25f, 0.27f, 0.33f, 1.0f}},
    }};
    return stock;
}

} // namespace

AdCreative AdCreative::Pick() {
    const auto& stock = Stock();
    // The stock size is passed as the upper bound, so this relies on the integer Range leaving
    // that bound out: six entries need indexes 0 to 5.
    return stock[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(stock.size())))];
}

int AdCreative::StockSize() { return static_cast<int>(Stock().size()); }

} // namespace sdk::ads
