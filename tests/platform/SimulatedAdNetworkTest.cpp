/*
 * Drives a simulated advertising network through loading, showing and closing, and checks how its
 * settings are read. A test that needs its own chances or times sets them before fetching the
 * network, then subscribes to a unit's events and steps frames or advances time to see them arrive
 * in order. Chances of 0 or 1 keep the results repeatable. The settings tests lay JSON over
 * existing values and check that bad input is logged and leaves those values in place.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/AdServicesConfig.h"
#include "platform/Log.h"
#include "platform/SimulatedAdNetwork.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

class SimulatedAdNetworkTest : public test::SceneFixture {
protected:
    // Builds the network on first use and copies the settings in then, so a test must finish with
    // Format before its first call here; later changes to the fixture's simulation would not reach
    // the network.
    SimulatedAdNetwork& Network() {
        if (!network) {
            GameObject& root = Make("AdNetwork");
            Scene::BuildScope scope(*scene);
            network = root.AddComponent<SimulatedAdNetwork>();
            network->simulation = simulation;
        }
        return *network;
    }
    AdFormatSimulation& Format(AdFormat format) {
        return simulation.formats[AdFormatIndex(format)];
    }
    // Records every event of a unit, in order.
    void Watch(AdUnit& unit) {
        unit.Loaded.Subscribe([this] { events.push_back("Loaded"); });
        unit.LoadFailed.Subscribe([this](const std::string&) { events.push_back("LoadFailed"); });
        unit.Opened.Subscribe([this] { events.push_back("Opened"); });
        unit.OpenFailed.Subscribe([this](const std::string&) { events.push_back("OpenFailed"); });
        unit.RewardEarned.Subscribe([this] { events.push_back("RewardEarned"); });
        unit.Closed.Subscribe([this] { events.push_back("Closed"); });
    }
    bool Shown(const char* name) const {
        // A missing overlay and an inactive one both count as not shown.
        const GameObject* overlay = scene->Find(std::string("AdNetwork/") + name);
        return overlay && overlay->activeInHierarchy();
    }

    AdSimulation simulation;
    Ref<SimulatedAdNetwork> network;
    std::vector<std::string> events;
};

TEST_F(SimulatedAdNetworkTest, ARewardedAdLoadsPlaysItsShowTimeInRealTimePaysAndClosesItself) {
    Format(AdFormat::Rewarded) = {
        .loadSeconds = 0.5f, .fill = 1, .openFailure = 0, .showSeconds = 2};
    AdUnit& ad = Network().Rewarded("0123456789abcdef");
    Watch(ad);
    ad.Load();
    EXPECT_TRUE(events.empty());  // never inside the call
    Advance(0.5);
    Frames(1);
    ASSERT_EQ(events, std::vector<std::string>{"Loaded"});
    Time::SetTimeScale(0);  // a paused game does not hold up an advertisement
    ad.Show();
    EXPECT_FALSE(ad.IsLoaded());  // used up at once
    Frames(2);
    EXPECT_TRUE(Shown("Rewarded"));
    // Two frames and 1.9 s come to about 1.93 s, short of the 2 s show; the next 0.2 s goes past
    // it.
    Advance(1.9);
    EXPECT_EQ(events, (std::vector<std::string>{"Loaded", "Opened"}));
    Advance(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"Loaded", "Opened", "RewardEarned", "Closed"}));
    EXPECT_FALSE(Shown("Rewarded"));
    EXPECT_EQ(scene->PendingRoutineCount(), 0u);
}

TEST_F(SimulatedAdNetworkTest, CloseEndsAShowEarlyWithoutItsReward) {
    Format(AdFormat::Rewarded).showSeconds = 5;
    AdUnit& ad = Network().Rewarded("0123456789abcdef");
    Watch(ad);
    ad.Load();
    Advance(1);
    ad.Show();
    Frames(3);
    // Called about 0.05 s into a 5 s show, long before the reward is due. Closed has to arrive
    // within the call, as no frame runs before the check.
    network->Unit(AdFormat::Rewarded)->Close();
    EXPECT_EQ(events, (std::vector<std::string>{"Loaded", "Opened", "Closed"}));
    EXPECT_FALSE(Shown("Rewarded"));
    EXPECT_EQ(scene->PendingRoutineCount(), 0u);
}

TEST_F(SimulatedAdNetworkTest, AShowWithNoneLoadedOrASecondShowFailsToOpen) {
    AdUnit& ad = Network().Interstitial("0123456789abcdef");
    Watch(ad);
    ad.Show();
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"OpenFailed"});
    ad.Load();
    Advance(1);
    ad.Show();
    // The first Show uses up the loaded advertisement, so this one finds none, and its failure is
    // reported after Opened.
    ad.Show();
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"OpenFailed", "Loaded", "Opened", "OpenFailed"}));
}

TEST_F(SimulatedAdNetworkTest, FillAndOpenFailureDecideByChance) {
    struct Case {
        float fill, openFailure;
        std::vector<std::string> expected;
    };
    // With no fill the later Show has nothing to open, so LoadFailed is followed by OpenFailed;
    // with fill 1 the open failure chance alone decides.
    const Case cases[] = {{0, 0, {"LoadFailed", "OpenFailed"}},
                          {1, 1, {"Loaded", "OpenFailed"}},
                          {1, 0, {"Loaded", "Opened"}}};
    for (const Case& c : cases) {
        scene = std::make_unique<Scene>();
        // Makes Network() build a new component in the new scene, with this case's settings.
        network = nullptr;
        events.clear();
        Format(AdFormat::Interstitial) = {
            .loadSeconds = 0, .fill = c.fill, .openFailure = c.openFailure};
        AdUnit& ad = Network().Interstitial("0123456789abcdef");
        Watch(ad);
        ad.Load();
        Frames(2);
        ad.Show();
        Frames(2);
        EXPECT_EQ(events, c.expected) << c.fill << " " << c.openFailure;
    }
}

TEST_F(SimulatedAdNetworkTest, ASecondInitialiseSetsNothingUpAgainAndTellsEachHandlerOnce) {
    // Starting up fails on purpose: handlers must hear of a failure just as of a success, and
    // still only once.
    simulation.mediationInit = {.seconds = 0.5f, .fails = true};
    SimulatedAdNetwork& ads = Network();
    GameObject& owner = Make("Owner");
    std::vector<std::string> told;
    ads.SubscribeInitialized(
        [&](bool ok, const std::string&) { told.push_back(ok ? "first ok" : "first failed"); },
        owner);
    ads.Initialize("key");
    ads.Initialize("key");  // while starting
    Advance(1);
    // Subscribed after the start has finished, this handler must still be told the result, without
    // the first being told again.
    ads.SubscribeInitialized(
        [&](bool ok, const std::string&) { told.push_back(ok ? "second ok" : "second failed"); },
        owner);
    ads.Initialize("key");  // once started
    Frames(2);
    EXPECT_EQ(told, (std::vector<std::string>{"first failed", "second failed"}));
}

TEST_F(SimulatedAdNetworkTest, ViewsShowWhileLoadedAndWanted) {
    AdUnit& native = Network().CreateNative("0123456789abcdef",
                                            {AdPlacement::Position::Centered, {}, {600, 500}});
    // Show only records the wish here; the view appears once Load completes, with no second Show.
    native.Show();
    EXPECT_FALSE(Shown("Native"));  // nothing loaded yet
    native.Load();
    Advance(1);
    EXPECT_TRUE(Shown("Native"));
    native.Hide();
    EXPECT_FALSE(Shown("Native"));
    AdUnit& banner = network->CreateBanner("0123456789abcdef",
                                           {AdPlacement::Position::BottomCenter, {}, {440, 68}});
    banner.Load();
    Advance(1);
    // The banner appears without a call to Show, so it counts as wanted from its creation.
    EXPECT_TRUE(Shown("Banner"));
    network->DestroyBanner(banner);
    EXPECT_FALSE(Shown("Banner"));
}

#ifndef NDEBUG
TEST_F(SimulatedAdNetworkTest, TestBuildsRefuseUseOffTheMainThread) {
    AdUnit& ad = Network().Interstitial("0123456789abcdef");
    bool refused = false;
    std::thread other([&] {
        // Caught on the thread itself, because an exception leaving a std::thread function ends
        // the process. The join before the check makes the write to refused visible here.
        try {
            ad.Load();
        } catch (const std::logic_error&) {
            refused = true;
        }
    });
    other.join();
    EXPECT_TRUE(refused);
}
#endif

// ---- settings ------------------------------------------------------------------------------

TEST(AdServicesConfigTest, AnOverlayReplacesOnlyWhatItHolds) {
    test::TempDir dir;
    const auto file = dir / "services.json";
    std::ofstream(file)
        << R"({"loadingPanelSeconds": 0, "simulation": {"formats": {"rewarded": {"fill": 0.25}}}})";
    const AdServicesConfig shipped = AdServicesConfig::Load();
    const AdServicesConfig config = AdServicesConfig::Load(file);
    EXPECT_EQ(config.loadingPanelSeconds, 0.0f);
    EXPECT_EQ(config.simulation.Of(AdFormat::Rewarded).fill, 0.25f);
    // The overlay gives the rewarded format a fill alone, so merging has to go member by member
    // and not replace the whole format.
    EXPECT_EQ(config.simulation.Of(AdFormat::Rewarded).showSeconds,
              shipped.simulation.Of(AdFormat::Rewarded).showSeconds);
    EXPECT_EQ(config.AdUnitId(AdFormat::MRec), shipped.AdUnitId(AdFormat::MRec));
    // These values come from the shipped settings; editing those means changing them here and in
    // the broken overlay test.
    EXPECT_EQ(shipped.loadingPanelSeconds, 8.0f);
    EXPECT_EQ(shipped.simulation.Of(AdFormat::Banner).loadSeconds, 0.5f);
}

TEST(AdServicesConfigTest, BadMembersAreLoggedByNameAndKeepWhatWasThere) {
    const struct {
        const char* text;
        // The quotes are part of the match, so 'simulation' fits only that path and not
        // 'simulation.seed'.
        const char* named;
    } cases[] = {
        {R"({"loadingPanelSeconds": "soon"})", "'loadingPanelSeconds'"},
        {R"({"simulation": {"formats": {"banner": {"fill": 1.5}}}})",
         "'simulation.formats.banner.fill'"},
        {R"({"simulation": {"seed": -3}})", "'simulation.seed'"},
        {R"({"mediation": {"sdkKey": 7}})", "'mediation.sdkKey'"},
        {R"({"simulation": []})", "'simulation'"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        AdServicesConfig config;
        // Reads over default values, so a refused member must leave what a fresh config holds.
        AdServicesConfig::Read(Json::parse(c.text), config);
        const AdServicesConfig fresh;
        EXPECT_EQ(config.loadingPanelSeconds, fresh.loadingPanelSeconds);
        EXPECT_EQ(config.simulation.Of(AdFormat::Banner).fill, 1.0f);
        EXPECT_EQ(config.simulation.seed, fresh.simulation.seed);
        EXPECT_EQ(config.sdkKey, "");
        ASSERT_EQ(log.Errors().size(), 1u) << c.text;
        EXPECT_NE(log.Errors()[0].find(c.named), std::string::npos) << log.Errors()[0];
    }
}

TEST(AdServicesConfigTest, AnUnreadableOverlayKeepsTheShippedSettings) {
    test::TempDir dir;
    const auto file = dir / "broken.json";
    std::ofstream(file) << "{ not json";
    LogCapture log;
    const AdServicesConfig config = AdServicesConfig::Load(file);
    // The text does not parse, so nothing of the overlay applies and the 8 comes from the shipped
    // settings.
    EXPECT_EQ(config.loadingPanelSeconds, 8.0f);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace brickyard
