#pragma once
#include <string>

namespace content {

// Registers every scene builder and prefab of the game with the engine.
void RegisterAll();
// The scene a normal run starts in.
const char* StartScene();

} // namespace content
