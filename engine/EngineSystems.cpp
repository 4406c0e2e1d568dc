#include "engine/EngineSystems.h"

#include <memory>
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
template <class T> void Ensure() {
    if (!World::System<T>()) World::AddSystem(std::make_unique<T>());
}
int g_canvasOverlay = 0;
} // namespace

void InstallEngineSystems() {
    // UI events first: they fire before behaviours' Update.
    EventSystem::Install();
    Ensure<TweenSystem>();
    Ensure<AnimatorSystem>();
    Ensure<PhysicsSystem>();
    Ensure<AudioSystem>();
    RenderSystem::Install();
    // Sounds load through the resources like any other asset, decoded by the audio backend.
    Resources::SetAudioDecoder([](const std::vector<uint8_t>& bytes, const std::string& name,
                                  std::string& error) -> std::shared_ptr<void> {
        return Audio::LoadClip(name, std::span<const uint8_t>(bytes.data(), bytes.size()), &error);
    });
    // A reset drops overlays; hook the canvases again (never twice).
    if (g_canvasOverlay) RenderSystem::RemoveOverlay(g_canvasOverlay);
    g_canvasOverlay = RenderSystem::AddOverlay([](DrawList& list) { Canvas::DrawAll(list); }, 100);
}

void StopEngineThreads() {
    Resources::Shutdown();
    Http::Shutdown();
}

} // namespace engine
