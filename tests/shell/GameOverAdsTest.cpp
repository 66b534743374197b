/*
 * Plays the last-chance offer on the game-over panel against the fixture's ad services, moving
 * time by Advance and Frames. The tests build a panel in code, open the offer and read back which
 * authored object is active, how wide the mask is, and how often LastChanceComplete was raised.
 * Settings such as a format's fill are made before StartAds, and the panel comes after it.
 */
#include <gtest/gtest.h>

#include "framework/UserProgress.h"
#include "framework/support/ProgressFixture.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "services/support/AdsFixture.h"
#include "shell/GameOverAds.h"

namespace brickyard {
namespace {

constexpr float kBarWidth = 460.0f;

class GameOverAdsTest : public test::AdsFixture {
protected:
    // A panel as the scene authors it: the offer (button and bar) and the restart controls.
    GameOverAds& MakePanel(const std::string& name = "GameOver") {
        Scene::BuildScope scope(*scene);
        GameObject& panel = Make(name);
        GameOverAds& ads = panel.AddComponent<GameOverAds>();
        GameObject& offer = Make("LastChance", &panel);
        GameObject& watch = Make("Watch", &offer);
        watch.AddComponent<Image>();
        ads.lastChanceButton = watch.AddComponent<Button>();
        GameObject& mask = Make("Mask", &offer);
        // This width is the full bar, which Bar reads back from the same sizeDelta.
        mask.rectTransform().sizeDelta = {kBarWidth, 20};
        ads.maskImage = mask.rectTransform();
        ads.lastChanceObject = offer;
        ads.restartObject = Make("Restart", &panel);
        // Every panel made in one test adds to the same counter, so a reward taken by two panels
        // would read 2.
        ads.LastChanceComplete.Subscribe([this] { ++completed; }, panel);
        return ads;
    }
    static bool Offering(const GameOverAds& ads) { return ads.lastChanceObject->activeSelf(); }
    static bool Restarting(const GameOverAds& ads) { return ads.restartObject->activeSelf(); }
    static float Bar(const GameOverAds& ads) { return ads.maskImage->sizeDelta->x; }

    // Forwarding passes log lines on to the fixture's log, which the second-tap test searches.
    GameOverAdsTest() { progress.quiet.SetForward(true); }

    test::FreshProgress progress;
    int completed = 0;
};

TEST_F(GameOverAdsTest, TheOfferTurnsIntoTheRestartControls3Point1SecondsAfterItIsShown) {
    StartAds();
    GameOverAds& ads = MakePanel();
    EXPECT_TRUE(Restarting(ads));
    EXPECT_FALSE(Offering(ads));
    ads.LastChance();
    EXPECT_TRUE(Offering(ads));
    EXPECT_FALSE(Restarting(ads));
    EXPECT_TRUE(ads.lastChanceButton->interactable());
    EXPECT_EQ(Bar(ads), kBarWidth);
    Advance(1.5);
    EXPECT_NEAR(Bar(ads), kBarWidth / 2, kBarWidth * 0.02f);
    // Advance(1.5) has already used 90 frames. The limit of 400 ends the loop if the offer never
    // closes, and the check on the count then fails.
    int frames = 90;
    while (Offering(ads) && frames < 400) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 186, 2);  // 3.1 s of 1/60 s frames
    EXPECT_TRUE(Restarting(ads));
    EXPECT_EQ(Bar(ads), 0.0f);  // never below empty
    EXPECT_EQ(completed, 0);
}

TEST_F(GameOverAdsTest, TheCountdownStandsStillWhileGameTimeIsStopped) {
    StartAds();
    GameOverAds& ads = MakePanel();
    ads.LastChance();
    Advance(1);
    const float width = Bar(ads);
    Time::SetTimeScale(0);
    // Over three times the 3.1 s countdown, so one that ignored the time scale would have closed
    // the offer.
    Advance(10);
    EXPECT_TRUE(Offering(ads));
    EXPECT_EQ(Bar(ads), width);
}

TEST_F(GameOverAdsTest, ATapFreezesTheBarAndATapAgainAsksForAnotherShow) {
    Format(AdFormat::Rewarded).fill = 0;  // nothing to show: the panel waits
    StartAds();
    GameOverAds& ads = MakePanel();
    ads.LastChance();
    Advance(1);
    ads.OnWatchAdsClick();
    const float width = Bar(ads);
    Advance(5);
    EXPECT_TRUE(ads.isWatching);
    EXPECT_TRUE(Offering(ads));
    EXPECT_EQ(Bar(ads), width);
    EXPECT_TRUE(ads.lastChanceButton->interactable());
    // Cleared so that the line found below comes from the second tap and not the first.
    log.Clear();
    ads.OnWatchAdsClick();
    EXPECT_TRUE(log.Contains("AdsManager: no rewarded advertisement is loaded"));
    ads.Skip();  // the authored way out
    EXPECT_TRUE(Restarting(ads));
}

TEST_F(GameOverAdsTest, AWatchedAdGivesOneLastChanceAlsoAfterTheOfferWasSkipped) {
    StartAds();
    GameOverAds& ads = MakePanel();
    ads.LastChance();
    ads.OnWatchAdsClick();
    // Skipping does not cancel the requested show: its reward still counts once, while the restart
    // controls stay.
    ads.Skip();
    Advance(2);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ads.isWatching);
    EXPECT_TRUE(Restarting(ads));
}

TEST_F(GameOverAdsTest, WithNoAdsBoughtOnlyTheRestartControlsShow) {
    StartAds();
    UserProgress::Current().OnItemPurchased(GameOverAds::kNoAdsItem);
    GameOverAds& ads = MakePanel();
    ads.LastChance();
    EXPECT_TRUE(Restarting(ads));
    EXPECT_FALSE(Offering(ads));
    Advance(4);
    EXPECT_FALSE(Shown(AdFormat::Rewarded));
}

TEST_F(GameOverAdsTest, HidingThePanelEndsItsCountdown) {
    Format(AdFormat::AppOpen).fill = 0;  // nothing else pending
    StartAds();
    GameOverAds& ads = MakePanel();
    ads.LastChance();
    ads.gameObject().SetActive(false);
    // The count covers the whole scene, so a routine left by the ad services would fail this too.
    EXPECT_EQ(scene->PendingRoutineCount(), 0u);
    ads.gameObject().SetActive(true);
    EXPECT_TRUE(Restarting(ads));  // every showing starts from the restart controls
}

TEST_F(GameOverAdsTest, AfterAReloadTheNewPanelTakesTheRewardOnce) {
    StartAds();
    const Ref<GameObject> first(MakePanel("First").gameObject());
    EXPECT_EQ(GameOverAds::Instance(), first->GetComponent<GameOverAds>());
    GameOverAds& second = MakePanel("Second");
    EXPECT_NE(GameOverAds::Instance(), &second);  // the first one keeps it while it lives
    DestroyImmediate(*first);
    // The second panel is still alive here but was turned down while the first lived; the instance
    // goes to the third. The single completion at the end shows that the second takes no share of
    // the reward.
    GameOverAds& third = MakePanel("Third");
    EXPECT_EQ(GameOverAds::Instance(), &third);
    third.LastChance();
    third.OnWatchAdsClick();
    Advance(2);
    EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace brickyard
