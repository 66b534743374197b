/*
 * Checks when ad placements on a screen may ask for an advertisement, moving a test clock instead
 * of waiting. StartAds comes first so that the ads are there, then a component is added to a scene
 * object and Advance takes time just short of its limits or past them. Results are read from the
 * ads on show and from state that outlasts one call, such as the last accepted time and the
 * manager's counter.
 */
#include <gtest/gtest.h>

#include "services/NativeAds.h"
#include "services/ShowAds.h"
#include "services/VideoAdsController.h"
#include "services/support/AdsFixture.h"

namespace brickyard {
namespace {

class AdPlacementsTest : public test::AdsFixture {};

TEST_F(AdPlacementsTest,
       ShowAdsAcceptsOnlyWithoutNoAdsAfterItsIntervalAndWithAnInterstitialLoaded) {
    StartAds();
    ShowAds& gate = Make("Gate").AddComponent<ShowAds>();
    bool noAds = false;
    gate.noAdsPurchased = [&] { return noAds; };
    EXPECT_FALSE(gate.Show());  // none in the first 30 s
    Advance(28.5);              // 29.7 s since start
    EXPECT_FALSE(gate.Show());
    Advance(1.1);
    noAds = true;
    EXPECT_FALSE(gate.Show());
    noAds = false;
    EXPECT_TRUE(gate.Show());
    const float accepted = ShowAds::lastAdsTime;
    EXPECT_NEAR(accepted, Time::realtimeSinceStartup(), 1e-3);
    Advance(20);
    EXPECT_FALSE(gate.Show());  // under 30 s since the last accepted one
    Advance(10.1);
    // The interval has passed again (20 + 10.1 s) and ads are not bought off, so the missing
    // interstitial is the one reason left for the refusal.
    Unit(AdFormat::Interstitial).Show();  // uses the loaded one up
    Frames(1);
    EXPECT_FALSE(gate.Show());
    EXPECT_EQ(ShowAds::lastAdsTime, accepted);  // a refused request changes nothing
}

TEST_F(AdPlacementsTest, NativeAdsOpenedTwiceShowsTheMRecThenTheNativeViewAndClosingHidesBoth) {
    StartAds();
    GameObject& screen = Make("Screen");
    // Inactive before the component is added, so that its first opening is the one in the loop.
    screen.SetActive(false);
    screen.AddComponent<NativeAds>();
    const std::pair<bool, bool> expected[] = {{true, false}, {false, true}};
    for (const auto& [mrec, native] : expected) {
        screen.SetActive(true);
        Frames(1);
        EXPECT_FALSE(Shown(AdFormat::MRec) || Shown(AdFormat::Native));  // 0.1 s later
        Advance(0.1);
        EXPECT_EQ(Shown(AdFormat::MRec), mrec);
        EXPECT_EQ(Shown(AdFormat::Native), native);
        screen.SetActive(false);
        EXPECT_FALSE(Shown(AdFormat::MRec) || Shown(AdFormat::Native));
    }
}

TEST_F(AdPlacementsTest, NativeAdsClosedWithinItsFirstTenthOfASecondAsksForNothing) {
    StartAds();
    GameObject& screen = Make("Screen");
    screen.AddComponent<NativeAds>();
    Advance(0.05);
    screen.SetActive(false);
    Advance(0.5);
    EXPECT_FALSE(Shown(AdFormat::MRec) || Shown(AdFormat::Native));
    // The counter also moves for a request that shows nothing, so 0 means that none was made.
    EXPECT_EQ(manager->counter, 0);
}

TEST_F(AdPlacementsTest, TheVideoControllerKnowsTheAndroidGameId) {
    StartAds();
    VideoAdsController& video = Make("Video").AddComponent<VideoAdsController>();
    EXPECT_EQ(VideoAdsController::instance(), &video);
    EXPECT_EQ(video.GameId(), config.videoAndroid);
    EXPECT_EQ(video.GameId().size(), 7u);
}

}  // namespace
}  // namespace brickyard
