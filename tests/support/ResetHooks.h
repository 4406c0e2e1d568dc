#pragma once
namespace cstest {
// Forgets every registered piece of process-wide state (engine::Statics).
void RunResetHooks();
}
