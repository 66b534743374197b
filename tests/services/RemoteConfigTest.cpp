// The remote switch of the app-open advertisement and the launch analytics, on the
// simulated ad network and the local remote configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/CurlHttpClient.h"
#include "platform/EventExecutor.h"
#include "platform/JsonLinesAnalytics.h"
#include "platform/LocalRemoteConfig.h"
#include "services/AnalyticsStartup.h"
#include "services/RemoteConfig.h"
#include "services/support/AdsFixture.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

// Builds the ad services and the online services into one scene, with a temporary folder for the
// switch file and the analytics output. Tests adjust the settings, the source or the load time
// first, then call Launch, then RunUntil, because Launch hands the settings over to the
// components.
class RemoteConfigTest : public test::AdsFixture {
protected:
    RemoteConfigTest() {
        EventExecutor::Reset();
        settings.source = (dir / "remote.json").string();
        // The defaults describe a launch that works: the switch is on and is read after half a
        // second. A test changes only what it is about.
        WriteSource(R"({"config_aoa_bool": true})");
        settings.fetchDelaySeconds = 0.5f;
    }
    ~RemoteConfigTest() override {
        // Takes the components down before the executor is reset, and before the temporary folder,
        // a member, is removed.
        scene.reset();
        EventExecutor::Reset();
    }

    // Replaces the whole file. The stream is a temporary, so it is closed, and the text written
    // out, by the end of the statement.
    void WriteSource(const std::string& text) const { std::ofstream(dir / "remote.json") << text; }
    // The app-open advertisement finishes loading `seconds` after launch.
    void AppOpenLoadsAt(float seconds) {
        // Loading begins once mediation has initialised, so that time is taken off: if
        // initialisation takes 1 s, an ad wanted at 4 s gets a load time of 3 s. Must be called
        // before Launch, with a time no shorter than the initialisation.
        Format(AdFormat::AppOpen).loadSeconds = seconds - config.simulation.mediationInit.seconds;
    }

    // The ad services, then the online ones, as the app builds them.
    void Launch() {
        StartAds(0.0);
        // Turns off the manager's own showing on load, so that an app-open ad can appear only
        // through the remote switch.
        manager->showAppOpenOnLoad = false;
        Scene::BuildScope scope(*scene);
        GameObject& root = Make("OnlineServices");
        root.AddComponent<EventExecutor>();
        LocalRemoteConfig& local = root.AddComponent<LocalRemoteConfig>();
        local.settings = settings;
        local.http = std::make_shared<CurlHttpClient>();
        RemoteConfig& made = root.AddComponent<RemoteConfig>();
        made.remoteConfig = InterfaceRef<RemoteConfigService>(local);
        made.mediation = InterfaceRef<AdMediationService>(*network);
        made.config = config;
        AnalyticsStartup& analytics = root.AddComponent<AnalyticsStartup>();
        // The same service that RemoteConfig uses, so the recorded launch message and the fetch
        // depend on one availability result.
        analytics.services = InterfaceRef<RemoteConfigService>(local);
        analytics.analytics = std::make_shared<JsonLinesAnalytics>(dir / "analytics.jsonl");
        remote = made;
    }
    // Takes a time since launch, not a duration, so successive calls in a test do not add up. If
    // that time has passed, no frame runs.
    void RunUntil(double seconds) {
        // The small tolerance keeps rounding in the summed steps from adding one frame too many.
        while (Time::realtimeSinceStartup() < seconds - 1e-6) {
            EventExecutor::WaitForWorkInFlight();
            scene->Frame(kStep);
        }
    }
    // Read from the log because the ad closes by itself; the line remains after the ad has gone.
    bool AppOpenShown() const { return log.Contains("AdsManager: app-open opened"); }
    long Lines(const std::string& text) const {
        const auto lines = log.Texts();
        return std::count(lines.begin(), lines.end(), text);
    }
    // Reads one JSON object per line. A file that was not written gives an empty list, while a
    // malformed line throws and fails the test.
    std::vector<Json> Events() const {
        std::vector<Json> events;
        std::ifstream in(dir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) events.push_back(Json::parse(line));
        return events;
    }
    // Searches within the lines, since this message is only part of the logged text.
    bool Elapsed() const {
        const auto lines = log.Texts();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("the app-open window has elapsed") != std::string::npos;
        });
    }

    test::TempDir dir;
    OnlineServicesConfig::RemoteConfig settings;
    Ref<RemoteConfig> remote;
};

