/*
 * Reads CSV text into rows of string fields, from a resource path, a text asset or a view, all
 * ending in the same ReadLine. The text is cut at line breaks, each line at its commas, and each
 * field then loses its quotes and escapes.
 */
#include "framework/loader/CSVLoader.h"

#include "engine/core/Debug.h"
#include "engine/data/DataLimits.h"
#include "engine/resources/Resources.h"

namespace TQUL::Loader {

namespace {

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    size_t at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, from.size(), to);
        // Moving past the inserted text keeps it from being matched again: four quotes become two,
        // not one.
        at += to.size();
    }
}

std::string Unquote(std::string field) {
    // Done before the quote test, so unquoted fields get their line breaks too.
    ReplaceAll(field, "\\n", "\n");
    if (field.find('"') == std::string::npos) return field;
    // One quote off each end, the end one only if something is left: a lone quote reads as "".
    if (!field.empty() && field.front() == '"') field.erase(0, 1);
    if (!field.empty() && field.back() == '"') field.pop_back();
    ReplaceAll(field, "\"\"", "\"");
    return field;
}

// A line always gives at least one field: "a,,b" gives three with an empty middle one, and a blank
// line gives one empty field.
CSVLoader::Row SplitLine(std::string_view line, std::string_view name, size_t lineNumber) {
    CSVLoader::Row row;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        const std::string_view raw = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (raw == "\"")
            engine::Debug::LogWarning(std::string(name) + " line " + std::to_string(lineNumber) + ", field " +
                                      std::to_string(row.size() + 1) + ": a lone double quote reads as an empty field");
        row.push_back(Unquote(std::string(raw)));
        if (comma == std::string_view::npos) return row;
        start = comma + 1;
    }
}

} // namespace

std::vector<CSVLoader::Row> CSVLoader::Load(const std::string& path) {
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    // A missing resource raises, so an empty result means the text itself was empty.
    if (!text) throw CSVLoadError("CSV resource not found: \"" + path + "\"");
    return ReadLine(*text, path);
}

std::vector<CSVLoader::Row> CSVLoader::ReadLine(const TQUL::Manager::TextAsset& csvFile) {
    return ReadLine(csvFile.Text(), csvFile.Name());
}

std::vector<CSVLoader::Row> CSVLoader::ReadLine(std::string_view text, std::string_view name) {
    // Every field becomes its own string, so a huge text costs many times its size in memory.
    if (auto tooBig = engine::DataLimits::SizeProblem(text.size()))
        throw CSVLoadError(std::string(name) + " " + *tooBig);
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    // Left in place, the mark would become part of the first field.
    if (text.substr(0, BOM.size()) == BOM) text.remove_prefix(BOM.size());

    std::vector<Row> rows;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            // Each line adds one row, blank ones included, so the row count plus one is the line
            // number for warnings.
            rows.push_back(SplitLine(text.substr(start), name, rows.size() + 1));
            break;
        }
        rows.push_back(SplitLine(text.substr(start, end - start), name, rows.size() + 1));
        start = end + 1;
        // Counts "\r\n" as one break; otherwise each such line would be followed by a blank row. A
        // break at the very end adds no row.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return rows;
}

} // namespace TQUL::Loader
