#pragma once
#include <functional>
#include <string>
#include "engine/ui/Button.h"
#include "utils/bases/UIComponentManager.h"

namespace Vantor::VTUL::Utils {

// The buttons of a screen by name, with their click actions.
//
//   ButtonManager buttons;
//   buttons.AddButtonAndAction(panel, "Close", [this] { Close(); });
//   buttons.SetInteractable("Close", false);
//   buttons.Release(); // when the screen goes away
class ButtonManager : public UIComponentManager<engine::Button> {
public:
    using Action = std::function<void()>;

    // Adds action to the clicks of the button registered as name. An unregistered name, or a
    // button that is gone, is the caller's mistake (std::out_of_range).
    void AddActionToButton(const std::string& name, const Action& action);
    // Registers the button on trf's direct child called name (a missing child raises the
    // registry's AssertionException), then adds action to its clicks.
    void AddButtonAndAction(engine::Transform* trf, const std::string& name, const Action& action);
    // Same errors as AddActionToButton.
    void SetInteractable(const std::string& name, bool isInteractable);
    // Clears the click listeners of every registered button that still exists.
    void RemoveActions();
    // RemoveActions, then drops the table; the manager must not be used afterwards.
    void Release();

private:
    engine::Button* Require(const std::string& name, const char* operation) const;
};

} // namespace Vantor::VTUL::Utils
