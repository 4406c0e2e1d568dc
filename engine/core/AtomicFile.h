#pragma once
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// Files that are replaced whole or not at all. A plain truncate-and-write leaves an empty or half
// file behind when the disk fills up or the process dies mid-write; here the new text goes to
// "<path>.tmp" in the same folder, is fsynced, and only then renamed over the old file, and the
// folder is fsynced so the rename itself survives a power cut. A write that fails anywhere leaves
// the old file as it was and removes the temporary.
class AtomicFile {
public:
    // True when path now holds exactly data. On failure returns false and, when asked for, says
    // why (the step and the system's reason) and gives the error code.
    static bool Write(const std::string& path, std::string_view data, std::string* reason = nullptr,
                      std::error_code* code = nullptr);
    // Write, with a warning on the engine's log naming the path and the reason when it fails.
    static bool WriteOrWarn(const std::string& path, std::string_view data);

    // Makes a new or renamed entry in the folder holding file durable (best effort: some file
    // systems refuse to sync a folder, and by then the file itself is already in place).
    static void SyncFolderOf(const std::string& file);
};

} // namespace engine
