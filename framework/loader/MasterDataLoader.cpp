/*
 * Fetches the cached text of a record file and splits it into rows for the record templates.
 * LoadText has to finish before ReadRows is called, since ReadRows takes only what the resource
 * manager already holds and turns a missing manager, path or text into MasterDataLoadError.
 */
#include "framework/loader/MasterDataLoader.h"

#include <memory>
#include <stdexcept>

namespace TQUL::Loader {

using TQUL::Manager::ResourceManager;

std::vector<CSVLoader::Row> MasterDataLoader::ReadRows(const std::string& path) {
    ResourceManager* manager = ResourceManager::Inst;
    if (!manager) throw MasterDataLoadError("master data \"" + path + "\": there is no resource manager to read it from");
    std::shared_ptr<Manager::TextAsset> text;
    try {
        text = manager->GetTextAsset(path);
    } catch (const std::out_of_range&) {
        throw MasterDataLoadError("master data \"" + path + "\": resource not found (never loaded)");
    }
    if (!text) throw MasterDataLoadError("master data \"" + path + "\": the resource loaded there is not a text");
    // The shared pointer keeps the asset alive while its text is split. A CSVLoadError for
    // oversized text passes through unchanged.
    return CSVLoader::ReadLine(text->Text(), path);
}

// path is taken by value so that the coroutine owns it across both waits.
engine::Routine MasterDataLoader::LoadText(std::string path) {
    co_await ResourceManager::CheckInst();
    // Inst was checked in this same step, so it is still there.
    co_await ResourceManager::Inst->LoadTextAsync(path);
}

std::string MasterDataLoader::AlreadyReadMessage(const std::string& path) {
    return "master data \"" + path + "\": this record type has read its header already (a record file is read once "
           "per run); its header would be read as data";
}

std::string MasterDataLoader::RowErrorMessage(const std::string& path, size_t line, const char* what) {
    return "master data \"" + path + "\", line " + std::to_string(line) + ": " + what;
}

} // namespace TQUL::Loader
