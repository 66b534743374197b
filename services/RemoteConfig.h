#pragma once

#include <string>

#include "platform/AdMediationService.h"
#include "platform/AdServicesConfig.h"
#include "platform/AdUnit.h"
#include "platform/Component.h"
#include "platform/InterfaceRef.h"
#include "platform/Ref.h"
#include "platform/RemoteConfigService.h"

namespace brickyard {

// Fetches the remote switch "config_aoa_bool" once per launch and shows the app-open
// advertisement only when the switch is on and the advertisement is ready within the
// first 10 s of the process. Starts the mediation service a second time for its own
// app-open handling (the service sets nothing up twice). Kept across scene loads, so a
// reload repeats none of it.
class RemoteConfig : public Component {
public:
    static constexpr const char* kSwitch = "config_aoa_bool";
    static constexpr float kAppOpenWindowSeconds = 10.0f;

    Ref<AdUnit> appOpenAd;
    bool remoteConfigAOA = false;
    float timeNow = 0.0f;
    std::string dependencyStatus = "not checked yet";

    // Set before the component starts.
    InterfaceRef<RemoteConfigService> remoteConfig;
    InterfaceRef<AdMediationService> mediation;
    AdServicesConfig config;

    void InitializeMediation();
    void InitializeRemoteConfig();
    void FetchDataAsync();
    void FetchComplete(const RemoteConfigService::FetchTask& fetchTask);
    void DisplayData();
    void InitializeAppOpenAds();
    void OnAppOpenAdLoadedEvent();

protected:
    void Awake() override;
    void Start() override;

private:
    void OnDependencies(const std::string& status);
    void OnMediationInitialized(bool success, const std::string& error);
    Routine ShowAOA();
};

}  // namespace brickyard
