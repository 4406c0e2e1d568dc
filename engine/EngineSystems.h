#pragma once

namespace engine {

// Installs every engine frame system that is not installed yet (UI events, tweens, animators,
// physics, audio, drawing) and hooks the UI canvases into the frame's drawing. Safe to call
// again, e.g. after World::Reset.
// Also installs the audio decoder of the resources.
void InstallEngineSystems();

// Stops the engine's own threads (the resource reader, HTTP transfers) and joins them: what they
// were doing is abandoned and never reports. Call it when the frame loop is over, before main
// returns, so no thread is still running while static objects are destroyed. Safe to call twice.
void StopEngineThreads();

} // namespace engine
