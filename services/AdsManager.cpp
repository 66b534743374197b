/*
 * Starts two ad services and keeps their ad units ready to show. Start launches both; the
 * mediation service's success callback sets up the banner, interstitial, rewarded, app-open and
 * native formats, and the other service's callback creates the medium rectangle. Event handlers
 * then carry the flow on: a closed interstitial or rewarded advertisement loads its successor, and
 * the end of the app-open advertisement releases the launch cover. The loading panel is shared by
 * the launch routine and the interstitial routine through a hold count, so raising and lowering
 * must stay paired. The config and services have to be in place before the component wakes.
 */
#include "services/AdsManager.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "services/AdIdentifiers.h"
#include "services/AdsGameId.h"
#include "services/ShowAds.h"

namespace brickyard {
namespace {

Ref<AdsManager>& Live() {
    static Ref<AdsManager> instance;
    return instance;
}

void Note(const std::string& line) {
    Log::Info("AdsManager: " + line);
}
void Failure(const std::string& line, const std::string& error) {
    Log::Error("AdsManager: " + line + ": " + error);
}

// Used for both the native view and the medium rectangle, which are also both centred, so the two
// boxes that ShowTransitionAd alternates occupy the same area.
constexpr Vec2 kNativeSize{600, 500};

}  // namespace

AdsManager* AdsManager::Instance() {
    return Live().Get();
}

void AdsManager::Reset() {
    // Destroyed at once rather than with Destroy, so the old object does not linger into the
    // building of the next scene.
    if (AdsManager* manager = Live().Get()) DestroyImmediate(manager->gameObject());
    Live().Reset();
    ShowAds::lastAdsTime = 0.0f;
    AdsGameId::Reset();
}

void AdsManager::Awake() {
    // The first manager wins. A later one leaves before it touches the live reference or the game
    // identifiers, so its own config is not applied.
    if (AdsManager* other = Live().Get(); other && other != this) {
        Log::Error("AdsManager: a second manager was made; it is dropped");
        Destroy(gameObject());
        return;
    }
    Live() = Ref<AdsManager>(this);
    DontDestroyOnLoad(gameObject());
    // A plain copy; the form of the identifier is checked later, in InitializeMRecAds, before the
    // box is created.
    mrecAdUnitId = config.AdUnitId(AdFormat::MRec);
    AdsGameId::Configure(config);
}

void AdsManager::OnDestroy() {
    // A dropped duplicate is destroyed too, and without this comparison it would clear the
    // reference to the manager that stays.
    if (Live().Get() == this) Live().Reset();
}

void AdsManager::Start() {
    // Overwrites whatever the field held before, so the first interstitial can show on the fifth
    // request at the earliest.
    adFreq = 5;
    // Runs before the cover routine on purpose: if the service is absent or its key is malformed,
    // the app-open wait is already settled and the panel is not raised at all.
    InitializeSdk();
    StartCoroutine(ShowLoadingPanel(config.loadingPanelSeconds, loadingPanel));
    MRecService* service = mrecService.Get();
    if (!service) {
        Note("no medium-rectangle service");
        return;
    }
    if (!AdIdentifiers::IsMRecServiceKey(config.mrecServiceKey)) {
        AdIdentifiers::LogMalformed("mrec.serviceKey", "the medium rectangle stays unset");
        return;
    }
    // Subscribed before InitializeMRec, so an answer given during that call still reaches the
    // handler.
    service->SubscribeMRecInitialized(
        [this](bool success, const std::string& error) { InitializeMRecAds(success, error); },
        *this);
    service->SetServiceKey(config.mrecServiceKey);
    service->InitializeMRec();
}

// Null until OnSdkInitialized has succeeded, which makes the public Initialize methods log and
// return when called too early.
AdMediationService* AdsManager::Mediation() const {
    return formatsSetUp_ ? mediation.Get() : nullptr;
}

// An empty result means the problem is already logged, so callers just return and leave their
// format unset.
std::string AdsManager::UnitId(AdFormat format) const {
    const std::string& id = config.AdUnitId(format);
    if (AdIdentifiers::IsAdUnitId(id)) return id;
    AdIdentifiers::LogMalformed(std::string(format == AdFormat::MRec ? "mrec." : "mediation.") +
                                    AdFormatKey(format) + "AdUnitId",
                                std::string("the ") + AdFormatName(format) + " format stays unset");
    return {};
}

// ---- start-up ------------------------------------------------------------------------------

void AdsManager::InitializeSdk() {
    // Each early exit settles the app-open wait; otherwise the launch cover would stay up for its
    // full time with nothing to wait for.
    AdMediationService* service = mediation.Get();
    if (!service) {
        Note("no mediation service");
        return AppOpenSettled();
    }
    if (!AdIdentifiers::IsSdkKey(config.sdkKey)) {
        AdIdentifiers::LogMalformed("mediation.sdkKey", "no mediation format is set up");
        return AppOpenSettled();
    }
    service->SubscribeInitialized(
        [this](bool success, const std::string& error) { OnSdkInitialized(success, error); },
        *this);
    // Privacy choices and the subscription both go in before Initialize, so they are in place when
    // the service starts and answers.
    service->SetPrivacy({.childDirected = false, .consent = true, .doNotSell = false});
    service->Initialize(config.sdkKey);
}

void AdsManager::OnSdkInitialized(bool success, const std::string& error) {
    if (!success) {
        Failure("mediation initialised: failed", error);
        return AppOpenSettled();
    }
    Note("mediation initialised");
    if (formatsSetUp_) return;  // a second initialise sets nothing up again
    // Must be set before the calls below: they fetch the service through Mediation(), which
    // returns null while this is false.
    formatsSetUp_ = true;
    InitializeBanner();
    InitializeInterstitial();
    InitializeRewardedAds();
    InitializeAppOpenAds();
    InitializeNativeAds();
}

void AdsManager::InitializeBanner() {
    AdMediationService* service = Mediation();
    if (!service) return Note("banner: the mediation service is not initialised");
    // Makes a repeated call replace the banner rather than add a second one. It precedes the
    // identifier check, so a malformed identifier leaves no banner.
    DestroyBanner();
    const std::string id = UnitId(AdFormat::Banner);
    if (id.empty()) return;
    AdUnit& banner = service->CreateBanner(
        id, {AdPlacement::Position::BottomCenter, {0, 0}, AdsManager::kBannerSize});
    bannerAdView = Ref<AdUnit>(&banner);
    banner.Loaded.Subscribe([] { Note("banner loaded"); }, *this);
    banner.LoadFailed.Subscribe([](const std::string& e) { Failure("banner failed to load", e); },
                                *this);
    banner.Opened.Subscribe([] { Note("banner opened"); }, *this);
    banner.OpenFailed.Subscribe([](const std::string& e) { Failure("banner failed to open", e); },
                                *this);
    banner.Closed.Subscribe([] { Note("banner closed"); }, *this);
    // Loading comes after the subscriptions, so a result that arrives straight away is not missed.
    banner.Load();
}

void AdsManager::DestroyBanner() {
    AdUnit* banner = bannerAdView.Get();
    if (!banner) return;
    // The member is cleared first, and also when the service is gone; the local pointer still
    // names the unit to destroy.
    bannerAdView.Reset();
    if (AdMediationService* service = mediation.Get()) service->DestroyBanner(*banner);
}

void AdsManager::InitializeInterstitial() {
    AdMediationService* service = Mediation();
    if (!service) return Note("interstitial: the mediation service is not initialised");
    const std::string id = UnitId(AdFormat::Interstitial);
    if (id.empty()) return;
    AdUnit& ad = service->Interstitial(id);
    interstitial_ = Ref<AdUnit>(&ad);
    ad.Loaded.Subscribe([] { Note("interstitial loaded"); }, *this);
    ad.LoadFailed.Subscribe([](const std::string& e) { Failure("interstitial failed to load", e); },
                            *this);
    ad.Opened.Subscribe([] { Note("interstitial opened"); }, *this);
    ad.OpenFailed.Subscribe(
        [this](const std::string& e) {
            Failure("interstitial failed to open", e);
            LoadInterstitial();
        },
        *this);
    // A shown interstitial is used up, so closing it, like failing to open it, requests the next
    // one.
    ad.Closed.Subscribe(
        [this] {
            Note("interstitial closed");
            LoadInterstitial();
        },
        *this);
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    if (AdUnit* ad = interstitial_.Get()) {
        ad->Load();
    } else {
        Note("interstitial: not set up");
    }
}

void AdsManager::InitializeRewardedAds() {
    AdMediationService* service = Mediation();
    if (!service) return Note("rewarded: the mediation service is not initialised");
    const std::string id = UnitId(AdFormat::Rewarded);
    if (id.empty()) return;
    AdUnit& ad = service->Rewarded(id);
    rewarded_ = Ref<AdUnit>(&ad);
    ad.Loaded.Subscribe([] { Note("rewarded loaded"); }, *this);
    // Every purchase button waits for a loaded rewarded advertisement, so a failed load
    // is tried again rather than leaving them all loading for the rest of the run.
    ad.LoadFailed.Subscribe(
        [this](const std::string& e) {
            Failure("rewarded failed to load", e);
            // If the retried load fails as well, this handler runs again, so attempts go on 5
            // seconds after each failure until one loads.
            StartCoroutine(RetryRewardedLoad());
        },
        *this);
    ad.Opened.Subscribe([] { Note("rewarded opened"); }, *this);
    ad.OpenFailed.Subscribe(
        [this](const std::string& e) {
            Failure("rewarded failed to open", e);
            rewardedShowOpen_ = false;
            LoadRewardedAd();
        },
        *this);
    // Also runs for shows started by purchase buttons, since they use the same unit. Once the flag
    // is cleared here, a reward counts as belonging to a show started elsewhere.
    ad.Closed.Subscribe(
        [this] {
            Note("rewarded closed");
            rewardedShowOpen_ = false;
            LoadRewardedAd();
        },
        *this);
    ad.RewardEarned.Subscribe([this] { OnRewardEarned(); }, *this);
    LoadRewardedAd();
}

Routine AdsManager::RetryRewardedLoad() {
    // Real time, so a paused game does not delay the retry.
    co_await WaitForSecondsRealtime{kRewardedRetrySeconds};
    LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() {
    if (AdUnit* ad = rewarded_.Get()) {
        ad->Load();
    } else {
        Note("rewarded: not set up");
    }
}

void AdsManager::InitializeAppOpenAds() {
    AdMediationService* service = Mediation();
    if (!service) {
        Note("app-open: the mediation service is not initialised");
        return AppOpenSettled();
    }
    const std::string id = UnitId(AdFormat::AppOpen);
    if (id.empty()) return AppOpenSettled();
    AdUnit& ad = service->AppOpen(id);
    appOpenAd = Ref<AdUnit>(&ad);
    ad.Loaded.Subscribe(
        [this] {
            Note("app-open loaded");
            if (!showAppOpenOnLoad) return;
            // Looked up again through the reference, because the unit may be gone by the time the
            // load finishes.
            if (AdUnit* open = appOpenAd.Get()) open->Show();
        },
        *this);
    // Whatever ends the app-open advertisement lets the game run again; it is loaded once,
    // so nothing is left to cover for.
    ad.LoadFailed.Subscribe(
        [this](const std::string& e) {
            Failure("app-open failed to load", e);
            Time::SetTimeScale(1.0f);
            AppOpenSettled();
        },
        *this);
    ad.OpenFailed.Subscribe(
        [this](const std::string& e) {
            Failure("app-open failed to open", e);
            Time::SetTimeScale(1.0f);
            AppOpenSettled();
        },
        *this);
    ad.Opened.Subscribe([] { Note("app-open opened"); }, *this);
    ad.Closed.Subscribe(
        [this] {
            Note("app-open closed");
            Time::SetTimeScale(1.0f);
            AppOpenSettled();
        },
        *this);
    ad.Load();
}

void AdsManager::InitializeNativeAds() {
    AdMediationService* service = Mediation();
    if (!service) return Note("native: the mediation service is not initialised");
    const std::string id = UnitId(AdFormat::Native);
    if (id.empty()) return;
    AdUnit& view =
        service->CreateNative(id, {AdPlacement::Position::Centered, {0, 0}, kNativeSize});
    nativeAdView = Ref<AdUnit>(&view);
    view.Load();
    // Loaded but kept hidden until ShowNativeAds asks for it.
    view.Hide();
}

void AdsManager::ShowNativeAds() {
    if (AdUnit* view = nativeAdView.Get()) {
        view->Show();
    } else {
        Note("native: not set up");
    }
}

void AdsManager::HideNativeAds() {
    if (AdUnit* view = nativeAdView.Get()) view->Hide();
}

void AdsManager::InitializeMRecAds(bool success, const std::string& error) {
    if (!success) return Failure("medium-rectangle service initialised: failed", error);
    Note("medium-rectangle service initialised");
    MRecService* service = mrecService.Get();
    // A second success callback finds the box already made and creates no other.
    if (!service || mrec_) return;
    if (!AdIdentifiers::IsAdUnitId(mrecAdUnitId)) {
        return AdIdentifiers::LogMalformed("mrec.mrecAdUnitId", "the medium rectangle stays unset");
    }
    AdUnit& box =
        service->CreateMRec(mrecAdUnitId, {AdPlacement::Position::Centered, {0, 0}, kNativeSize});
    // Serves as the sign that the box exists. Showing and hiding address it by mrecAdUnitId
    // instead, so that field must not change after this point.
    mrec_ = Ref<AdUnit>(&box);
    box.Loaded.Subscribe([] {}, *this);
    box.LoadFailed.Subscribe([](const std::string&) {}, *this);
    box.Clicked.Subscribe([] {}, *this);
    box.RevenuePaid.Subscribe([] {}, *this);
    box.Expanded.Subscribe([] {}, *this);
    box.Collapsed.Subscribe([] {}, *this);
}

void AdsManager::ShowMrec() {
    MRecService* service = mrecService.Get();
    if (!service || !mrec_) return Note("medium rectangle: not set up");
    service->ShowMRec(mrecAdUnitId);
}

void AdsManager::HideMrec() {
    MRecService* service = mrecService.Get();
    if (service && mrec_) service->HideMRec(mrecAdUnitId);
}

// ---- showing ---------------------------------------------------------------------------------

void AdsManager::ShowTransitionAd() {
    // Even counts pick the medium rectangle and odd ones the native view: 0, 1, 2 gives rectangle,
    // native, rectangle. The count advances even if the chosen format is not set up.
    if (counter % 2 == 0) {
        ShowMrec();
    } else {
        ShowNativeAds();
    }
    ++counter;
}

bool AdsManager::IsInterstitialLoaded() const {
    const AdUnit* ad = interstitial_.Get();
    return ad && ad->IsLoaded();
}

bool AdsManager::IsRewardedLoaded() const {
    const AdUnit* ad = rewarded_.Get();
    return ad && ad->IsLoaded();
}

void AdsManager::ShowInterstitial(bool) {
    StartCoroutine(Interstitial());
}

Routine AdsManager::Interstitial() {
    // The waits below run on game time, so a paused game would hold this routine up.
    Time::SetTimeScale(1.0f);
    // Decided once, before any wait, so that LowerCover at the end gives back a hold exactly when
    // this run took one.
    const bool shows = IsInterstitialLoaded() && adFreq == 1;
    if (shows) {
        RaiseCover(loadingPanel.Get());
        co_await WaitForSeconds{2.0f};
        // Two seconds have passed since the check, so the unit is looked up again.
        if (AdUnit* ad = interstitial_.Get()) ad->Show();
        Note("interstitial shown");
        co_await WaitForSeconds{1.0f};
        adFreq = 5;
    } else {
        Note("no interstitial is ready");
        // From 5, four requests count down 4, 3, 2, 1 and the fifth may show. If nothing is loaded
        // at 1, the count returns to 5 and that turn is lost.
        adFreq = adFreq == 1 ? 5 : adFreq - 1;
    }
    co_await WaitForSeconds{0.01f};
    LowerCover(loadingPanel.Get(), shows);
}

void AdsManager::ShowRewarded(const std::string& event, const std::string& type) {
    // The tags are stored even when nothing is loaded, and they remain until the next call.
    rewardEvent = event;
    rewardType = type;
    AdUnit* ad = rewarded_.Get();
    if (!ad || !ad->IsLoaded()) return Note("no rewarded advertisement is loaded");
    // Set before Show, so that handlers raised during that call already see the show as ours, and
    // a failure to open can clear it again.
    rewardedShowOpen_ = true;
    ad->Show();
    Note("rewarded shown for '" + event + "'");
}

void AdsManager::OnRewardEarned() {
    Note("reward earned for '" + rewardEvent + "' (" +
         (rewardType.empty() ? "no type" : rewardType) + ")");
    // The tag stays after a show; a reward of a show started elsewhere (a purchase
    // button) must not reach the game-over panel, which would clear a board in play.
    if (!rewardedShowOpen_) return Note("the reward belongs to a show started elsewhere");
    Reward();
}

void AdsManager::Reward() {
    // Other tags are logged by OnRewardEarned but pay out nothing here.
    if (rewardEvent != kGameOverReward) return;
    if (!GameOverRewarded.HasSubscribers())
        return Log::Error("AdsManager: no game-over panel; the reward is dropped");
    GameOverRewarded.Raise();
}

Routine AdsManager::ShowLoadingPanel(float time, Ref<GameObject> panel) {
    // Nothing to cover: a cover for one frame would eat a tap.
    if (time <= 0.0f || appOpenSettled_) co_return;
    RaiseCover(panel.Get());
    // The deadline is fixed once: with a time of 6 begun at second 2, the cover lowers at second
    // 8, or at second 5 if the app-open wait settles then.
    const double end = Time::realtimeSinceStartup() + time;
    co_await WaitWhile{
        [this, end] { return !appOpenSettled_ && Time::realtimeSinceStartup() < end; }};
    LowerCover(panel.Get(), true);
}

void AdsManager::AppOpenSettled() {
    // A one-way latch: several paths may report the same end, and the first one counts.
    // ShowLoadingPanel polls the flag.
    if (appOpenSettled_) return;
    appOpenSettled_ = true;
    Note("no app-open advertisement to wait for");
}

void AdsManager::ShowPanel(bool state, GameObject* panel) {
    if (panel) panel->SetActive(state);
}

void AdsManager::RaiseCover(GameObject* panel) {
    // Counted even when the panel is null, so the matching LowerCover still balances.
    ++coverHolds_;
    ShowPanel(true, panel);
}

void AdsManager::LowerCover(GameObject* panel, bool raised) {
    // Example: the launch cover and an interstitial make 2 holds. The interstitial ends, leaving
    // 1, and the panel stays; a request that raised nothing leaves it at 1; the launch routine
    // ends, and at 0 the panel hides.
    if (raised) --coverHolds_;
    if (coverHolds_ == 0) ShowPanel(false, panel);
}

}  // namespace brickyard
