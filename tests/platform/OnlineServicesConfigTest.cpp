// The online services' settings: the shipped ones, an overlay, and the names in them.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Log.h"
#include "platform/OnlineServicesConfig.h"
#include "platform/Resources.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

// Each test gets its own directory for the overlay file and a capture of the log, so both the
// resolved paths and the number of errors can be checked.
class OnlineServicesConfigTest : public ::testing::Test {
protected:
    OnlineServicesConfig Overlay(const Json& json) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // Load reads the file.
        std::ofstream(dir / "services.json") << json.dump();
        return OnlineServicesConfig::Load(dir / "services.json");
    }
    test::TempDir dir;
    LogCapture log;
};

TEST_F(OnlineServicesConfigTest, TheShippedSettingsTestNoPageAndReadTheSwitchBesideThem) {
    const auto config = OnlineServicesConfig::Load();
    EXPECT_EQ(config.connectivity.url, "");
    EXPECT_EQ(config.connectivity.timeoutSeconds, 5.0f);
    EXPECT_EQ(config.remoteConfig.source, (Resources::Root() / "RemoteConfig.json").string());
    EXPECT_EQ(config.remoteConfig.availability, "available");
    EXPECT_EQ(config.remoteConfig.fetchOutcome, "success");
    EXPECT_EQ(config.analytics.file, "analytics.jsonl");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(OnlineServicesConfigTest, AnOverlaysNamesResolveBesideItAndItsMissingMembersKeepTheShipped) {
    // One member is given in each of two sections; the others in those sections are not reset by
    // it.
    const auto config = Overlay({{"remoteConfig", {{"source", "switch.json"}}},
                                 {"connectivity", {{"url", "http://127.0.0.1:9/"}}}});
    EXPECT_EQ(config.remoteConfig.source, (dir / "switch.json").string());
    EXPECT_EQ(config.connectivity.url, "http://127.0.0.1:9/");
    EXPECT_EQ(config.connectivity.timeoutSeconds, 5.0f);
    EXPECT_EQ(config.remoteConfig.fetchDelaySeconds, 0.5f);
}

TEST_F(OnlineServicesConfigTest, NamesThatLeaveTheirFolderAreRefusedAndLogged) {
    // The last name starts inside the folder but goes one step down and two up, so it ends
    // outside. A refused source becomes empty instead of falling back to the shipped path.
    for (const char* source :
         {"../secret.json", "/etc/passwd", "file:///etc/passwd", "a/../../b"}) {
        SCOPED_TRACE(source);
        // Overlay runs once per name, so clearing here makes the count below belong to this name
        // alone.
        log.Clear();
        EXPECT_EQ(Overlay({{"remoteConfig", {{"source", source}}}}).remoteConfig.source, "");
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    // Here even a subfolder is refused, and the shipped name stays in place.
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
    // One error for each bad entry: fetchOutcome, fetchDelaySeconds, url, timeoutSeconds and the
    // analytics section as a whole. The delay of -1 is a number but still counts as bad.
    EXPECT_EQ(log.Errors().size(), 5u);
}

}  // namespace
}  // namespace brickyard
