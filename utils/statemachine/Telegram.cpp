/*
 * Keeps the command subscribers as a list of handles with shared callbacks, searched by handle to
 * remove one and copied before the callbacks are called.
 */
#include "utils/statemachine/Telegram.h"

#include <algorithm>

namespace Vantor::VTUL::Utils {

Telegram::CommandHandle Telegram::SubscribeCommand(OnCommand onCommand) {
    if (!onCommand) return -1;
    // Handles count up and are not reused, so a stale one cannot remove a later subscription.
    const CommandHandle handle = _nextHandle++;
    _onCommand.push_back({handle, std::make_shared<OnCommand>(std::move(onCommand))});
    return handle;
}

bool Telegram::UnsubscribeCommand(CommandHandle handle) {
    auto it = std::find_if(_onCommand.begin(), _onCommand.end(), [&](const Subscriber& s) { return s.handle == handle; });
    if (it == _onCommand.end()) return false;
    _onCommand.erase(it);
    return true;
}

void Telegram::DoCommand() const {
    // Snapshot: the shared callbacks stay alive even if a subscriber unsubscribes itself.
    const auto subscribers = _onCommand;
    for (const auto& s : subscribers) (*s.callback)();
}

} // namespace Vantor::VTUL::Utils
