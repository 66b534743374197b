#include <gtest/gtest.h>

#include "services/AdsGameId.h"
#include "services/support/AdsFixture.h"

namespace brickyard {
namespace {

class AdsManagerTest : public test::AdsFixture {
protected:
    // One interstitial request, run until its routine is done (loading panel hidden).
    bool Request() {
        bool opened = false;
        const Subscription id =
            Unit(AdFormat::Interstitial).Opened.Subscribe([&] { opened = true; });
        manager->ShowInterstitial(true);
        // Two seconds of loading panel and about one more until the routine ends fit into 3.2 s,
        // so the next request does not overlap this one.
        Advance(3.2);
        // The handler writes to a local flag, so it has to go before the return; a later opening
        // would otherwise write to a variable that no longer exists.
        Unit(AdFormat::Interstitial).Opened.Unsubscribe(id);
        return opened;
    }
};

TEST_F(AdsManagerTest, EveryFifthInterstitialRequestShowsAfterTwoSecondsOfLoadingPanel) {
    StartAds();
    ASSERT_TRUE(manager->IsInterstitialLoaded());
    EXPECT_EQ(manager->adFreq, 5);
    for (int request = 1; request <= 4; ++request) {
        EXPECT_FALSE(Request()) << request;
        EXPECT_EQ(manager->adFreq, 5 - request);
        EXPECT_FALSE(LoadingShown());
    }
    // Four requests have brought the count from 5 to 1, and a request that finds 1 is the one that
    // shows.
    manager->ShowInterstitial(true);
    Frames(1);
    EXPECT_TRUE(LoadingShown());
    Advance(1.9);
    EXPECT_FALSE(Shown(AdFormat::Interstitial));
    EXPECT_TRUE(LoadingShown());
    Advance(0.2);
    EXPECT_TRUE(Shown(AdFormat::Interstitial));
    Advance(1.1);
    EXPECT_EQ(manager->adFreq, 5);
    EXPECT_FALSE(LoadingShown());
}

// A request that shows nothing hides the cover 0.01 s after it began; when the next
// request put the cover up before that (taps a frame apart), it must stay.
TEST_F(AdsManagerTest, TheFifthRequestsCoverStaysItsTwoSecondsRightAfterTheFourth) {
    StartAds();
    for (int request = 1; request <= 3; ++request) Request();
    manager->ShowInterstitial(true);
    manager->ShowInterstitial(true);
    Frames(1);
    EXPECT_TRUE(LoadingShown());
    Advance(1.9);
    EXPECT_TRUE(LoadingShown());
    EXPECT_FALSE(Shown(AdFormat::Interstitial));
    Advance(0.2);
    EXPECT_TRUE(Shown(AdFormat::Interstitial));
    Advance(1.1);
    EXPECT_FALSE(LoadingShown());
}

TEST_F(AdsManagerTest, ARequestThatShowsNothingLeavesTheLaunchCoverUp) {
    config.loadingPanelSeconds = 8;
    StartAds(0.1);
    manager->ShowInterstitial(true);
    Advance(1);
    EXPECT_TRUE(LoadingShown());
    Advance(7);
    EXPECT_FALSE(LoadingShown());
}

TEST_F(AdsManagerTest, AFifthRequestWithNoneLoadedStartsANewCycleOfFive) {
    Format(AdFormat::Interstitial).fill = 0;
    StartAds();
    // The fifth request resets the count although it has nothing to show, so a missed turn is not
    // carried over to the sixth.
    for (int request = 1; request <= 5; ++request) EXPECT_FALSE(Request());
    EXPECT_EQ(manager->adFreq, 5);
    // Loaded by now: the sixth to ninth still show nothing, the tenth does.
    network->simulation.formats[AdFormatIndex(AdFormat::Interstitial)].fill = 1;
    manager->LoadInterstitial();
    Advance(1);
    ASSERT_TRUE(manager->IsInterstitialLoaded());
    for (int request = 6; request <= 9; ++request) EXPECT_FALSE(Request()) << request;
    EXPECT_TRUE(Request());
}

TEST_F(AdsManagerTest, ASecondRequestDuringTheFirstsWaitGivesOneShowAndOneOpenFailure) {
    StartAds();
    for (int request = 1; request <= 4; ++request) Request();
    int opened = 0, failed = 0;
    Unit(AdFormat::Interstitial).Opened.Subscribe([&] { ++opened; });
    Unit(AdFormat::Interstitial).OpenFailed.Subscribe([&](const std::string&) { ++failed; });
    manager->ShowInterstitial(true);
    Advance(1);
    manager->ShowInterstitial(true);  // finds the count still at 1
    // The first wait ends 2 s after its request and the second at 3 s; 1 + 4.5 s covers both and
    // leaves time for the failure to arrive.
    Advance(4.5);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(failed, 1);
}

TEST_F(AdsManagerTest, AnInterstitialRequestLetsGameTimeRun) {
    StartAds();
    Time::SetTimeScale(0);
    // The count is still 5, so this request shows nothing, yet it sets the time scale, and does so
    // within the call, before another frame runs.
    manager->ShowInterstitial(true);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AdsManagerTest, ARewardedRequestWithNoneLoadedKeepsItsTagAndShowsNothing) {
    Format(AdFormat::Rewarded).fill = 0;
    StartAds();
    manager->ShowRewarded("GameOver", "life");
    Advance(2);
    EXPECT_EQ(manager->rewardEvent, "GameOver");
    EXPECT_EQ(manager->rewardType, "life");
    EXPECT_FALSE(Shown(AdFormat::Rewarded));
    EXPECT_FALSE(manager->IsRewardedShowOpen());
}

TEST_F(AdsManagerTest, TransitionAdsAlternateBetweenTheBoxFormats) {
    StartAds();
    const std::pair<bool, bool> expected[] = {
        {true, false}, {false, true}, {true, false}, {false, true}};
    for (const auto& [mrec, native] : expected) {
        manager->ShowTransitionAd();
        EXPECT_EQ(Shown(AdFormat::MRec), mrec);
        EXPECT_EQ(Shown(AdFormat::Native), native);
        // Both boxes are hidden before the next round, so each check sees just the ad its own
        // request brought up.
        manager->HideMrec();
        manager->HideNativeAds();
    }
    EXPECT_EQ(manager->counter, 4);
}

TEST_F(AdsManagerTest, WithTheMRecServiceFailedATransitionShowsNothingAndStillCounts) {
    config.simulation.mrecInit.fails = true;
    StartAds();
    manager->ShowTransitionAd();
    EXPECT_FALSE(Shown(AdFormat::MRec));
    EXPECT_EQ(manager->counter, 1);
    // The failed turn moved the counter from 0 to 1, which is why this request goes to the native
    // view and does not try the medium rectangle again.
    manager->ShowTransitionAd();
    EXPECT_TRUE(Shown(AdFormat::Native));
}

TEST_F(AdsManagerTest, OneRewardReachesTheGameOverPanelOnceAlsoAfterASecondInitialise) {
    StartAds();
    GameObject& panel = Make("Panel");
    int rewards = 0;
    manager->GameOverRewarded.Subscribe([&] { ++rewards; }, panel);
    // If a second initialisation attached the reward handler again, the single show below would
    // count two rewards.
    network->Initialize(config.sdkKey);  // as a remote switch might
    Advance(1);
    manager->ShowRewarded("GameOver", "");
    Advance(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(manager->IsRewardedLoaded());  // loaded again after the close
    // A reward of a show started elsewhere (a purchase button) keeps the old tag but
    // must not clear a board in play.
    Unit(AdFormat::Rewarded).Show();
    // This show bypassed ShowRewarded and the tag still reads GameOver, so the tag alone cannot
    // decide whether the panel gets the reward.
    Advance(2);
    EXPECT_EQ(manager->rewardEvent, "GameOver");
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsManagerTest, ARewardWithNoPanelIsLoggedAndDropped) {
    StartAds();
    manager->ShowRewarded("GameOver", "");
    Advance(2);
    EXPECT_TRUE(log.Contains("AdsManager: no game-over panel; the reward is dropped"));
}

TEST_F(AdsManagerTest, AfterAFailedInitialiseEveryCallOnlyLogs) {
    config.simulation.mediationInit.fails = true;
    config.simulation.mrecInit.fails = true;
    StartAds();
    manager->ShowRewarded("GameOver", "");
    // Two calls, so that both box formats get their turn with the services down.
    manager->ShowTransitionAd();
    manager->ShowTransitionAd();
    manager->ShowInterstitial(true);
    Advance(4);
    EXPECT_FALSE(manager->IsInterstitialLoaded());
    EXPECT_FALSE(manager->IsRewardedLoaded());
    EXPECT_EQ(network->Unit(AdFormat::Banner), nullptr);
    // The request still counts down from 5 to 4 although no unit exists; what must not remain is a
    // loading panel or a waiting routine.
    EXPECT_EQ(manager->adFreq, 4);
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(scene->PendingRoutineCount(), 0u);
}

TEST_F(AdsManagerTest, AMalformedSettingIsLoggedByNameLeavesItsFormatUnsetAndNoKeyIsLogged) {
    config.adUnitIds[AdFormatIndex(AdFormat::MRec)] = "not-hex";
    // Made up of hex digits but still refused, so passing as hex is not enough for an ad unit id.
    config.adUnitIds[AdFormatIndex(AdFormat::Rewarded)] = "0123";
    config.videoAndroid = "12";
    StartAds();
    EXPECT_TRUE(
        log.Contains("services: the setting 'mrec.mrecAdUnitId' is malformed; the medium rectangle "
                     "stays unset"));
    EXPECT_EQ(network->Unit(AdFormat::MRec), nullptr);
    EXPECT_EQ(network->Unit(AdFormat::Rewarded), nullptr);
    // One malformed setting must not take the well-formed ones down with it.
    EXPECT_NE(network->Unit(AdFormat::Interstitial), nullptr);
    EXPECT_EQ(AdsGameId::android(), "");
    EXPECT_EQ(AdsGameId::iOS(), config.videoIos);
    for (const auto& line : log.Texts()) {
        EXPECT_EQ(line.find(config.mrecServiceKey), std::string::npos) << line;
        EXPECT_EQ(line.find(config.sdkKey), std::string::npos) << line;
    }
}

TEST_F(AdsManagerTest, TheLaunchCoverCountsRealTimeSoAPausedGameCannotKeepIt) {
    config.loadingPanelSeconds = 8;
    {
        // Left to a switch that never answers, the app-open advertisement stays possible.
        Scene::BuildScope scope(*scene);
        StartAds(0);
        manager->showAppOpenOnLoad = false;
    }
    Advance(0.1);
    EXPECT_TRUE(LoadingShown());
    Time::SetTimeScale(0);
    Advance(7.8);
    EXPECT_TRUE(LoadingShown());
    Advance(0.2);
    EXPECT_FALSE(LoadingShown());
}

// The launch cover waits for the app-open advertisement and no longer: it lowers as soon
// as none can show, or the one shown has closed.
struct LaunchCoverCase {
    const char* name;
    float fill;
    float openFailure;
    bool mediationFails;
    double upAt;    // still covered then
    double downBy;  // lowered by then
};

void PrintTo(const LaunchCoverCase& c, std::ostream* out) {
    *out << c.name;
}

class LaunchCoverTest : public AdsManagerTest,
                        public ::testing::WithParamInterface<LaunchCoverCase> {};

TEST_P(LaunchCoverTest, TheCoverLowersOnceNoAppOpenAdvertisementCanShow) {
    const LaunchCoverCase& c = GetParam();
    config.loadingPanelSeconds = 8;
    Format(AdFormat::AppOpen).fill = c.fill;
    Format(AdFormat::AppOpen).openFailure = c.openFailure;
    config.simulation.mediationInit.fails = c.mediationFails;
    StartAds(0);
    Advance(c.upAt);
    EXPECT_TRUE(LoadingShown()) << "at " << c.upAt << " s";
    Advance(c.downBy - c.upAt);
    EXPECT_FALSE(LoadingShown()) << "at " << c.downBy << " s";
    EXPECT_TRUE(manager->IsAppOpenSettled());
}

// The services start in 0.5 s and the app-open advertisement loads 0.5 s later; shown, it
// plays 1 s.
INSTANTIATE_TEST_SUITE_P(Outcomes, LaunchCoverTest,
                         ::testing::Values(LaunchCoverCase{"ShownAndClosed", 1, 0, false, 1.9, 2.1},
                                           LaunchCoverCase{"NoneLoaded", 0, 0, false, 0.9, 1.1},
                                           LaunchCoverCase{"FailedToOpen", 1, 1, false, 0.9, 1.1},
                                           LaunchCoverCase{"ServicesFailed", 1, 0, true, 0.4, 0.6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, TheAppOpenAdShowsOnceLoadedUnlessSwitchedOffAndItsEndLetsTimeRun) {
    StartAds(0.5);
    Time::SetTimeScale(0);
    // 0.5 + 0.7 s puts the check 1.2 s after the start, while the ad is up; 1.1 s later it has
    // closed by itself.
    Advance(0.7);
    EXPECT_TRUE(Shown(AdFormat::AppOpen));
    Advance(1.1);
    EXPECT_FALSE(Shown(AdFormat::AppOpen));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AdsManagerTest, TheAppOpenSwitchKeepsItHidden) {
    {
        Scene::BuildScope scope(*scene);
        StartAds(0);
        manager->showAppOpenOnLoad = false;
    }
    Advance(2);
    EXPECT_FALSE(Shown(AdFormat::AppOpen));
    // Loaded but not shown, so the switch kept it hidden and not a failed load.
    EXPECT_TRUE(manager->appOpenAd->IsLoaded());
}

TEST_F(AdsManagerTest, OnlyOneManagerLivesAndResetDropsIt) {
    StartAds();
    // Held through a Ref because the object is destroyed by the manager's own check; a plain
    // reference could not be tested afterwards.
    const Ref<GameObject> second(Make("Second"));
    second->AddComponent<AdsManager>();
    Frames(1);
    EXPECT_EQ(AdsManager::Instance(), manager.Get());
    EXPECT_FALSE(second);
    AdsManager::Reset();
    EXPECT_EQ(AdsManager::Instance(), nullptr);
}

}  // namespace
}  // namespace brickyard
