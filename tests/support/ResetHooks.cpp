#include "support/ResetHooks.h"

namespace cstest {
void RunResetHooks() {}
} // namespace cstest
