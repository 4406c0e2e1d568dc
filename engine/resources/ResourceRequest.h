#pragma once
#include <memory>
#include <string>
#include <vector>
#include "engine/core/AsyncOperation.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ResourceKind.h"

namespace engine {

// One asynchronous resource load. IsDone() turns true on the main thread in a later frame than the
// request; Asset() is null until then, and stays null when nothing loadable was found.
class ResourceRequest : public AsyncOperation {
    // Only Resources creates requests; the key keeps the constructor usable by make_shared.
    struct Key {
        explicit Key() = default;
    };
    friend struct ResourceLoader;

public:
    ResourceRequest(Key, std::string path, ResourceKind kind) : _path(std::move(path)), _kind(kind) {}
    ResourceRequest(const ResourceRequest&) = delete;
    ResourceRequest& operator=(const ResourceRequest&) = delete;

    const std::string& Path() const { return _path; }
    ResourceKind Kind() const { return _kind; }
    // The loaded asset, typed as described for ResourceKind.
    const std::shared_ptr<void>& Asset() const { return _asset; }

    // Typed views; null when the request is of another kind or found nothing.
    const std::string* GetText() const {
        return _kind == ResourceKind::Text ? static_cast<const std::string*>(_asset.get()) : nullptr;
    }
    const std::vector<uint8_t>* GetBytes() const {
        return _kind == ResourceKind::Bytes ? static_cast<const std::vector<uint8_t>*>(_asset.get()) : nullptr;
    }
    SpritePtr GetSprite() const {
        return _kind == ResourceKind::Sprite ? std::static_pointer_cast<Sprite>(_asset) : nullptr;
    }
    template <class T> std::shared_ptr<T> AssetAs() const {
        return _kind == ResourceKindOf<T>::value ? std::static_pointer_cast<T>(_asset) : nullptr;
    }

private:
    void Finish(std::shared_ptr<void> asset) {
        if (IsDone()) return;
        _asset = std::move(asset);
        Complete();
    }

    const std::string _path;
    const ResourceKind _kind;
    std::shared_ptr<void> _asset;
};

} // namespace engine
