#pragma once
#include <string>
#include <glm/glm.hpp>

namespace sdk::ads {

// What an advert advertises. The simulated network has a small stock of made-up products and
// picks one per advert with engine::Random.
struct AdCreative {
    std::string product;
    std::string tagline;
    glm::vec4 color{1.0f};

    static AdCreative Pick();
    static int StockSize();
};

} // namespace sdk::ads
