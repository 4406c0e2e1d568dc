#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include "framework/shell/SingletonBehaviour.h"
#include "sdk/analytics/DependencyStatus.h"
#include "sdk/analytics/Parameter.h"

namespace TQUL::Manager {

// The one place where events reach the analytics service. Before its first frame it asks the
// service to check its dependencies; once they are available it switches data collection on,
// sets the user identity (a fresh random id every launch) and the session time-out, and
// reports Initialized.
//
// The two send operations are static and do not wait for Initialized: events sent earlier still
// reach the service. They refuse empty names and names longer than 40 characters.
class AnalyticsManager : public TQUL::Behaviour::SingletonBehaviour<AnalyticsManager> {
public:
    static constexpr std::size_t MaxEventNameLength = 40;
    static constexpr int SessionTimeoutMinutes = 30;

    bool Initialized() const { return _initialized; }
    sdk::analytics::DependencyStatus GetDependencyStatus() const { return _dependencyStatus; }

    // The event with its one parameter, or with none.
    static void SendLogEvent(const std::string& eventName,
                             const std::optional<sdk::analytics::Parameter>& parameter = std::nullopt);
    static void SendLogEvents(const std::string& eventName, std::span<const sdk::analytics::Parameter> parameters);

    // A version-4 UUID in its 36-character lower-case form.
    static std::string NewGuid();

    void Awake() override;
    void Start() override;

private:
    // False (after logging the refusal) for a name the service must not get.
    static bool CheckEventName(const std::string& eventName);
    void OnDependenciesChecked(sdk::analytics::DependencyStatus status);

    bool _initialized = false;
    sdk::analytics::DependencyStatus _dependencyStatus = sdk::analytics::DependencyStatus::UnavailableOther;
};

} // namespace TQUL::Manager
