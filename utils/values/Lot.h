#pragma once
#include <concepts>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/Random.h"

namespace TQUL::Utils {

// Weighted random pick over master-data rows.
class Lot {
public:
    // A lottery entry: its weight relative to the others in the same draw.
    class ILotData {
    public:
        virtual ~ILotData() = default;
        virtual float GetRatio() const = 0;

    protected:
        ILotData() = default;
        ILotData(const ILotData&) = default;
        ILotData& operator=(const ILotData&) = default;
    };

    // Entries are either ILotData values or (smart) pointers to them; pointers must not be null.
    template <typename T>
    static constexpr bool IsEntry =
        std::is_base_of_v<ILotData, std::remove_cvref_t<T>> ||
        requires(const T& e) { { *e } -> std::convertible_to<const ILotData&>; };

    // r is uniform on [0, total] with both ends included.
    template <typename TOut>
        requires IsEntry<TOut>
    static TOut Gacha(const std::vector<TOut>& lotMasters) {
        if (lotMasters.empty()) throw std::out_of_range("Lot::Gacha: empty list");
        float total = 0.0f;
        for (const auto& e : lotMasters) total += RatioOf(e);
        return Gacha(lotMasters, engine::Random::Range(0.0f, total));
    }

    // The walk itself, with the draw given, so a caller (or a test) can pin r.
    // Returns the first entry after whose weight r drops to 0 or below; if rounding lets the
    // walk end without that, the first entry.
    template <typename TOut>
        requires IsEntry<TOut>
    static TOut Gacha(const std::vector<TOut>& lotMasters, float r) {
        if (lotMasters.empty()) throw std::out_of_range("Lot::Gacha: empty list");
        for (const auto& e : lotMasters) {
            r -= RatioOf(e);
            if (r <= 0.0f) return e;
        }
        return lotMasters.front();
    }

private:
    template <typename T>
    static float RatioOf(const T& e) {
        if constexpr (std::is_base_of_v<ILotData, std::remove_cvref_t<T>>) {
            return static_cast<const ILotData&>(e).GetRatio();
        } else {
            return static_cast<const ILotData&>(*e).GetRatio();
        }
    }
};

} // namespace TQUL::Utils
