#pragma once
#include <ranges>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "engine/core/Random.h"

// Collection helpers.
class ArrayExtensions {
public:
    // A shuffled copy (Fisher-Yates from the last element down, each swapped with a uniformly
    // chosen index at or below it, from the engine's shared generator); the input is unchanged.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& array) {
        std::vector<T> copy = array;
        for (int i = static_cast<int>(copy.size()) - 1; i > 0; --i) {
            const int j = engine::Random::Range(0, i + 1);
            using std::swap;
            swap(copy[static_cast<size_t>(i)], copy[static_cast<size_t>(j)]);
        }
        return copy;
    }

    // The items' text (operator<<) joined with ","; nothing for no items.
    template <std::ranges::input_range R>
    static std::string ToStringCsv(const R& items) {
        std::ostringstream out;
        bool first = true;
        for (const auto& item : items) {
            if (!first) out << ',';
            first = false;
            out << item;
        }
        return out.str();
    }
};
