#pragma once

#include <memory>
#include <string>

#include "platform/AnalyticsService.h"
#include "platform/Component.h"
#include "platform/InterfaceRef.h"
#include "platform/RemoteConfigService.h"

namespace brickyard {

// Records one analytics event per launch saying whether the online services can be
// used. Kept across scene loads, so a reload records nothing more.
class AnalyticsStartup : public Component {
public:
    // The event's fixed name and its one parameter.
    static constexpr const char* kEvent = "app_startup";
    static constexpr const char* kParameter = "Message";

    // Set before the component starts.
    InterfaceRef<RemoteConfigService> services;
    std::shared_ptr<AnalyticsService> analytics;

protected:
    void Awake() override;
    void Start() override;

private:
    void OnDependencies(const std::string& status);
    void Record(const char* message);
};

}  // namespace brickyard
