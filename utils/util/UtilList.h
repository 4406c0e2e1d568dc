#pragma once
#include <cstddef>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include "engine/core/Random.h"
#include "utils/util/Util.h"

// List helpers: wrapped indexing, shuffles on the engine's shared random generator, maps and
// walks over any sequence.
class Util::List {
public:
    // A list kept inside a holder, so that a list of lists can be laid out as scene data.
    template <class T> struct SubList {
        std::vector<T> List;
    };

    // Fisher-Yates from the end on the shared generator. With isSeed the generator is seeded
    // with seed first (the same seed gives the same order for the same length) and reseeded
    // from the clock's milliseconds afterwards.
    template <class T> static void Shuffle(std::vector<T>& list, bool isSeed, int seed) {
        if (isSeed) SeedShared(seed);
        for (int a = static_cast<int>(list.size()); a >= 1; --a) {
            const int j = engine::Random::Range(0, a);
            std::swap(list[static_cast<size_t>(a - 1)], list[static_cast<size_t>(j)]);
        }
        if (isSeed) ReseedFromClock();
    }

    // A uniformly chosen element. Throws std::out_of_range for an empty list.
    template <class T> static const T& GetRandom(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Util::List::GetRandom: the list is empty");
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    template <class T> static T& GetRandom(std::vector<T>& list) {
        return const_cast<T&>(GetRandom(static_cast<const std::vector<T>&>(list)));
    }

    // list[GetLoopID(id, count)]. Throws std::out_of_range for an empty list.
    template <class T> static const T& GetLoop(const std::vector<T>& list, int id) {
        if (list.empty()) throw std::out_of_range("Util::List::GetLoop: the list is empty");
        return list[static_cast<size_t>(GetLoopID(id, static_cast<int>(list.size())))];
    }
    template <class T> static T& GetLoop(std::vector<T>& list, int id) {
        return const_cast<T&>(GetLoop(static_cast<const std::vector<T>&>(list), id));
    }

    // start, start + 1, ..., start + count - 1, shuffled as by Shuffle (none for count <= 0).
    static std::vector<int> GetShuffledListKey(int start, int count, bool isSeed, int seed);

    // fn applied to each element in order.
    template <class Seq, class F> static auto Map(const Seq& seq, F&& fn) {
        return Map(seq, std::forward<F>(fn), [](const auto&) { return false; });
    }
    // fn applied to each element in order, leaving out the elements for which exclude is true.
    template <class Seq, class F, class Ex> static auto Map(const Seq& seq, F&& fn, Ex&& exclude) {
        using Elem = decltype(*std::begin(seq));
        using U = std::decay_t<std::invoke_result_t<F&, Elem>>;
        std::vector<U> out;
        for (auto&& e : seq) {
            if (std::invoke(exclude, e)) continue;
            out.push_back(std::invoke(fn, e));
        }
        return out;
    }

    // callback(element) on each element in order, or callback(element, position) when the
    // callback takes the position too (from 0).
    template <class Seq, class F> static void ForEach(Seq&& seq, F&& callback) {
        int i = 0;
        for (auto&& e : seq) {
            if constexpr (std::is_invocable_v<F&, decltype(e), int>)
                std::invoke(callback, e, i);
            else
                std::invoke(callback, e);
            ++i;
        }
    }

private:
    static void SeedShared(int seed);
    static void ReseedFromClock();
};
