#pragma once

namespace engine {

// Installs every engine frame system that is not installed yet (UI events, tweens, animators,
// physics, audio, drawing) and hooks the UI canvases into the frame's drawing. Safe to call
// again, e.g. after World::Reset.
// Also installs the audio decoder of the resources.
void InstallEngineSystems();

} // namespace engine
