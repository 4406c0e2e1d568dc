/*
 * Forwards the link to the sdk's opener and returns its answer.
 */
#include "framework/shell/ExternalLink.h"

#include "sdk/link/LinkOpener.h"

namespace TQUL::Utils {

bool ExternalLink::Open(const std::string& url) { return sdk::link::LinkOpener::Open(url); }

} // namespace TQUL::Utils
