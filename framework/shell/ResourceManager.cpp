/*
 * Turns resource paths into cached assets through coroutines, and lets other code read the results
 * back synchronously. LoadKinds admits one load per path through _loading, then has LoadOne try
 * each kind in turn until one is found and put in _assets. Templates take a side path through
 * TemplateCopy, which keeps its copies under an inactive root, while atlases are written to
 * _assets and _atlasAssets together. The manager can be destroyed while a routine is suspended, so
 * each wait is followed by a test of a Ref to it before any member is touched.
 */
#include "framework/shell/ResourceManager.h"

#include <exception>
#include <stdexcept>
#include "engine/core/Debug.h"
#include "engine/core/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Wait.h"

namespace TQUL::Manager {

namespace {

// "ui/icons/star" gives "star"; a path without a slash comes back whole.
std::string LastPart(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

engine::ResourceKind EngineKind(bool text, bool audio) {
    if (text) return engine::ResourceKind::Text;
    if (audio) return engine::ResourceKind::Audio;
    return engine::ResourceKind::Sprite;
}

} // namespace

// The order decides what wins when several kinds share a path: the first hit ends the search and
// the rest are not read.
engine::Routine ResourceManager::LoadAsync(std::string path) {
    return LoadKinds(std::move(path), {Kind::Template, Kind::Sprite, Kind::Text, Kind::Audio});
}

engine::Routine ResourceManager::LoadKinds(std::string path, std::vector<Kind> kinds) {
    engine::Ref<ResourceManager> self(this);
    if (_assets.count(path)) co_return;

    // Someone is loading this path already: wait for that load rather than reading the file twice
    // and then finding the path taken when adding it.
    if (auto it = _loading.find(path); it != _loading.end()) {
        // A shared copy, because the first load's guard erases the map entry in the same step that
        // sets done, and this loop still has to read the flag afterwards.
        std::shared_ptr<Pending> other = it->second;
        while (!other->done) {
            co_await engine::Wait::NextFrame();
            if (!self) co_return;
        }
        // The outcome is whatever the first load produced, even if it was asked for other kinds;
        // nothing is retried here.
        co_return;
    }

    // Marks the load finished however this routine ends (completed, stopped, or its host gone).
    struct PendingGuard {
        engine::Ref<ResourceManager> self;
        std::string path;
        std::shared_ptr<Pending> pending;
        ~PendingGuard() {
            pending->done = true;
            if (ResourceManager* m = self.Get()) {
                auto it = m->_loading.find(path);
                // Erases only this load's own entry, never one that another load has put under the
                // same path.
                if (it != m->_loading.end() && it->second == pending) m->_loading.erase(it);
            }
        }
    };
    auto pending = std::make_shared<Pending>();
    _loading[path] = pending;
    // Built with no wait after the registration above, so a stopped routine cannot leave an entry
    // behind that would keep later loads of the path waiting.
    PendingGuard guard{self, path, pending};

    for (Kind kind : kinds) {
        bool found = false;
        co_await LoadOne(path, kind, found);
        // LoadOne also returns with found false when the manager has gone, so without the first
        // test the loop would call it again on a destroyed object.
        if (!self || found) co_return;
    }
}

// found refers to a local in LoadKinds' frame, which stays alive because that routine is suspended
// on this one. It stays false on every early exit, which sends LoadKinds on to the next kind.
engine::Routine ResourceManager::LoadOne(std::string path, Kind kind, bool& found) {
    engine::Ref<ResourceManager> self(this);
    Entry entry;
    if (kind == Kind::Template) {
        // Tested before the wait, so a path with no template costs no frame.
        if (!engine::Prefab::Has(path)) co_return;
        // Like every other load, a template arrives in a later frame than the request.
        co_await engine::Wait::NextFrame();
        if (!self) co_return;
        engine::GameObject* copy = TemplateCopy(path);
        if (!copy) co_return;
        entry.type = std::type_index(typeid(engine::GameObject));
        entry.templ = copy;
    } else {
        auto request = engine::Resources::LoadAsync(path, EngineKind(kind == Kind::Text, kind == Kind::Audio));
        while (!request->IsDone()) {
            co_await engine::Wait::NextFrame();
            if (!self) co_return;
        }
        if (!request->Asset()) co_return;
        switch (kind) {
            case Kind::Sprite:
                entry.type = std::type_index(typeid(engine::Sprite));
                entry.asset = request->Asset();
                break;
            case Kind::Text:
                entry.type = std::type_index(typeid(TextAsset));
                entry.asset = std::make_shared<TextAsset>(LastPart(path), *request->GetText());
                break;
            case Kind::Audio:
                // The audio module's decoder makes AudioClips.
                entry.type = std::type_index(typeid(engine::AudioClip));
                entry.asset = request->Asset();
                break;
            case Kind::Template:
                break;
        }
    }
    // Set even when the emplace below keeps an existing entry, since the path is then cached and
    // no other kind should be tried.
    found = true;
    // An entry that arrived meanwhile (an atlas loaded under the same path) stays.
    _assets.emplace(path, std::move(entry));
}

engine::GameObject* ResourceManager::TemplateCopy(const std::string& path) {
    if (auto it = _templateCopies.find(path); it != _templateCopies.end())
        if (engine::GameObject* kept = it->second.Get()) return kept;
    // The root is held by a Ref, so it is made again if it has been destroyed.
    if (!_templateRoot) {
        // Inactive, so the copies below it are never awoken, never updated and never found.
        engine::GameObject* root = engine::GameObject::Create("Templates", GetTransform());
        root->SetActive(false);
        _templateRoot = root;
    }
    engine::GameObject* copy = nullptr;
    try {
        // The copy is created directly under the inactive root; creating it elsewhere and moving
        // it later would let it be active for a moment.
        copy = engine::Prefab::Instantiate(path, _templateRoot->GetTransform());
    } catch (const std::exception& e) {
        // A template that throws while building counts as not found, so the load goes on to any
        // remaining kinds.
        engine::Debug::LogWarning("ResourceManager: template \"" + path + "\" failed to build: " + e.what());
        return nullptr;
    }
    if (copy) _templateCopies[path] = copy;
    return copy;
}

engine::Routine ResourceManager::LoadSpriteAtlasAsync(std::string path) {
    if (_atlasAssets.count(path)) co_return;
    _assets.erase(path);
    auto atlas = std::make_shared<TQUL::Utils::SpriteAtlas>(path);
    Entry entry;
    entry.type = std::type_index(typeid(TQUL::Utils::SpriteAtlas));
    entry.asset = atlas;
    // Both maps are filled without a wait in between, so no other routine finds the atlas in just
    // one of them.
    _assets[path] = std::move(entry);
    _atlasAssets[path] = std::move(atlas);
    co_return;
}

engine::Routine ResourceManager::ExistAsync(std::string path) {
    engine::Ref<ResourceManager> self(this);
    while (self && !self->_assets.count(path)) co_await engine::Wait::NextFrame();
}

// The reference points into the map and is valid only until that entry is erased.
const ResourceManager::Entry& ResourceManager::Find(const std::string& path) const {
    auto it = _assets.find(path);
    if (it == _assets.end()) throw std::out_of_range("ResourceManager: \"" + path + "\" has not been loaded");
    return it->second;
}

engine::GameObject* ResourceManager::GetTemplate(const std::string& path) const {
    const Entry& e = Find(path);
    if (e.type != std::type_index(typeid(engine::GameObject))) return nullptr;
    return e.templ.Get();
}

std::unique_ptr<std::istringstream> ResourceManager::GetStringReader(const std::string& path) const {
    std::shared_ptr<TextAsset> text = GetTextAsset(path);
    if (!text) return nullptr;
    // The stream holds its own copy of the text and stays usable after the path is removed.
    return std::make_unique<std::istringstream>(text->Text());
}

std::shared_ptr<TQUL::Utils::SpriteAtlas> ResourceManager::GetSpriteAtlas(const std::string& path) const {
    auto it = _atlasAssets.find(path);
    if (it == _atlasAssets.end())
        throw std::out_of_range("ResourceManager: \"" + path + "\" has not been loaded as a sprite atlas");
    return it->second;
}

// Assets already handed out live on through their shared pointers. A load in progress is not
// stopped and will still add its entry when it finishes.
void ResourceManager::Remove(const std::string& path) {
    _assets.erase(path);
    _atlasAssets.erase(path);
}

void ResourceManager::RemoveAll() {
    _assets.clear();
    _atlasAssets.clear();
}

} // namespace TQUL::Manager
