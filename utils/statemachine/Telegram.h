#pragma once
#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace Vantor::VTUL::Utils {

// A message between game entities: who sent it, who should get it, an integer-coded message and
// any extra payload. Subscribers of the command event run when the telegram is acted on.
class Telegram {
public:
    using OnCommand = std::function<void()>;
    // Identifies one subscription, for unsubscribing.
    using CommandHandle = int;

    int Sender() const { return _sender; }
    void SetSender(int sender) { _sender = sender; }
    int Receiver() const { return _receiver; }
    void SetReceiver(int receiver) { _receiver = receiver; }
    int Message() const { return _message; }
    void SetMessage(int message) { _message = message; }
    const std::any& ExtraInfo() const { return _extraInfo; }
    void SetExtraInfo(std::any extraInfo) { _extraInfo = std::move(extraInfo); }

    // Adds a subscriber to the command event; an empty callback is not added (handle -1).
    CommandHandle SubscribeCommand(OnCommand onCommand);
    // False when the handle is not (or no longer) subscribed.
    bool UnsubscribeCommand(CommandHandle handle);
    int CommandSubscriberCount() const { return static_cast<int>(_onCommand.size()); }

    // Calls every subscriber in subscription order. A subscriber may (un)subscribe during the
    // call; that takes effect from the next DoCommand.
    void DoCommand() const;

private:
    int _sender = -1;
    int _receiver = -1;
    int _message = -1;
    std::any _extraInfo;
    struct Subscriber {
        CommandHandle handle;
        std::shared_ptr<OnCommand> callback;
    };
    std::vector<Subscriber> _onCommand;
    CommandHandle _nextHandle = 0;
};

} // namespace Vantor::VTUL::Utils
