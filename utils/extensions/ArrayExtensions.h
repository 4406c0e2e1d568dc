#pragma once
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>
#include "engine/core/Debug.h"
#include "engine/core/Random.h"

namespace TQUL::Extensions {

// Random picks and reverse walks over lists.
class ArrayExtensions {
public:
    // A uniformly chosen element. An empty list writes the error line "リストが空です！" and
    // then throws std::out_of_range.
    template <class T>
    static const T& GetAtRandom(const std::vector<T>& list) {
        if (list.empty()) {
            engine::Debug::LogError("リストが空です！");
            throw std::out_of_range("GetAtRandom: the list is empty");
        }
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    // GetAtRandom, then the first element equal to it is removed and returned.
    template <class T>
    static T GetAndRemoveAtRandom(std::vector<T>& list) {
        T picked = GetAtRandom(list);
        list.erase(std::find(list.begin(), list.end(), picked));
        return picked;
    }

    // Walks from the last element to the first by index, the count read when the walk starts,
    // so the element just visited may be removed. Elements removed ahead of the walk make it
    // throw std::out_of_range rather than read past the end.
    template <class List>
    class ReverseRange {
    public:
        explicit ReverseRange(List& list) : _list(&list) {}
        class iterator {
        public:
            iterator(List* list, std::ptrdiff_t index) : _list(list), _index(index) {}
            decltype(auto) operator*() const { return _list->at(static_cast<size_t>(_index)); }
            iterator& operator++() {
                --_index;
                return *this;
            }
            bool operator!=(const iterator& other) const { return _index != other._index; }
            bool operator==(const iterator& other) const { return _index == other._index; }

        private:
            List* _list;
            std::ptrdiff_t _index;
        };
        iterator begin() const { return iterator(_list, static_cast<std::ptrdiff_t>(_list->size()) - 1); }
        iterator end() const { return iterator(_list, -1); }

    private:
        List* _list;
    };

    template <class List>
    static ReverseRange<List> ReverseForeach(List& collection) {
        return ReverseRange<List>(collection);
    }
};

} // namespace TQUL::Extensions
