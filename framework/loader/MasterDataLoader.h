#pragma once
#include <concepts>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>
#include "engine/routine/Routine.h"
#include "framework/loader/CSVLoader.h"
#include "framework/loader/IBaseMasterData.h"
#include "framework/loader/MasterDataLoadError.h"
#include "framework/shell/ResourceManager.h"

namespace TQUL::Loader {

// Turns a CSV record file that the resource manager has loaded into typed records: every row in
// file order becomes one record, appended to the caller's list. The header row goes through the
// record like any other row (it fills the type's column table; its record keeps initial values).
//
// A record type's column table is filled once and never cleared, so each record file can be read
// once per run. Reading a type whose table is already filled is refused with an error instead of
// reading the new file's header as data.
//
// Errors (MasterDataLoadError) name the resource path, and the line of a bad row; records read
// before a bad row stay in the list.
class MasterDataLoader {
public:
    // Records made by default construction and Input(row). The text at path must already be in
    // the resource manager (see LoadMasterDataAsync).
    template <class T>
        requires std::default_initializable<T> && std::derived_from<T, IBaseMasterData>
    static std::vector<T>& LoadMasterData(std::vector<T>& input, const std::string& path) {
        return ReadRecords(input, path, [](const CSVLoader::Row& row) {
            T record;
            record.Input(row);
            return record;
        });
    }

    // A routine: waits until the resource manager exists, has it load the text at path, then reads
    // the records, but only if input is still empty (a filled list is taken as read already).
    // input must outlive the routine.
    template <class T>
        requires std::default_initializable<T> && std::derived_from<T, IBaseMasterData>
    static engine::Routine LoadMasterDataAsync(std::vector<T>& input, std::string path) {
        co_await LoadText(path);
        if (input.empty()) LoadMasterData<T>(input, path);
    }

    // ---- shared by both loaders

    // Rows of the text cached under path. Throws MasterDataLoadError when there is no resource
    // manager or path holds no loaded text.
    static std::vector<CSVLoader::Row> ReadRows(const std::string& path);
    // Waits for the resource manager, then for its load of the text at path.
    static engine::Routine LoadText(std::string path);

    template <class T, class Make>
    static std::vector<T>& ReadRecords(std::vector<T>& input, const std::string& path, Make make) {
        if constexpr (requires { T::Column.empty(); }) {
            if (!T::Column.empty()) throw MasterDataLoadError(AlreadyReadMessage(path));
        }
        const std::vector<CSVLoader::Row> rows = ReadRows(path);
        for (size_t i = 0; i < rows.size(); ++i) {
            try {
                input.push_back(make(rows[i]));
            } catch (const std::exception& e) {
                throw MasterDataLoadError(RowErrorMessage(path, i + 1, e.what()));
            }
        }
        return input;
    }

private:
    static std::string AlreadyReadMessage(const std::string& path);
    static std::string RowErrorMessage(const std::string& path, size_t line, const char* what);
};

} // namespace TQUL::Loader
