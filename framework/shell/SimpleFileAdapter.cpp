/*
 * Saves and loads whole text files in one of four device folders, and parses "key = value" text.
 * Save and load both check the name first, then resolve the folder, and only then touch the disk,
 * so a bad name or unset folder fails with nothing changed. A missing file is an ordinary result
 * on load, while other file-system failures become exceptions carrying the path and an error code.
 * The parser works on text alone and keeps no link to the file it came from.
 */
#include "framework/shell/SimpleFileAdapter.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"

namespace fs = std::filesystem;

namespace Vantor::VTUL::Utils {

namespace {

// Makes NUL visible as the two characters \0, since an exception's what() text would otherwise end
// at it.
std::string Printable(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\0') out += "\\0";
        else out += c;
    }
    return out;
}

// Has the same default as GetParentFolderPath, so an error about an unlisted value names the
// folder that would really be used.
const char* FolderName(SimpleFileAdapter::ParentPathType type) {
    switch (type) {
        case SimpleFileAdapter::ParentPathType::DataPath: return "data";
        case SimpleFileAdapter::ParentPathType::TemporaryCachePath: return "cache";
        case SimpleFileAdapter::ParentPathType::StreamingAssetsPath: return "streaming assets";
        default: return "persistent data";
    }
}

// The folder for `type`; an unset one would turn "folder/name" into "/name" at the file-system root.
std::string Folder(SimpleFileAdapter::ParentPathType type) {
    std::string folder = SimpleFileAdapter::GetParentFolderPath(type);
    if (folder.empty())
        throw std::filesystem::filesystem_error(std::string("SimpleFileAdapter: the ") + FolderName(type) +
                                                    " folder is not set",
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    return folder;
}

// Streams need not set errno, so a zero is replaced by EIO; otherwise the exception could carry
// the code that means success.
std::error_code LastError() { return std::error_code(errno ? errno : EIO, std::generic_category()); }

std::string Trim(const std::string& s) {
    const char* ws = " \t\n\v\f\r";
    size_t begin = s.find_first_not_of(ws);
    // Text of nothing but white space has no first character to keep and gives an empty string.
    if (begin == std::string::npos) return {};
    size_t end = s.find_last_not_of(ws);
    return s.substr(begin, end - begin + 1);
}

// Each separator character cuts on its own and empty pieces are kept: "a\r\nb" split at "\r\n"
// gives "a", "" and "b". Text without a separator comes back as one piece, so the result is never
// empty.
std::vector<std::string> SplitAny(const std::string& s, const std::string& separators) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = s.find_first_of(separators, start);
        if (at == std::string::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace

std::string SimpleFileAdapter::GetParentFolderPath(ParentPathType type) {
    switch (type) {
        case ParentPathType::DataPath: return engine::Application::AssetsPath();
        case ParentPathType::TemporaryCachePath: return engine::Application::TemporaryCachePath();
        case ParentPathType::StreamingAssetsPath: return engine::Application::AssetsPath() + "/StreamingAssets";
        default: return engine::Application::PersistentDataPath();
    }
}

void SimpleFileAdapter::CheckFileName(const std::string& fileName) {
    // Empty passes here because save and load each give it their own quiet result.
    if (fileName.empty()) return;
    // Any separator (either kind, so a name written on one OS is judged the same on another), a
    // drive prefix, NUL (which would cut the name short) or a dot-only name could leave the folder.
    const bool hostile = fileName.find_first_of(std::string("/\\:\0", 4)) != std::string::npos || fileName == "." ||
                         fileName == "..";
    if (hostile)
        throw std::invalid_argument("SimpleFileAdapter: \"" + Printable(fileName) +
                                    "\" is not a plain file name (no '/', '\\', ':', NUL, \".\" or \"..\" allowed)");
}

void SimpleFileAdapter::SaveToDeviceAsFile(const std::string& fileName, const std::string& data, ParentPathType type) {
    CheckFileName(fileName);
    // Without this return, folder / "" would name the folder itself as the file to write.
    if (fileName.empty()) return;
    const fs::path folder = Folder(type);
    // Creates missing parents too, and does nothing when the folder already exists.
    fs::create_directories(folder); // throws filesystem_error itself
    const fs::path file = folder / fileName;
    std::string reason;
    std::error_code ec;
    // Write reports failure through its result; reason and ec are then passed on in the exception.
    if (!engine::AtomicFile::Write(file.string(), data, &reason, &ec))
        throw fs::filesystem_error("SimpleFileAdapter: " + reason, file, ec);
}

std::optional<std::string> SimpleFileAdapter::LoadFromDeviceAsFile(const std::string& fileName, ParentPathType type) {
    CheckFileName(fileName);
    if (fileName.empty()) return std::nullopt;
    const fs::path file = fs::path(Folder(type)) / fileName;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Must come before the ec test: a missing file may set ec as well, and would then throw
    // instead of giving nullopt.
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (ec) throw fs::filesystem_error("SimpleFileAdapter: cannot inspect", file, ec);
    // Tested here because on some platforms a directory can be opened as a stream and fails only
    // when read.
    if (status.type() == fs::file_type::directory)
        throw fs::filesystem_error("SimpleFileAdapter: not a file", file, std::make_error_code(std::errc::is_a_directory));
    // Clears any code left by an earlier call, so LastError does not report an unrelated failure.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw fs::filesystem_error("SimpleFileAdapter: cannot open for reading", file, LastError());
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw fs::filesystem_error("SimpleFileAdapter: read failed", file, LastError());
    static const std::string bom = "\xEF\xBB\xBF";
    // Text shorter than three bytes simply compares unequal, so an empty file is returned as an
    // empty string, distinct from nullopt.
    if (text.compare(0, bom.size(), bom) == 0) text.erase(0, bom.size());
    return text;
}

std::map<std::string, std::string> SimpleFileAdapter::ConvertKeyValueFromText(const std::string& text) {
    std::map<std::string, std::string> out;
    if (text.empty()) return out;
    for (const std::string& line : SplitAny(text, "\r\n")) {
        // Also drops the empty pieces that "\r\n" line ends produce.
        if (line.find('=') == std::string::npos) continue;
        auto parts = SplitAny(line, "=");
        if (parts.size() < 2) continue;
        std::string key = Trim(parts[0]);
        // Keys are compared after trimming, so "a=1" and " a = 2" clash. "vol = 70 = x" stores
        // "70" under "vol", and "=5" stores "5" under an empty key.
        if (!out.emplace(key, Trim(parts[1])).second)
            throw std::invalid_argument("SimpleFileAdapter: the key \"" + key + "\" occurs more than once");
    }
    return out;
}

} // namespace Vantor::VTUL::Utils