// One timeline for the app-open window, in seconds since launch. A negative time switches its
// check off, and a negative shownBy also means that the ad must not appear.
struct WindowCase {
    const char* name;
    bool switchValue;
    float loadedAt;
    float switchReadAt;
    double notShownAt;  // < 0: no such check
    double shownBy;     // < 0: never shown
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

class AppOpenWindowTest : public RemoteConfigTest,
                          public ::testing::WithParamInterface<WindowCase> {};

TEST_P(AppOpenWindowTest, ShownOnlyWhenTheSwitchIsOnWithinTheFirstTenSeconds) {
    const WindowCase& c = GetParam();
    WriteSource(c.switchValue ? R"({"config_aoa_bool": true})" : R"({"config_aoa_bool": false})");
    // The fetch delay stands for the moment the switch is read, so it can fall before or after the
    // ad has loaded.
    settings.fetchDelaySeconds = c.switchReadAt;
    AppOpenLoadsAt(c.loadedAt);
    Launch();
    if (c.notShownAt >= 0) {
        RunUntil(c.notShownAt);
        EXPECT_FALSE(AppOpenShown()) << "at " << c.notShownAt << " s";
    }
    // Cases without a showing run to 13 s, past both the ten-second window and the latest load at
    // 12 s, so an ad that came late would be noticed.
    RunUntil(c.shownBy >= 0 ? c.shownBy : 13.0);
    EXPECT_EQ(AppOpenShown(), c.shownBy >= 0);
    // The window's end is reported only if the ad was not shown, so exactly one of the two lines
    // is expected.
    EXPECT_EQ(Elapsed(), c.shownBy < 0);
    // Holds for the ad that loads at 12 s too: the switch is read as on, and only the window keeps
    // the ad away.
    EXPECT_EQ(remote->remoteConfigAOA, c.switchValue);
}

INSTANTIATE_TEST_SUITE_P(
    Window, AppOpenWindowTest,
    ::testing::Values(WindowCase{"LoadedAt4sShownAtOnce", true, 4.0f, 0.5f, 3.95, 4.1},
                      WindowCase{"LoadedAt12sNotShown", true, 12.0f, 0.5f, -1, -1},
                      WindowCase{"LoadedAt3sSwitchAt6sShownAtTheNextCheck", true, 3.0f, 6.0f, 5.95,
                                 7.1},
                      WindowCase{"SwitchOffNeverShown", false, 4.0f, 0.5f, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// With the switch governing the app-open advertisement, the launch cover (8 s at most)
// waits only while the switch may still let one show.
struct SwitchCoverCase {
    const char* name;
    const char* availability;
    bool switchValue;
    float fill;
    float loadedAt;
    double upAt;    // still covered then
    double downBy;  // lowered by then
};

void PrintTo(const SwitchCoverCase& c, std::ostream* out) {
    *out << c.name;
}

class SwitchCoverTest : public RemoteConfigTest,
                        public ::testing::WithParamInterface<SwitchCoverCase> {};

TEST_P(SwitchCoverTest, TheLaunchCoverLowersOnceTheSwitchRulesTheAdvertisementOut) {
    const SwitchCoverCase& c = GetParam();
    config.loadingPanelSeconds = 8;
    settings.availability = c.availability;
    WriteSource(c.switchValue ? R"({"config_aoa_bool": true})" : R"({"config_aoa_bool": false})");
    Format(AdFormat::AppOpen).fill = c.fill;
    AppOpenLoadsAt(c.loadedAt);
    Launch();
    if (c.upAt > 0) {
        RunUntil(c.upAt);
        EXPECT_TRUE(LoadingShown()) << "at " << c.upAt << " s";
    }
    RunUntil(c.downBy);
    EXPECT_FALSE(LoadingShown()) << "at " << c.downBy << " s";
}

// The switch is read 0.5 s after launch.
INSTANTIATE_TEST_SUITE_P(
    Switch, SwitchCoverTest,
    ::testing::Values(
        SwitchCoverCase{"SwitchOffLowersOnceRead", "available", false, 1, 4.0f, 0.45, 0.6},
        SwitchCoverCase{"NoSwitchWithoutTheService", "missing", true, 1, 4.0f, 0, 0.1},
        SwitchCoverCase{"SwitchOnWaitsForTheShowToClose", "available", true, 1, 4.0f, 4.9, 5.2},
        SwitchCoverCase{"SwitchOnAndNoneLoaded", "available", true, 0, 4.0f, 3.9, 4.1},
        SwitchCoverCase{"SwitchOnAndLoadedTooLateKeepsItsEightSeconds", "available", true, 1, 12.0f,
                        7.9, 8.1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigTest, WithoutTheServicesAvailableNothingIsFetchedAndOneFailureIsRecorded) {
    settings.availability = "missing dependencies";
    // The ad is ready early and the source still says true, so only the missing services can keep
    // it from showing.
    AppOpenLoadsAt(2.0f);
    Launch();
    RunUntil(12.0);
    EXPECT_EQ(Lines("RemoteConfig: fetching data..."), 0);
    EXPECT_FALSE(remote->remoteConfigAOA);
    EXPECT_EQ(remote->dependencyStatus, "missing dependencies");
    EXPECT_FALSE(AppOpenShown());
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (Json{{"event", "app_startup"}, {"params", {{"Message", "Failure"}}}}));
}

TEST_F(RemoteConfigTest, AvailableServicesRecordOneSuccess) {
    Launch();
    RunUntil(3.0);
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"]["Message"], "Success");
}

struct OutcomeCase {
    const char* outcome;
    // Only the start is compared, because the throttled message goes on with text that varies.
    const char* line;  // how the line starts
};

void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << c.outcome;
}

class FetchOutcomeTest : public RemoteConfigTest,
                         public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(FetchOutcomeTest, AFetchThatIsNotASuccessLeavesTheSwitchAsItWas) {
    settings.fetchOutcome = GetParam().outcome;
    Launch();
    RunUntil(2.0);
    const auto lines = log.Texts();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        // With a start position of 0, rfind can match only at the beginning of the line.
        return line.rfind(GetParam().line, 0) == 0;
    }));
    // The source still holds true, so the missing data line and the unset switch show that no
    // value was taken over.
    EXPECT_EQ(Lines("Current Data:"), 0);
    EXPECT_FALSE(remote->remoteConfigAOA);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, FetchOutcomeTest,
                         ::testing::Values(OutcomeCase{"throttled", "Fetch throttled until "},
                                           OutcomeCase{"error", "Fetch failed for unknown reason"},
                                           OutcomeCase{"pending",
                                                       "Latest Fetch call still pending."}),
                         [](const auto& info) { return std::string(info.param.outcome); });

// The sources are an empty file, broken JSON, the text "true" in place of a boolean, an array, and
// an object without the key. Each must count as a failed fetch and not as a switch that is off.
class UnusableSourceTest : public RemoteConfigTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(UnusableSourceTest, IsAFailedFetch) {
    WriteSource(GetParam());
    Launch();
    RunUntil(1.5);
    EXPECT_EQ(Lines("Fetch failed for unknown reason"), 1);
    EXPECT_FALSE(remote->remoteConfigAOA);
}

// No name generator here: these strings hold characters that GoogleTest does not allow in test
// names, so the cases are numbered.
INSTANTIATE_TEST_SUITE_P(Sources, UnusableSourceTest,
                         ::testing::Values("", "{not json", R"({"config_aoa_bool": "true"})",
                                           R"([true])", R"({"other": true})"));

TEST_F(RemoteConfigTest, AMissingSourceIsAFailedFetch) {
    settings.source = (dir / "nowhere.json").string();
    Launch();
    // One second after the fetch delay of 0.5 s, so the failure has been logged; the count of 1
    // also rules out a repeated report.
    RunUntil(1.5);
    EXPECT_EQ(Lines("Fetch failed for unknown reason"), 1);
}

TEST_F(RemoteConfigTest, TheSwitchIsReadFromALocalPage) {
    test::LocalHttpServer server;
    server.Serve(test::LocalHttpServer::Answer::Page(R"({"config_aoa_bool": true})"));
    settings.source = server.Url("/config.json");
    Launch();
    RunUntil(2.0);
    EXPECT_TRUE(remote->remoteConfigAOA);
    // The path of the address reaches the server unchanged, and the page is asked for once.
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"/config.json"});
}

