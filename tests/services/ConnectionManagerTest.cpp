// The connectivity check against a local server: what counts as connected, the pause
// and the panel, and frames that go on while the page is slow.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "platform/CurlHttpClient.h"
#include "platform/EventExecutor.h"
#include "platform/Log.h"
#include "services/ConnectionManager.h"
#include "support/LocalHttpServer.h"
#include "support/SceneFixture.h"

namespace brickyard {
namespace {

using Answer = test::LocalHttpServer::Answer;

// Runs the component with the real HTTP client against a server in the same process. Scene time
// moves only by frames, while the request's time limit runs on the real clock, so tests choose
// between Tick, which waits for the answer, and scene->Frame, which does not.
class ConnectionManagerTest : public test::SceneFixture {
protected:
    ConnectionManagerTest() { EventExecutor::Reset(); }
    ~ConnectionManagerTest() override {
        // The scene belongs to the base class and would otherwise outlive the server, which is a
        // member of this one.
        scene.reset();  // aborts a test in flight before the server goes
        EventExecutor::Reset();
    }

    // Expects to be called once per test, before the first frame. The panel starts inactive, so
    // PanelShown reports only what the manager did with it.
    void Build(const std::string& url, float timeout = 2.0f) {
        Make("Executor").AddComponent<EventExecutor>();
        GameObject& root = Make("Connection");
        GameObject& panel = Make("Panel", &root);
        panel.SetActive(false);
        // Opened before the component is added and closed on return, so the fields below are
        // filled in while the scene is still being built.
        Scene::BuildScope scope(*scene);
        ConnectionManager& made = root.AddComponent<ConnectionManager>();
        made.connectionPanel = panel;
        made.webURL = url;
        made.timeoutSeconds = timeout;
        made.http = std::make_shared<CurlHttpClient>();
        manager = made;
    }
    // Frames as the driver runs them: answers in flight land before the next frame.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Waiting comes before the frame, so a request made in one frame has its answer ready
            // for the next. That makes Tick(2) one full test: ask, then take the answer.
            EventExecutor::WaitForWorkInFlight();
            scene->Frame(kStep);
        }
    }
    // Adding 0.5 rounds to the nearest frame; a quotient of 597.9999 gives 598 frames, where plain
    // truncation would lose one.
    void TickFor(double seconds) { Tick(static_cast<int>(seconds / kStep + 0.5)); }
    bool PanelShown() const { return manager->connectionPanel->activeSelf(); }
    // Counts the tests begun, not those finished, by the exact line logged at the start of each.
    long Tests() const {
        const auto lines = log.Texts();
        return std::count(lines.begin(), lines.end(), "Testing connection...");
    }

    test::LocalHttpServer server;
    Ref<ConnectionManager> manager;
    LogCapture log;
};

struct PageCase {
    const char* name;
    Answer answer;
    bool connected;
};

// Gives GoogleTest a readable name for a failing case in place of the raw bytes of the struct.
void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.name;
}

// The body carries the marker at the very start, so the case fails if either the 301 page is read
// or the new location is followed.
Answer Redirect() {
    Answer answer = Answer::Page(test::PageWithMarker(0), 301);
    answer.location = "/moved";
    return answer;
}

// Sends the page ten bytes at a time with pauses, so the marker is found only if the pieces are
// gathered before the search.
Answer InPieces(std::size_t markerAt) {
    Answer answer = Answer::Page(test::PageWithMarker(markerAt));
    answer.pieceSize = 10;
    answer.pieceDelayMs = 5;
    return answer;
}

class ConnectionPageTest : public ConnectionManagerTest,
                           public ::testing::WithParamInterface<PageCase> {};

