/*
 * Checks which of the purchase button's four controls shows for a price, and what a tap or a
 * reward then does to the coins, the stored advertisement progress and the completion count. The
 * usual path is StartAds, a balance, a button, SetPrice, then an Advance past the one-second check
 * before Control is read. Rewards reach the button through its two click flags, so the later tests
 * watch when a flag is set, paid and cleared, and what happens when a show ends without paying or
 * outlives its button.
 */
#include <gtest/gtest.h>

#include "framework/BoosterPreset.h"
#include "platform/GameObject.h"
#include "shell/support/PurchaseFixture.h"

namespace brickyard {
namespace {

using test::PurchaseFixture;

class MonetizeButtonTest : public PurchaseFixture {};

constexpr Price kCoins30{PriceType::Coins, 30};
constexpr Price kAds3{PriceType::Ads, 3};

TEST_F(MonetizeButtonTest, CoinPricesOfferBuyOrGetCoinsASecondAfterThePriceIsSet) {
    struct Case {
        std::int32_t coins;
        const char* offered;
    };
    StartAds();
    // The balances sit around the price of 30: equal to it, one above, one short, and empty.
    for (const Case c :
         {Case{30, "buy"}, Case{31, "buy"}, Case{29, "getCoins"}, Case{0, "getCoins"}}) {
        SCOPED_TRACE(c.coins);
        Progress().SetCoins(c.coins);
        MonetizeButton& button = MakeButton();
        button.SetPrice("NumberLinesUndo", kCoins30);
        EXPECT_EQ(Control(button), "loading");
        // 0.9 s and then 1.1 s in total bracket the check at one second.
        Advance(0.9);
        EXPECT_EQ(Control(button), "loading");
        Advance(0.2);
        EXPECT_EQ(Control(button), c.offered);
        // Each case gets a new button, so its wait starts from the loading control again.
        scene->DestroyImmediate(button.gameObject());
    }
    EXPECT_EQ(completed, 0);
}

// Coins pay whatever the ad network does; only what needs an advertisement waits for one.
TEST_F(MonetizeButtonTest, BuyIsOfferedForCoinsInHandWithOrWithoutAnAdvertisement) {
    struct Case {
        const char* name;
        Price price;
        std::int32_t coins;
        float fill;
        const char* offered;
    };
    const Price coins150{PriceType::Coins, 150};
    // For a coin price the fill matters only when the balance is short: 100 against 150 gives
    // getCoins with an advertisement loaded and loading without one. An advertisement price
    // depends on the fill even with 200 coins in hand.
    const Case cases[] = {
        {"coins in hand, ad loaded", coins150, 200, 1, "buy"},
        {"coins in hand, no fill", coins150, 200, 0, "buy"},
        {"exactly the price, no fill", coins150, 150, 0, "buy"},
        {"short of coins, ad loaded", coins150, 100, 1, "getCoins"},
        {"short of coins, no fill", coins150, 100, 0, "loading"},
        {"advertisement price, ad loaded", kAds3, 200, 1, "watchAds"},
        {"advertisement price, no fill", kAds3, 200, 0, "loading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before StartAds, so that this case's services start with their own fill.
        Format(AdFormat::Rewarded).fill = c.fill;
        StartAds();
        Progress().SetCoins(c.coins);
        MonetizeButton& button = MakeButton();
        button.SetPrice("NumberLinesUndo", c.price);
        Advance(1.1);
        EXPECT_EQ(Control(button), c.offered);
        Advance(10.0);  // nothing changes by waiting
        EXPECT_EQ(Control(button), c.offered);
        if (Control(button) == "buy") {
            button.buy->onClick.Raise();
            // 200 coins leave 50, and exactly 150 leave 0.
            EXPECT_EQ(Progress().Coins(), c.coins - c.price.value);
            EXPECT_EQ(completed, 1);
        }
        completed = 0;
        // The button, the manager and the network all go before the next case calls StartAds;
        // otherwise that case would run beside services started with the previous fill.
        scene->DestroyImmediate(button.gameObject());
        scene->DestroyImmediate(manager->gameObject());
        scene->DestroyImmediate(network->gameObject());
        AdsManager::Reset();
    }
}

TEST_F(MonetizeButtonTest, WithNoAdvertisementCoinsThatArriveTurnLoadingIntoBuyAtTheNextCheck) {
    Format(AdFormat::Rewarded).fill = 0;
    StartAds();
    Progress().SetCoins(100);
    MonetizeButton& button = MakeButton();
    button.SetPrice("Make10", Price{PriceType::Coins, 150});
    // The checks at 1 s and 2 s have passed; the Advance below crosses the one at 3 s.
    Advance(2.1);
    ASSERT_EQ(Control(button), "loading");
    Progress().SetCoins(160);  // earned on the board, or paid by another show
    Advance(1.0);
    EXPECT_EQ(Control(button), "buy");
}

TEST_F(MonetizeButtonTest, BuyingWithCoinsChargesThePriceAndCompletesOnce) {
    StartAds();
    Progress().SetCoins(30);
    MonetizeButton& button = MakeButton();
    button.SetPrice("NumberLinesUndo", kCoins30);
    Advance(1.1);
    ASSERT_EQ(Control(button), "buy");
    button.buy->onClick.Raise();
    EXPECT_EQ(Progress().Coins(), 0);
    EXPECT_EQ(completed, 1);
}

TEST_F(MonetizeButtonTest, ShortOfCoinsOneGetCoinsAdvertisementPays25AndTheRefreshOffersBuy) {
    StartAds();
    Progress().SetCoins(29);
    MonetizeButton& button = MakeButton();
    button.SetPrice("NumberLinesUndo", kCoins30);
    Advance(1.1);
    ASSERT_EQ(Control(button), "getCoins");
    button.getCoins->onClick.Raise();
    WatchToTheEnd();
    // 29 + 25 = 54, which covers the price of 30. The next check therefore offers buy, but nothing
    // is bought until it is tapped, so the completion count stays 0.
    EXPECT_EQ(Progress().Coins(), 54);
    Advance(1.0);
    EXPECT_EQ(Control(button), "buy");
    EXPECT_EQ(completed, 0);
}

TEST_F(MonetizeButtonTest, CoinsSpentAfterBuyWasOfferedMakeTheTapChargeNothing) {
    StartAds();
    Progress().SetCoins(30);
    MonetizeButton& button = MakeButton();
    button.SetPrice("NumberLinesUndo", kCoins30);
    Advance(1.1);
    ASSERT_EQ(Control(button), "buy");
    Progress().SetCoins(10);  // another purchase button spent them
    // The tap compares the price with the balance as it is now, not as it was when buy was
    // offered. With 10 coins against 30 it charges nothing and goes back to loading until the next
    // check.
    button.buy->onClick.Raise();
    EXPECT_EQ(Progress().Coins(), 10);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Control(button), "loading");
    Advance(1.1);
    EXPECT_EQ(Control(button), "getCoins");
}

TEST_F(MonetizeButtonTest, WithNothingLoadedTheLoadingStaysAndIsCheckedAgainEverySecond) {
    Format(AdFormat::Rewarded).loadSeconds = 3.2f;  // loaded at 3.7 s, after the start-up's 0.5 s
    // No time is run at the start, so the button's seconds and the 3.7 s until loading count from
    // the same moment.
    StartAds(0.0);
    MonetizeButton& button = MakeButton();
    button.SetPrice("NumberLinesUndo", kCoins30);
    for (int second = 1; second <= 3; ++second) {
        Advance(1.0);
        EXPECT_EQ(Control(button), "loading") << second;
    }
    Advance(0.8);  // loaded by now; the next check, at 4 s, finds it
    EXPECT_EQ(Control(button), "loading");
    Advance(0.3);
    EXPECT_EQ(Control(button), "getCoins");
}

TEST_F(MonetizeButtonTest,
       AdvertisementsWatchedTowardsThePriceAreStoredAndCompleteWhenTheyReachIt) {
    StartAds();
    const std::string item = "NumberLinesExplosion";
    Progress().SetItemPurchaseProgress(item, 1);
    PriceLabel& label = MakeLabel();
    label.SetPrice(item, kAds3);
    // One of three advertisements is already stored, so 3 - 1 = 2 are left.
    EXPECT_EQ(label.priceText->text, "2");
    EXPECT_TRUE(label.adsIcon->activeSelf());
    EXPECT_FALSE(label.coinIcon->activeSelf());

    MonetizeButton& button = MakeButton();
    button.SetPrice(item, kAds3);
    // Each round waits for watchAds to be offered again. The stored progress goes from 1 to 2 to
    // 3, and only the last step completes the purchase.
    for (int watched = 0; watched < 2; ++watched) {
        Advance(1.1);
        ASSERT_EQ(Control(button), "watchAds");
        button.watchAds->onClick.Raise();
        WatchToTheEnd();
    }
    EXPECT_EQ(label.priceText->text, "0");
    EXPECT_EQ(Progress().GetItemPurchaseProgress(item), 3);
    EXPECT_EQ(completed, 1);
    // The progress stays after the purchase: the same item completes again at once.
    button.SetPrice(item, kAds3);
    EXPECT_EQ(completed, 2);
    // Past the price, nothing is left to pay rather than a debt.
    Progress().SetItemPurchaseProgress(item, 5);
    // The label follows the stored progress without another SetPrice; 3 - 5 is shown as 0, not -2.
    EXPECT_EQ(label.priceText->text, "0");
}

TEST_F(MonetizeButtonTest, AFreePriceCompletesInSetPrice) {
    StartAds();
    MonetizeButton& button = MakeButton();
    for (const Price free :
         {Price{PriceType::Coins, 0}, Price{PriceType::Ads, 0}, Price{PriceType::Coins, -4}}) {
        completed = 0;
        // Completion is raised before SetPrice returns, so no time is advanced here. Zero and
        // negative values both count as free.
        button.SetPrice("Make10", free);
        EXPECT_EQ(completed, 1);
    }
    // A price of -4 is not paid out as four coins.
    EXPECT_EQ(Progress().Coins(), 0);
}

TEST_F(MonetizeButtonTest, BothRequestsPendingAtOneRewardArePaidByIt) {
    StartAds();
    Progress().SetCoins(5);
    MonetizeButton& button = MakeButton();
    button.SetPrice("NumberLinesExplosion", kAds3);
    button.OnGetCoinsClick();  // the show opens and is held open while playing
    Advance(0.2);
    // The second request arrives while the first one's show is playing. It opens no show of its
    // own but leaves its flag set, so the one reward pays both: 5 + 25 = 30 coins and one step of
    // progress.
    button.OnWatchAdsClick();
    EXPECT_TRUE(button.isGetCoinsClicked);
    EXPECT_TRUE(button.isWatchAdsClicked);
    WatchToTheEnd();
    EXPECT_EQ(Progress().Coins(), 30);
    EXPECT_EQ(Progress().GetItemPurchaseProgress("NumberLinesExplosion"), 1);
    EXPECT_FALSE(button.isGetCoinsClicked);
    EXPECT_FALSE(button.isWatchAdsClicked);
}

TEST_F(MonetizeButtonTest, ARequestWithNothingLoadedLeavesNoFlagForALaterShowToPay) {
    Format(AdFormat::Rewarded).fill = 0;
    StartAds();
    Progress().SetCoins(5);
    MonetizeButton& button = MakeButton();
    button.SetPrice("NumberLinesExplosion", kAds3);
    button.OnWatchAdsClick();
    button.OnGetCoinsClick();
    // A flag kept after a failed request would be paid by the next reward, whatever that show was
    // opened for.
    EXPECT_FALSE(button.isWatchAdsClicked);
    EXPECT_FALSE(button.isGetCoinsClicked);
}

TEST_F(MonetizeButtonTest, AGameOverAdvertisementPaysThePurchaseButtonNothing) {
    StartAds();
    Progress().SetCoins(5);
    MonetizeButton& button = MakeButton();
    button.SetPrice("NumberLinesExplosion", kAds3);
    // The show is opened straight on the manager, so neither of the button's flags is set when the
    // reward arrives.
    manager->ShowRewarded(AdsManager::kGameOverReward, "");
    WatchToTheEnd();
    EXPECT_EQ(Progress().Coins(), 5);
    EXPECT_EQ(Progress().GetItemPurchaseProgress("NumberLinesExplosion"), 0);
}

TEST_F(MonetizeButtonTest, AShowClosedUnpaidClearsTheFlag) {
    StartAds();
    MonetizeButton& button = MakeButton();
    button.SetPrice("NumberLinesExplosion", kAds3);
    button.OnWatchAdsClick();
    Advance(0.2);
    // Closed before the reward is paid, so the request has to be dropped by the close itself.
    Unit(AdFormat::Rewarded).Close();
    Frames(2);
    EXPECT_FALSE(button.isWatchAdsClicked);
    Advance(1.0);  // loaded again: a game-over show's reward pays nothing here
    manager->ShowRewarded(AdsManager::kGameOverReward, "");
    WatchToTheEnd();
    EXPECT_EQ(Progress().GetItemPurchaseProgress("NumberLinesExplosion"), 0);
}

TEST_F(MonetizeButtonTest, ARewardAfterTheButtonIsGoneReachesOnlyTheLiveOne) {
    StartAds();
    Progress().SetCoins(5);
    MonetizeButton& old = MakeButton(nullptr, "Old");
    old.SetPrice("NumberLinesExplosion", kAds3);
    old.OnGetCoinsClick();
    Advance(0.2);
    scene->DestroyImmediate(old.gameObject());  // the scene reloads while the show plays
    MonetizeButton& fresh = MakeButton(nullptr, "Fresh");
    fresh.SetPrice("NumberLinesExplosion", kAds3);
    EXPECT_EQ(MonetizeButton::Instance(), &fresh);
    WatchToTheEnd();
    // The request went with the old button. The fresh one has no flag set, so the reward of the
    // show still playing adds nothing; only its own request below brings 5 + 25 = 30.
    EXPECT_EQ(Progress().Coins(), 5);
    Advance(1.0);
    fresh.OnGetCoinsClick();
    WatchToTheEnd();
    EXPECT_EQ(Progress().Coins(), 30);
}

}  // namespace
}  // namespace brickyard
