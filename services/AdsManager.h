#pragma once

#include <cstdint>
#include <string>

#include "platform/AdMediationService.h"
#include "platform/AdServicesConfig.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/InterfaceRef.h"
#include "platform/MRecService.h"
#include "platform/Ref.h"
#include "platform/Vec2.h"

namespace brickyard {

class GameObject;

// The one way into the ad services: starts both, paces interstitials, shows rewarded
// advertisements and routes their reward, alternates the box formats, and owns the
// full-screen loading panel. One per process: its object is kept across scene loads.
class AdsManager : public Component {
public:
    static constexpr const char* kGameOverReward = "GameOver";
    // The standard banner's proportions, scaled to the logical screen; it sits at the
    // bottom centre, between the navigation arrows, and the screen keeps clear of it.
    static constexpr Vec2 kBannerSize{440, 68};

    std::int32_t counter = 0;
    Ref<AdUnit> bannerAdView;
    Ref<AdUnit> appOpenAd;
    std::string mrecAdUnitId;
    Ref<AdUnit> nativeAdView;
    std::string rewardEvent;
    std::string rewardType;
    std::int32_t adFreq = 5;
    Ref<GameObject> loadingPanel;

    // Authored: whether the app-open advertisement shows as soon as it has loaded.
    bool showAppOpenOnLoad = true;
    // Set before the component wakes.
    AdServicesConfig config;
    InterfaceRef<AdMediationService> mediation;
    InterfaceRef<MRecService> mrecService;

    // Raised when a rewarded show this manager started pays out with the tag "GameOver";
    // the game-over panel that holds its Instance listens.
    Event<> GameOverRewarded;

    // The live manager, or null.
    static AdsManager* Instance();
    // Drops the manager of the process (its object goes too), so the next scene built
    // makes a fresh one; with it the interstitial gate's clock starts again. Tests and the
    // driver only, beside ProcessState::Reset.
    static void Reset();

    void InitializeSdk();
    void InitializeBanner();
    void DestroyBanner();
    void InitializeInterstitial();
    void LoadInterstitial();
    void InitializeRewardedAds();
    void LoadRewardedAd();
    void InitializeAppOpenAds();
    void InitializeNativeAds();
    void ShowNativeAds();
    void HideNativeAds();
    void InitializeMRecAds(bool success, const std::string& error);
    void ShowMrec();
    void HideMrec();
    void ShowTransitionAd();
    bool IsInterstitialLoaded() const;
    bool IsRewardedLoaded() const;
    void ShowInterstitial(bool checkFreq);
    void ShowRewarded(const std::string& event, const std::string& type);
    // Shows the panel until no app-open advertisement can show any more, at most `time`
    // seconds of real time (so a paused game cannot keep it up for ever), then hides it.
    Routine ShowLoadingPanel(float time, Ref<GameObject> panel);
    // No app-open advertisement will show from now on: none may (the switch is off, the
    // services failed, none loaded in its window), or it has shown and closed. The launch
    // cover lowers; it only ever waited for that advertisement.
    void AppOpenSettled();
    bool IsAppOpenSettled() const { return appOpenSettled_; }
    static void ShowPanel(bool state, GameObject* panel);
    // The cover stays up while any routine that put it up still runs: a request that
    // shows nothing, ending 0.01 s on, must not lift the cover of a request made since
    // (or the launch cover), which would let taps through to a screen an interstitial
    // is about to cover.
    void RaiseCover(GameObject* panel);
    // `raised`: whether the ending routine put the cover up itself.
    void LowerCover(GameObject* panel, bool raised);

    // Whether a rewarded show started here is open (a reward then belongs to it).
    bool IsRewardedShowOpen() const { return rewardedShowOpen_; }
    // The mediation service's rewarded object once it is set up, else null; purchase
    // buttons show it directly.
    AdUnit* RewardedAd() const { return rewarded_.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSdkInitialized(bool success, const std::string& error);
    void OnRewardEarned();
    void Reward();
    Routine Interstitial();
    Routine RetryRewardedLoad();
    static constexpr float kRewardedRetrySeconds = 5.0f;
    // The unit identifier of a mediation format, or empty (logged) when it is malformed.
    std::string UnitId(AdFormat format) const;
    AdMediationService* Mediation() const;

    Ref<AdUnit> interstitial_;
    Ref<AdUnit> rewarded_;
    Ref<AdUnit> mrec_;
    bool formatsSetUp_ = false;
    bool rewardedShowOpen_ = false;
    // The running routines that put the cover up.
    int coverHolds_ = 0;
    bool appOpenSettled_ = false;
};

}  // namespace brickyard
