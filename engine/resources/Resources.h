#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "engine/core/AsyncOperation.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ResourceKind.h"
#include "engine/resources/ResourceRequest.h"

namespace engine {

// Content packaged with the game, loaded by path. Paths have no extension, use '/' and are relative
// to the resources root ("MasterData/mst_paper_test", "Sound/SE/se_tap"); the kind decides which
// extensions are tried, first match wins (see ResourceKind). Absolute paths and paths with "..",
// '\' or NUL are refused with a warning, so nothing outside the root can be read.
//
// A missing resource is simply absent (nullopt / nullptr), never an error. Sprites and audio are
// cached by path until UnloadUnusedAssets finds nobody else holding them; text is read afresh.
// Main-thread API; files of async loads are read on one worker thread.
class Resources {
public:
    using AudioDecoder = std::function<std::shared_ptr<void>(const std::vector<uint8_t>& fileBytes,
                                                             const std::string& name, std::string& error)>;
    using Named = std::vector<std::pair<std::string, std::shared_ptr<void>>>;

    // Root folder; Application::AssetsPath() unless overridden.
    static void SetRoot(const std::string& path);
    static std::string Root();
    // Turns audio file bytes into the audio layer's clip; `name` is the file name without extension.
    // Called on the main thread. Without one, audio loads are absent with a warning.
    static void SetAudioDecoder(AudioDecoder decoder);

    static std::optional<std::string> LoadText(const std::string& path);
    // The file a load of `path` reads, relative to the root and with its extension
    // ("Data/StageDatabase.json"), for messages about its contents; the path as given when no file
    // is there.
    static std::string FileName(const std::string& path, ResourceKind kind = ResourceKind::Text);
    static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path);
    static SpritePtr LoadSprite(const std::string& path);
    template <class Clip> static std::shared_ptr<Clip> LoadAudio(const std::string& path) {
        return std::static_pointer_cast<Clip>(LoadAsset(path, ResourceKind::Audio));
    }
    static std::shared_ptr<void> LoadAsset(const std::string& path, ResourceKind kind);
    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadAsset(path, ResourceKindOf<T>::value));
    }

    // Every resource of the kind directly inside `folder` ("" is the root), sorted by file name in
    // byte order, as (name without extension, asset). A stem with several files counts once.
    static Named LoadAll(const std::string& folder, ResourceKind kind);
    template <class T> static std::vector<std::pair<std::string, std::shared_ptr<T>>> LoadAll(const std::string& folder) {
        std::vector<std::pair<std::string, std::shared_ptr<T>>> out;
        for (auto& [name, asset] : LoadAll(folder, ResourceKindOf<T>::value))
            out.emplace_back(std::move(name), std::static_pointer_cast<T>(std::move(asset)));
        return out;
    }

    // Completion (IsDone, callbacks) always runs from MainThread::Drain in a later frame, never
    // inside the call, even for cached or refused paths. Decoding happens in that completion.
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path, ResourceKind kind);
    static std::shared_ptr<ResourceRequest> LoadTextAsync(const std::string& path);
    static std::shared_ptr<ResourceRequest> LoadSpriteAsync(const std::string& path);

    // Drops cached sprites and audio nobody else holds, in a later frame; the operation completes then.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    static size_t CachedCount();

    // Stops the worker thread (waiting for the file it is reading) and abandons pending requests:
    // they never complete. Loads may be started again afterwards.
    static void Shutdown();
    // Shutdown, empty cache, default root. The audio decoder stays, like the platform's image codec.
    static void ResetStatics();
};

} // namespace engine
