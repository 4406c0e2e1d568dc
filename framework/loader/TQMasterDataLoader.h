#pragma once
#include <concepts>
#include <string>
#include <utility>
#include <vector>
#include "engine/routine/Routine.h"
#include "framework/loader/CSVLoader.h"
#include "framework/loader/MasterDataLoader.h"

namespace TQUL::Loader {

// A record type that can be built from one row by a public constructor.
template <class T>
concept RowConstructible = std::constructible_from<T, const CSVLoader::Row&>;

// The same loader as MasterDataLoader, for record types built through their constructor that
// takes the row (such as those derived from TQBaseMasterData). A type without such a constructor
// does not compile.
class TQMasterDataLoader {
public:
    template <class T>
        requires RowConstructible<T>
    static std::vector<T>& LoadMasterData(std::vector<T>& input, const std::string& path) {
        return MasterDataLoader::ReadRecords(input, path,
                                             [](const CSVLoader::Row& row) { return Constructor<T, const CSVLoader::Row&>(row); });
    }

    template <class T>
        requires RowConstructible<T>
    static engine::Routine LoadMasterDataAsync(std::vector<T>& input, std::string path) {
        co_await MasterDataLoader::LoadText(path);
        if (input.empty()) LoadMasterData<T>(input, path);
    }

    // A T built by its public constructor taking one P1.
    template <class T, class P1>
        requires std::constructible_from<T, P1>
    static T Constructor(P1 p1) {
        return T(std::forward<P1>(p1));
    }
};

} // namespace TQUL::Loader
