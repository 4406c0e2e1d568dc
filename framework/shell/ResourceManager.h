#pragma once
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "framework/shell/SingletonBehaviour.h"
#include "framework/shell/SpriteAtlas.h"
#include "framework/shell/TextAsset.h"

namespace TQUL::Manager {

// Loads content by resource path (no extension, relative to the packaged resources root) and
// keeps every loaded asset in a path-keyed cache, so later code can fetch it synchronously.
//
// Asset types: engine::Sprite, TextAsset, engine::AudioClip, and object templates
// (engine::GameObject): a path names a template when an engine::Prefab of that name is
// registered. The manager keeps one inert copy of each template it loads (inactive, under its own
// object, never awoken); GetTemplate returns that copy, and BehaviourBase::Instantiate clones it.
//
// A missing resource is not an error when loading: nothing is cached, so reading the path later
// is a key-not-found error (std::out_of_range) and ExistAsync keeps waiting. Nothing is evicted
// except by Remove or RemoveAll.
//
// Load routines are started by the caller (StartCoroutine or co_await); each checks its load once
// per frame and ends quietly if the manager is destroyed meanwhile. A second load of a path that
// is still loading waits for the first instead of loading again.
class ResourceManager : public TQUL::Behaviour::SingletonBehaviour<ResourceManager> {
public:
    // Loads a T at path unless the path is cached (then it finishes at once).
    template <class T> engine::Routine LoadAsync(std::string path) {
        return LoadKinds(std::move(path), {KindOf<T>()});
    }
    engine::Routine LoadSpriteAsync(std::string path) { return LoadAsync<engine::Sprite>(std::move(path)); }
    engine::Routine LoadTextAsync(std::string path) { return LoadAsync<TextAsset>(std::move(path)); }
    // Whatever is at path, tried in the order template, sprite, text, audio.
    engine::Routine LoadAsync(std::string path);
    // Finishes in its first step: all sprites at path (see SpriteAtlas) as one atlas, cached under
    // path in both maps, replacing a plain asset cached there. An atlas already cached stays.
    engine::Routine LoadSpriteAtlasAsync(std::string path);
    // Waits, checking once per frame, until path is cached; loads nothing itself.
    engine::Routine ExistAsync(std::string path);

    bool Contains(const std::string& path) const { return _assets.count(path) != 0; }

    // The cached asset as a T; nullptr when it is of another type. Throws std::out_of_range for a
    // path never loaded. For templates use GetTemplate.
    template <class T> std::shared_ptr<T> GetAsset(const std::string& path) const {
        static_assert(!std::is_base_of_v<engine::Object, T>, "scene objects are templates: use GetTemplate");
        const Entry& e = Find(path);
        if (e.type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(e.asset);
    }
    engine::SpritePtr GetSprite(const std::string& path) const { return GetAsset<engine::Sprite>(path); }
    // The template's inert copy; nullptr when the path holds another type (or the copy is gone).
    // Throws std::out_of_range for a path never loaded.
    engine::GameObject* GetTemplate(const std::string& path) const;
    // The template's T component; nullptr when the template is missing or has none.
    template <class T> T* GetTemplate(const std::string& path) const {
        engine::GameObject* go = GetTemplate(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Throws std::out_of_range for a path never loaded.
    std::shared_ptr<TextAsset> GetTextAsset(const std::string& path) const { return GetAsset<TextAsset>(path); }
    // A reader over the text asset's text; nullptr when path holds no text asset. Throws
    // std::out_of_range for a path never loaded.
    std::unique_ptr<std::istringstream> GetStringReader(const std::string& path) const;
    // Throws std::out_of_range for a path never loaded as an atlas.
    std::shared_ptr<TQUL::Utils::SpriteAtlas> GetSpriteAtlas(const std::string& path) const;

    // Forgets path in both maps. The engine's own copy of the asset is not unloaded, and a
    // template's inert copy stays for a later load of the same path.
    void Remove(const std::string& path);
    void RemoveAll();

    size_t Count() const { return _assets.size(); }
    size_t AtlasCount() const { return _atlasAssets.size(); }

private:
    enum class Kind { Sprite, Text, Audio, Template };
    template <class T> static constexpr Kind KindOf() {
        if constexpr (std::is_same_v<T, engine::Sprite>) return Kind::Sprite;
        else if constexpr (std::is_same_v<T, TextAsset>) return Kind::Text;
        else if constexpr (std::is_same_v<T, engine::AudioClip>) return Kind::Audio;
        else if constexpr (std::is_same_v<T, engine::GameObject>) return Kind::Template;
        else static_assert(sizeof(T) == 0, "ResourceManager loads Sprite, TextAsset, AudioClip or GameObject templates");
    }

    struct Entry {
        std::type_index type = std::type_index(typeid(void));
        std::shared_ptr<void> asset;              // sprites, texts, clips, atlases
        engine::Ref<engine::GameObject> templ;    // templates
    };
    // A load in progress; later loads of the same path wait for it.
    struct Pending {
        bool done = false;
    };

    engine::Routine LoadKinds(std::string path, std::vector<Kind> kinds);
    // One attempt of one kind; adds to the cache when something was found.
    engine::Routine LoadOne(std::string path, Kind kind, bool& found);
    engine::GameObject* TemplateCopy(const std::string& path);
    const Entry& Find(const std::string& path) const;

    std::map<std::string, Entry> _assets;
    std::map<std::string, std::shared_ptr<TQUL::Utils::SpriteAtlas>> _atlasAssets;
    std::map<std::string, std::shared_ptr<Pending>> _loading;
    // Inert template copies by path, and the inactive object holding them.
    std::map<std::string, engine::Ref<engine::GameObject>> _templateCopies;
    engine::Ref<engine::GameObject> _templateRoot;
};

// The framework's name for the same manager; adds nothing.
class TQResourceManager : public ResourceManager {};

} // namespace TQUL::Manager
