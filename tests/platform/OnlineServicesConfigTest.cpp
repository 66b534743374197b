// The online services' settings: the shipped ones, an overlay, and the names in them.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Log.h"
#include "platform/OnlineServicesConfig.h"
#include "platform/Resources.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

class OnlineServicesConfigTest : public ::testing::Test {
protected:
    // The stream is a temporary and closes before Load opens the file. A second call in the same
    // test truncates the file, so overlays do not add up.
    OnlineServicesConfig Overlay(const Json& json) {
        std::ofstream(dir / "services.json") << json.dump();
        return OnlineServicesConfig::Load(dir / "services.json");
    }
    test::TempDir dir;
    // Errors collect here over the whole test, so a test that loads several times and counts them
    // has to clear it in between.
    LogCapture log;
};

TEST_F(OnlineServicesConfigTest, TheShippedSettingsTestNoPageAndReadTheSwitchBesideThem) {
    const auto config = OnlineServicesConfig::Load();
    EXPECT_EQ(config.connectivity.url, "");
    EXPECT_EQ(config.connectivity.timeoutSeconds, 5.0f);
    // The source comes back as a full path, while the analytics file further down stays a bare
    // name.
    EXPECT_EQ(config.remoteConfig.source, (Resources::Root() / "RemoteConfig.json").string());
    EXPECT_EQ(config.remoteConfig.availability, "available");
    EXPECT_EQ(config.remoteConfig.fetchOutcome, "success");
    EXPECT_EQ(config.analytics.file, "analytics.jsonl");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(OnlineServicesConfigTest, AnOverlaysNamesResolveBesideItAndItsMissingMembersKeepTheShipped) {
    const auto config = Overlay({{"remoteConfig", {{"source", "switch.json"}}},
                                 {"connectivity", {{"url", "http://127.0.0.1:9/"}}}});
    EXPECT_EQ(config.remoteConfig.source, (dir / "switch.json").string());
    EXPECT_EQ(config.connectivity.url, "http://127.0.0.1:9/");
    EXPECT_EQ(config.connectivity.timeoutSeconds, 5.0f);
    // The overlay did set another member of remoteConfig, so the merge goes member by member and
    // does not replace the whole object.
    EXPECT_EQ(config.remoteConfig.fetchDelaySeconds, 0.5f);
}

TEST_F(OnlineServicesConfigTest, NamesThatLeaveTheirFolderAreRefusedAndLogged) {
    // The last name starts inside the folder and still leaves it: one step down into "a", then two
    // up.
    for (const char* source :
         {"../secret.json", "/etc/passwd", "file:///etc/passwd", "a/../../b"}) {
        SCOPED_TRACE(source);
        log.Clear();
        // A refused source ends up empty and does not fall back to the shipped switch file.
        EXPECT_EQ(Overlay({{"remoteConfig", {{"source", source}}}}).remoteConfig.source, "");
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    // The rule for the analytics file is stricter: "logs/analytics.jsonl" would stay below the
    // folder and is turned down as well, because a bare file name is wanted. Here the shipped name
    // is kept.
    for (const char* file : {"../analytics.jsonl", "logs/analytics.jsonl", "/tmp/a"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Overlay({{"analytics", {{"file", file}}}}).analytics.file, "analytics.jsonl");
    }
}

TEST_F(OnlineServicesConfigTest, MembersOfTheWrongKindKeepWhatWasThere) {
    const auto config =
        Overlay({{"remoteConfig", {{"fetchOutcome", "sometimes"}, {"fetchDelaySeconds", -1}}},
                 {"connectivity", {{"url", 5}, {"timeoutSeconds", "long"}}},
                 {"analytics", "file"}});
    EXPECT_EQ(config.remoteConfig.fetchOutcome, "success");
    EXPECT_EQ(config.remoteConfig.fetchDelaySeconds, 0.5f);
    EXPECT_EQ(config.connectivity.url, "");
    EXPECT_EQ(config.connectivity.timeoutSeconds, 5.0f);
    EXPECT_EQ(config.analytics.file, "analytics.jsonl");
    // One error for each bad member: fetchOutcome, fetchDelaySeconds, url, timeoutSeconds, and
    // analytics itself, which is no object. One bad member does not stop the others from being
    // looked at.
    EXPECT_EQ(log.Errors().size(), 5u);
}

// The connectivity object is the whole of what the overlay sets, so a url or timeout it leaves out
// is expected to come back as shipped: no url, and 5 seconds.
struct TestPageCase {
    const char* name;
    Json connectivity;
    std::string url;
    float timeoutSeconds;
    std::size_t errors;
};

void PrintTo(const TestPageCase& c, std::ostream* out) {
    *out << c.name;
}

// The base fixture is already a Test, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TestPageSettingsTest : public OnlineServicesConfigTest,
                             public ::testing::WithParamInterface<TestPageCase> {};

// A fixed-step run waits for the test page's answer: its timeout has a ceiling; and only
// an http(s) page is tested at all.
TEST_P(TestPageSettingsTest, AreReadWithinTheirBounds) {
    const TestPageCase& c = GetParam();
    const auto config = Overlay({{"connectivity", c.connectivity}});
    EXPECT_EQ(config.connectivity.url, c.url);
    EXPECT_EQ(config.connectivity.timeoutSeconds, c.timeoutSeconds);
    EXPECT_EQ(log.Errors().size(), c.errors) << ::testing::PrintToString(log.Errors());
}

// A timeout of 3600 or 30.5 becomes 30 with one error, while 30 itself passes silently. A url with
// an unsupported scheme, or with none, is logged and leaves the shipped empty one; an url set to
// empty is accepted without an error. The float values are exact in binary, so plain equality
// works.
INSTANTIATE_TEST_SUITE_P(
    Settings, TestPageSettingsTest,
    ::testing::Values(
        TestPageCase{"AnHourIsCutToTheCeiling", {{"timeoutSeconds", 3600}}, "", 30.0f, 1},
        TestPageCase{"JustAboveTheCeiling", {{"timeoutSeconds", 30.5}}, "", 30.0f, 1},
        TestPageCase{"TheCeilingItself", {{"timeoutSeconds", 30}}, "", 30.0f, 0},
        TestPageCase{"BelowTheCeiling", {{"timeoutSeconds", 12.5}}, "", 12.5f, 0},
        TestPageCase{
            "AnHttpsPage", {{"url", "https://example.test/"}}, "https://example.test/", 5.0f, 0},
        TestPageCase{"AFileAddress", {{"url", "file:///etc/hostname"}}, "", 5.0f, 1},
        TestPageCase{"AnotherProtocol", {{"url", "ftp://127.0.0.1/"}}, "", 5.0f, 1},
        TestPageCase{"NoScheme", {{"url", "127.0.0.1:8000"}}, "", 5.0f, 1},
        TestPageCase{"EmptyMeansNoTest", {{"url", ""}}, "", 5.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brickyard
