#pragma once
#include <optional>
#include <string>
#include <vector>
#include "engine/resources/Resources.h"

namespace TQUL::Loader {

// Warnings about damaged game data that the game plays around (a row skipped, a group
// renumbered). The stage data is read again at every stage start; each problem is said once per
// run, not once per stage.
class DataWarnings {
public:
    // Logs the warning unless the same text was logged before in this run.
    static void Warn(const std::string& message);
    // Forgets what was said (registered for test resets).
    static void ResetStatics();
};

// A game data file read from the resources and parsed by `parse(text, &why, &skipped)`, which
// returns the data or nullopt. What it skipped is warned about (once per run), each line led by
// the file's name; a missing file or a failed parse leaves "<file>: <why>" in `error`.
template <class Data, class Parse>
std::optional<Data> LoadDataFile(const std::string& resourcePath, std::string* error, Parse&& parse) {
    const std::string file = engine::Resources::FileName(resourcePath);
    const auto text = engine::Resources::LoadText(resourcePath);
    if (!text) {
        if (error) *error = file + ": the file is missing";
        return std::nullopt;
    }
    std::vector<std::string> skipped;
    std::string why;
    std::optional<Data> data = parse(*text, &why, &skipped);
    for (const auto& s : skipped) DataWarnings::Warn(file + ": " + s);
    if (!data && error) *error = file + ": " + why;
    return data;
}

} // namespace TQUL::Loader
