#pragma once
#include <map>
#include <optional>
#include <string>

namespace Vantor::VTUL::Utils {

// Plain UTF-8 text files in the device's folders, plus a "key = value" reader.
//
// File names are plain names inside the chosen folder. A name that could point elsewhere — one
// holding '/', '\', ':' or NUL, or the name "." or ".." — is a caller's mistake and raises
// std::invalid_argument before anything is touched, so no call can read or write outside its
// folder. An empty name is ignored (save) or gives nullopt (load). Failures of the device file
// system raise std::filesystem::filesystem_error.
class SimpleFileAdapter {
public:
    // The device folders, as Application names them:
    //   DataPath            -> Application::AssetsPath()                     (the game's own data)
    //   TemporaryCachePath  -> Application::TemporaryCachePath()
    //   StreamingAssetsPath -> Application::AssetsPath() + "/StreamingAssets" (shipped, read-only)
    //   PersistentDataPath  -> Application::PersistentDataPath()             (any other value too)
    enum class ParentPathType : int { DataPath = 0, TemporaryCachePath = 1, StreamingAssetsPath = 2, PersistentDataPath = 3 };

    static std::string GetParentFolderPath(ParentPathType type);

    // Writes `data` to folder + "/" + fileName, replacing the file and creating the folder when
    // it is missing.
    static void SaveToDeviceAsFile(const std::string& fileName, const std::string& data,
                                   ParentPathType type = ParentPathType::PersistentDataPath);
    // The whole file as text without a leading byte-order mark; nullopt for an empty name or a
    // file that does not exist.
    static std::optional<std::string> LoadFromDeviceAsFile(const std::string& fileName,
                                                           ParentPathType type = ParentPathType::PersistentDataPath);

    // Lines (split at every "\n" and every "\r") of the form "key = value": both sides trimmed of
    // white space, anything after a second '=' dropped, lines without '=' skipped. A key seen
    // twice raises std::invalid_argument.
    static std::map<std::string, std::string> ConvertKeyValueFromText(const std::string& text);

    // Throws std::invalid_argument unless fileName is empty or a plain file name (see above).
    static void CheckFileName(const std::string& fileName);
};

} // namespace Vantor::VTUL::Utils