// The marker has to lie wholly within the part that is read. It is 18 characters long: at 62 it
// ends at 80 and counts, at 70 it would end at 88 and is cut off.
TEST_P(ConnectionPageTest, TheFirstEightyCharactersDecide) {
    const PageCase& c = GetParam();
    server.Serve(c.answer);
    Build(server.Url());
    Tick(2);  // the first frame asks, the second takes the answer
    EXPECT_EQ(manager->connected, c.connected);
    EXPECT_EQ(PanelShown(), !c.connected);
    EXPECT_LE(manager->htmlContent.size(), ConnectionManager::kReadCharacters);
    // A status from 200 to 298 counts as success; 299 is already treated as a failure.
    if (c.answer.status < 200 || c.answer.status >= 299) {
        EXPECT_EQ(manager->htmlContent, "");  // the body of a failure is not read
    }
    // Comparing the whole list also proves that one test sends one request.
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"/"});  // no redirect followed
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ConnectionPageTest,
    ::testing::Values(
        PageCase{"MarkerWithinTheFirst80", Answer::Page(test::PageWithMarker(40)), true},
        PageCase{"MarkerEndingAtCharacter80", Answer::Page(test::PageWithMarker(62)), true},
        PageCase{"MarkerStraddlingCharacter80", Answer::Page(test::PageWithMarker(70)), false},
        PageCase{"MarkerAt100", Answer::Page(test::PageWithMarker(100)), false},
        PageCase{"ShortPageWithTheMarker", Answer::Page(test::PageWithMarker(5, 30)), true},
        PageCase{"Status301", Redirect(), false},
        PageCase{"Status404", Answer::Page(test::PageWithMarker(0), 404), false},
        PageCase{"Status299", Answer::Page(test::PageWithMarker(0), 299), false},
        PageCase{"TenBytePiecesMarkerAt60", InPieces(60), true},
        PageCase{"ClosedWithoutABody", Answer::Closed(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionManagerTest, NothingListeningIsOffline) {
    Build(test::LocalHttpServer::DeadUrl());
    Tick(2);
    EXPECT_FALSE(manager->connected);
    EXPECT_TRUE(PanelShown());
}

TEST_F(ConnectionManagerTest, AnAddressOtherThanHttpReadsNothingAndFails) {
    // libcurl can read file addresses itself, so the refusal has to come from a limit on the
    // protocols allowed.
    Build("file:///etc/hostname");
    Tick(2);
    EXPECT_FALSE(manager->connected);
    EXPECT_EQ(manager->htmlContent, "");
}

TEST_F(ConnectionManagerTest, FramesGoOnWhileThePageIsSilentUntilTheLimitEndsTheTest) {
    server.Serve(Answer::Silent());
    Build(server.Url(), 0.5f);
    scene->Frame(kStep);  // asks
    // Frames that do not wait for the answer: the game keeps running meanwhile.
    const auto start = std::chrono::steady_clock::now();
    // Tick would wait for the answer here and hide a frame that blocks. If Frame waited for the
    // request, the ten frames would take about 0.5 s and fail the 400 ms check.
    for (int i = 0; i < 10; ++i) scene->Frame(kStep);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(manager->IsTesting());
    EXPECT_FALSE(PanelShown());
    EXPECT_LT(took, std::chrono::milliseconds(400));  // far below the 0.5 s limit
    // This one does wait, until the time limit ends the request, and then takes the failure in the
    // next frame.
    Tick(1);
    EXPECT_FALSE(manager->IsTesting());
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(ConnectionManagerTest, DestroyedMidTestItAbortsAtOnce) {
    server.Serve(Answer::Silent(5000));
    // Neither the server's 5 s of silence nor the 20 s limit can end the request within the 2 s
    // allowed below, so only an abort can.
    Build(server.Url(), 20.0f);
    scene->Frame(kStep);
    ASSERT_TRUE(manager->IsTesting());
    const auto start = std::chrono::steady_clock::now();
    DestroyImmediate(manager->gameObject());
    EventExecutor::WaitForWorkInFlight();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    scene->Frame(kStep);  // no answer reaches the destroyed component
}

TEST_F(ConnectionManagerTest, OfflineAtStartPausesInTheSecondFrameAndTestsAgain30sLater) {
    Build(test::LocalHttpServer::DeadUrl());
    // The first frame only sends the request, so the game runs on until there is a result.
    Tick(1);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Tick(1);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Tests(), 1);
    TickFor(29.9);  // real time runs on while the game stands still
    EXPECT_EQ(Tests(), 1);
    TickFor(0.2);
    EXPECT_EQ(Tests(), 2);
    EXPECT_TRUE(log.Contains("Connection failed"));
    EXPECT_TRUE(log.Contains("Display connection panel : True"));
}

TEST_F(ConnectionManagerTest, ASuccessAfterItsOwnFailedTestResumesTheGame) {
    server.Serve(Answer::Page("gone", 404));
    Build(server.Url());
    Tick(2);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    server.Serve(Answer::Page(test::PageWithMarker(10)));
    // Goes past the 30 s interval, so the second test runs against the new page and its answer has
    // landed.
    TickFor(30.1);
    EXPECT_TRUE(manager->connected);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(log.Contains("Connection succeeded"));
}

TEST_F(ConnectionManagerTest, ASuccessLeavesAPauseThatSomethingElseHolds) {
    // Paused by the pause screen before the device went offline.
    Time::SetTimeScale(0.0f);
    server.Serve(Answer::Closed());
    Build(server.Url());
    Tick(2);
    server.Serve(Answer::Page(test::PageWithMarker(10)));
    TickFor(30.1);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(ConnectionManagerTest, ItsPauseHoldsUntilASuccessWhateverElseResumes) {
    server.Serve(Answer::Closed());
    Build(server.Url());
    Tick(2);
    Time::SetTimeScale(1.0f);  // an advertisement that failed to load, say
    // One frame is enough to bring the pause back, so the manager keeps applying it while its
    // panel is up and does not set it just once.
    Tick(1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    server.Serve(Answer::Page(test::PageWithMarker(10)));
    TickFor(30.1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(ConnectionManagerTest, ASuccessWithNoPanelUpLeavesTheTimeScaleAlone) {
    server.Serve(Answer::Page(test::PageWithMarker(10)));
    Build(server.Url());
    // The pause begins after the build and before the first answer. As no test has failed, the
    // success has no pause of its own to lift.
    Time::SetTimeScale(0.0f);  // a booster choice, say
    Tick(2);
    EXPECT_TRUE(manager->connected);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(ConnectionManagerTest, WithoutATestPageNothingIsTested) {
    Build("");
    // Long enough for a first test and two more at 30 s intervals, had testing not been off for an
    // empty address.
    TickFor(61);
    EXPECT_EQ(Tests(), 0);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
}  // namespace brickyard
