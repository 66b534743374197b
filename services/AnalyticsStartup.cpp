/*
 * Asks the service to check its dependencies and records the outcome as "Success" or "Failure".
 * With no service, Start records the failure at once; otherwise the answer arrives through
 * OnDependencies.
 */
#include "services/AnalyticsStartup.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace brickyard {

void AnalyticsStartup::Awake() {
    DontDestroyOnLoad(gameObject());
}

void AnalyticsStartup::Start() {
    RemoteConfigService* service = services.Get();
    if (!service) {
        Log::Error("AnalyticsStartup: no service to check; the services are not ready");
        return Record("Failure");
    }
    service->CheckAndFixDependenciesAsync(
        *this, [this](const std::string& status) { OnDependencies(status); });
}

void AnalyticsStartup::OnDependencies(const std::string& status) {
    // Any status other than kAvailable counts as a failure; the status itself goes to the log, not
    // into the event.
    if (status == RemoteConfigService::kAvailable) {
        Log::Info("AnalyticsStartup: the online services are ready");
        return Record("Success");
    }
    Log::Error("AnalyticsStartup: could not resolve all the services' dependencies: " + status);
    Log::Info("AnalyticsStartup: the online services are not ready");
    Record("Failure");
}

void AnalyticsStartup::Record(const char* message) {
    // Without analytics the event is skipped, and the log lines are the only trace.
    if (analytics) analytics->LogEvent(kEvent, kParameter, message);
}

}  // namespace brickyard
