/*
 * Runs two chains from Start that meet in the flag remoteConfigAOA. One checks the
 * remote-configuration service, fetches the values and stores the switch; the other initialises
 * mediation, loads the app-open advertisement and starts ShowAOA once it is loaded. That routine
 * polls the flag until it turns on or the window closes, so either chain may finish first.
 * Branches that give up call WillShowNone to release the launch cover, and one launch can reach it
 * from both chains.
 */
#include "services/RemoteConfig.h"

#include <sstream>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "services/AdIdentifiers.h"
#include "services/AdsManager.h"

namespace brickyard {
namespace {

void Note(const std::string& line) {
    Log::Info("RemoteConfig: " + line);
}

// Fixed notation makes the precision count decimals, not significant digits: 7.5 becomes "7.50 s".
std::string Seconds(double seconds) {
    std::ostringstream text;
    text.precision(2);
    text << std::fixed << seconds << " s";
    return text.str();
}

float Now() {
    return static_cast<float>(Time::realtimeSinceStartup());
}

// This component will show no app-open advertisement: the launch cover need not wait for
// one, unless the manager shows it on its own as it loads.
void WillShowNone() {
    AdsManager* manager = AdsManager::Instance();
    if (manager && !manager->showAppOpenOnLoad) manager->AppOpenSettled();
}

}  // namespace

void RemoteConfig::Awake() {
    DontDestroyOnLoad(gameObject());
}

void RemoteConfig::Start() {
    if (RemoteConfigService* service = remoteConfig.Get()) {
        service->CheckAndFixDependenciesAsync(
            *this, [this](const std::string& status) { OnDependencies(status); });
    } else {
        Log::Error("RemoteConfig: no remote-configuration service; the switch stays off");
        WillShowNone();
    }
    // Mediation starts even without the remote service. The switch then stays false, so a loaded
    // advertisement is polled for and dropped when the window ends.
    InitializeMediation();
}

// The status is kept in dependencyStatus on failure too; only kAvailable leads on to the fetch.
void RemoteConfig::OnDependencies(const std::string& status) {
    dependencyStatus = status;
    if (status == RemoteConfigService::kAvailable) return InitializeRemoteConfig();
    Log::Error("RemoteConfig: the remote-configuration service is not available: " + status);
    WillShowNone();
}

void RemoteConfig::InitializeMediation() {
    AdMediationService* service = mediation.Get();
    if (!service) {
        Note("no mediation service");
        return WillShowNone();
    }
    if (!AdIdentifiers::IsSdkKey(config.sdkKey)) {
        AdIdentifiers::LogMalformed("mediation.sdkKey", "no app-open advertisement is shown");
        return WillShowNone();
    }
    // Subscribed before Initialize, so a result reported during that call is still heard.
    service->SubscribeInitialized(
        [this](bool success, const std::string& error) { OnMediationInitialized(success, error); },
        *this);
    service->SetPrivacy({.childDirected = false, .consent = true, .doNotSell = false});
    service->Initialize(config.sdkKey);
}

void RemoteConfig::OnMediationInitialized(bool success, const std::string& error) {
    if (!success) {
        Note("mediation initialised: failed: " + error);  // the manager reports it
        return WillShowNone();
    }
    Note("mediation initialised");
    InitializeAppOpenAds();
}

void RemoteConfig::InitializeRemoteConfig() {
    RemoteConfigService& service = *remoteConfig.Get();
    // The fetch below does not wait for the defaults, whose callback only logs. Until DisplayData
    // runs, the switch is the false that remoteConfigAOA starts with.
    service.SetDefaultsAsync({{kSwitch, false}}, *this,
                             [] { Note("remote configuration defaults set; ready"); });
    FetchDataAsync();
}

void RemoteConfig::FetchDataAsync() {
    Note("fetching data...");
    remoteConfig.Get()->FetchAsync(
        0.0, *this, [this](const RemoteConfigService::FetchTask& task) { FetchComplete(task); });
}

// The task's flags choose only the first log line; what happens next depends on the service's own
// lastFetchStatus. Only Success reads the switch, so after Failure or Pending it keeps its earlier
// value.
void RemoteConfig::FetchComplete(const RemoteConfigService::FetchTask& fetchTask) {
    timeNow = Now();
    if (fetchTask.cancelled) {
        Note("fetch cancelled at " + Seconds(timeNow));
    } else if (fetchTask.faulted) {
        Note("fetch encountered an error at " + Seconds(timeNow));
    } else {
        Note("fetch completed successfully at " + Seconds(timeNow));
    }
    RemoteConfigService& service = *remoteConfig.Get();
    const RemoteConfigService::FetchInfo info = service.Info();
    using Status = RemoteConfigService::FetchStatus;
    switch (info.lastFetchStatus) {
        case Status::Success:
            // The callback may run after this method has returned, so it takes fetchTime by copy
            // instead of referring to the local info.
            service.ActivateAsync(*this, [fetchTime = info.fetchTime](bool) {
                Note("remote data loaded and ready (last fetch time " + Seconds(fetchTime) + ")");
            });
            DisplayData();  // the fetched values are active from the request on
            break;
        case Status::Failure:
            if (info.lastFetchFailureReason == RemoteConfigService::FailureReason::Throttled) {
                Log::Info("Fetch throttled until " + Seconds(info.throttledEndTime));
            } else {
                Log::Info("Fetch failed for unknown reason");
            }
            break;
        case Status::Pending:
            Log::Info("Latest Fetch call still pending.");
            break;
    }
    // The one fetch of the launch is over: the switch stays as it is now.
    if (!remoteConfigAOA) WillShowNone();
}

void RemoteConfig::DisplayData() {
    Log::Info("Current Data:");
    // More than logging: this is the assignment that ShowAOA waits for.
    remoteConfigAOA = remoteConfig.Get()->GetBoolean(kSwitch);
    Log::Info(std::string(kSwitch) + ": " + (remoteConfigAOA ? "True" : "False"));
}

void RemoteConfig::InitializeAppOpenAds() {
    AdMediationService* service = mediation.Get();
    // A second call stops here once the unit is held, so its events are not subscribed twice.
    if (!service || appOpenAd) return;
    const std::string& id = config.AdUnitId(AdFormat::AppOpen);
    if (!AdIdentifiers::IsAdUnitId(id)) {
        AdIdentifiers::LogMalformed("mediation.appOpenAdUnitId",
                                    "no app-open advertisement is shown");
        return WillShowNone();
    }
    AdUnit& ad = service->AppOpen(id);
    // Stored before Load, so ShowAOA finds the unit even if Loaded is raised during that call.
    appOpenAd = Ref<AdUnit>(&ad);
    ad.Loaded.Subscribe([this] { OnAppOpenAdLoadedEvent(); }, *this);
    // The ad manager reports the same failures at error level.
    ad.LoadFailed.Subscribe([](const std::string& e) { Note("app-open failed to load: " + e); },
                            *this);
    ad.Opened.Subscribe([] { Note("app-open opened"); }, *this);
    ad.OpenFailed.Subscribe([](const std::string& e) { Note("app-open failed to open: " + e); },
                            *this);
    ad.Closed.Subscribe([] { Note("app-open closed"); }, *this);
    ad.Load();  // the same load when the ad manager has asked already
}

void RemoteConfig::OnAppOpenAdLoadedEvent() {
    timeNow = Now();
    Note("app-open loaded at " + Seconds(timeNow));
    StartCoroutine(ShowAOA());
}

// The window is tested before the switch, so a switch that turns on too late shows nothing. An
// advertisement loaded at 8.4 s with the switch off is tried at about 8.4, 9.4 and 10.4 s, and the
// last try gives up because 10.4 is past 10.
Routine RemoteConfig::ShowAOA() {
    while (true) {
        const float t = Now();
        if (t > kAppOpenWindowSeconds) {
            Note("the app-open window has elapsed (" + Seconds(t) + ")");
            // Needed when the switch is on but the advertisement came late: FetchComplete releases
            // the cover only when the switch is off.
            WillShowNone();
            co_return;
        }
        if (remoteConfigAOA) {
            Note("showing the app-open advertisement at " + Seconds(t));
            if (AdUnit* ad = appOpenAd.Get()) ad->Show();
            co_return;
        }
        co_await WaitForSeconds{1.0f};  // the switch may still arrive
    }
}

}  // namespace brickyard
