#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Sprite;

// What a resource path is loaded as. The kind picks the file extensions tried and the decoder.
//   Text   -> std::string            (.txt .csv .json .xml .bytes)
//   Bytes  -> std::vector<uint8_t>   (same files as Text)
//   Sprite -> engine::Sprite         (.png .jpg .bmp, decoded through ImageCodec)
//   Audio  -> whatever the installed audio decoder returns (.wav .ogg .mp3)
enum class ResourceKind { Text, Bytes, Sprite, Audio };

// Maps an asset type to its kind, for the typed helpers (Resources::Load<T>, LoadAll<T>).
// The audio layer binds its clip type the same way: ResourceKindOf<AudioClip> with ResourceKind::Audio.
template <class T> struct ResourceKindOf;
template <> struct ResourceKindOf<std::string> {
    static constexpr ResourceKind value = ResourceKind::Text;
};
template <> struct ResourceKindOf<std::vector<uint8_t>> {
    static constexpr ResourceKind value = ResourceKind::Bytes;
};
template <> struct ResourceKindOf<Sprite> {
    static constexpr ResourceKind value = ResourceKind::Sprite;
};

} // namespace engine
