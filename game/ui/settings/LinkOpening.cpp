/*
 * Checks links and hands the valid ones to a replaceable opener, or to the platform's when none is
 * set.
 */
#include "game/ui/settings/LinkOpening.h"

#include "engine/core/Debug.h"
#include "engine/net/WebLink.h"
#include "framework/shell/ExternalLink.h"
#include "engine/core/Statics.h"

namespace UITemplate::Scripts::Setting {

namespace {

// A function-local static is built on first use, so it is ready however early it is called.
LinkOpenerFn& Opener() {
    static LinkOpenerFn opener;
    return opener;
}

void ResetOpener() { Opener() = nullptr; }

} // namespace

bool IsOpenableLink(const std::string& url) { return engine::WebLink::IsValid(url); }

void SetLinkOpener(LinkOpenerFn opener) {
    // The static initialiser runs once, so repeated calls register the reset a single time.
    static const bool registered = (engine::Statics::Register(&ResetOpener), true);
    (void)registered;
    Opener() = std::move(opener);
}

bool OpenLink(const std::string& url) {
    if (!IsOpenableLink(url)) {
        engine::Debug::LogWarning("link refused (" + engine::WebLink::Problem(url) + "): " + url);
        return false;
    }
    if (Opener()) {
        Opener()(url);
        // The opener returns nothing, so true here means handed on.
        return true;
    }
    return TQUL::Utils::ExternalLink::Open(url);
}

} // namespace UITemplate::Scripts::Setting
