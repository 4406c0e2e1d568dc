#pragma once
namespace cstest {
// Resets the statics of layers above the engine (framework, game). Grows with those layers.
void RunResetHooks();
}
