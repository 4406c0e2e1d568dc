/*
 * Builds the ordered suffix list once, then derives a reverse map from it, so index and suffix
 * convert both ways.
 */
#include "framework/currency/TQStaticCurrency.h"

#include <unordered_map>

namespace {

std::vector<std::string> BuildSuffixes() {
    std::vector<std::string> list{"", "K", "M", "B", "T"};
    list.reserve(5 + 26 * 26);
    // Pairs follow the five fixed entries, so aa has index 5 and zz has 680.
    for (char first = 'a'; first <= 'z'; ++first)
        for (char second = 'a'; second <= 'z'; ++second) list.push_back(std::string{first, second});
    return list;
}

} // namespace

const std::vector<std::string>& TQStaticCurrency::CURRENCY_REPRESENTATION() {
    static const std::vector<std::string> list = BuildSuffixes();
    return list;
}

int TQStaticCurrency::IndexOfSuffix(std::string_view suffix) {
    // The keys are views into the list's strings, so that list must stay unchanged.
    static const std::unordered_map<std::string_view, int> index = [] {
        std::unordered_map<std::string_view, int> map;
        const auto& list = CURRENCY_REPRESENTATION();
        for (size_t i = 0; i < list.size(); ++i) map.emplace(list[i], static_cast<int>(i));
        return map;
    }();
    auto it = index.find(suffix);
    return it == index.end() ? -1 : it->second;
}