TEST_F(RemoteConfigTest, APageThatFailsIsAFailedFetch) {
    test::LocalHttpServer server;
    // The body would be a valid switch, so the 404 status alone makes this fetch fail.
    server.Serve(test::LocalHttpServer::Answer::Page(R"({"config_aoa_bool": true})", 404));
    settings.source = server.Url();
    Launch();
    RunUntil(2.0);
    EXPECT_FALSE(remote->remoteConfigAOA);
    EXPECT_EQ(Lines("Fetch failed for unknown reason"), 1);
}

struct LoggedAnswerCase {
    const char* name;
    test::LocalHttpServer::Answer answer;
};

void PrintTo(const LoggedAnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class LoggedAnswerTest : public RemoteConfigTest,
                         public ::testing::WithParamInterface<LoggedAnswerCase> {};

// The source's secrets stay out of the log, and the log quotes no more of an answer than a
// line can take.
TEST_P(LoggedAnswerTest, TheErrorNamesTheSourceWithoutItsSecretsInOneShortLine) {
    test::LocalHttpServer server;
    server.Serve(GetParam().answer);
    const std::string place = server.Url("/path").substr(std::string("http://").size());
    settings.source = "http://alice:s3cr3t@" + place + "?key=t0k3n#fr4g";
    Launch();
    RunUntil(2.0);
    EXPECT_EQ(Lines("Fetch failed for unknown reason"), 1);
    const auto errors = log.Errors();
    const auto named = std::find_if(errors.begin(), errors.end(), [&](const std::string& line) {
        return line.find("remote config: http://" + place) != std::string::npos;
    });
    EXPECT_NE(named, errors.end()) << ::testing::PrintToString(errors);
    for (const std::string& line : log.Texts()) {
        SCOPED_TRACE(line.substr(0, 200));
        for (const char* secret : {"alice", "s3cr3t", "key=", "t0k3n", "fr4g"})
            EXPECT_EQ(line.find(secret), std::string::npos) << secret;
        EXPECT_LE(line.size(), 600u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LoggedAnswerTest,
    ::testing::Values(
        LoggedAnswerCase{"NotFound", test::LocalHttpServer::Answer::Page("{}", 404)},
        LoggedAnswerCase{"NoSwitch", test::LocalHttpServer::Answer::Page(R"({"other": 1})")},
        LoggedAnswerCase{"A200KiloByteString",
                         test::LocalHttpServer::Answer::Page("\"" + std::string(200 * 1024, 'x'))},
        LoggedAnswerCase{"EndlessContinuationBytes",
                         test::LocalHttpServer::Answer::Endless("\x80")}),
    [](const auto& info) { return std::string(info.param.name); });

// The manager and RemoteConfig both start the same network, and each logs its own line when it is
// ready. A load begun for each start would show up as a second loaded line.
TEST_F(RemoteConfigTest, TheSecondMediationStartSetsNothingUpTwiceAndShareTheOneLoad) {
    AppOpenLoadsAt(2.0f);
    Launch();
    RunUntil(4.0);
    EXPECT_EQ(Lines("AdsManager: mediation initialised"), 1);
    EXPECT_EQ(Lines("RemoteConfig: mediation initialised"), 1);
    EXPECT_EQ(Lines("AdsManager: app-open loaded"), 1);
    EXPECT_EQ(Lines("AdsManager: app-open opened"), 1);  // shown once, by the switch
}

}  // namespace
}  // namespace brickyard
