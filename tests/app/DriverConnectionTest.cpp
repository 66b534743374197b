// The connectivity check as a script meets it: the real binary, a stored board and a
// local page on 127.0.0.1 that answers, fails and answers again.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/support/DriverSession.h"
#include "support/LocalHttpServer.h"

namespace brickyard {
namespace {

using Answer = test::LocalHttpServer::Answer;

// Runs the binary against a local page and checks that a failed connectivity test raises the panel
// and stops the game, and that a later success lifts only that stop. Each test sets the page's
// answers before Drive, because the first request goes out as the game starts. Later requests
// follow about 30 s apart, so the advance commands decide which of the queued answers a state
// command sees. The request counts confirm that no extra test slipped in.
class DriverConnectionTest : public test::DriverSession {
protected:
    // The server is a member, so it is already built when this body runs and its address can go
    // into the settings.
    DriverConnectionTest() {
        services["connectivity"] = {{"url", server.Url()}, {"timeoutSeconds", 2}};
    }
    // The 2 at (0, 0) can walk to the empty cell (3, 3), which gives the tests a legal move that
    // changes the board.
    void StoreABoard() {
        Store("NumberLines", {{"score", 4},
                              {"topScore", 10},
                              {"field", test::Field(9, 9, {{0, 0, 2}, {4, 4, 8}})},
                              {"nextBricks", {1, 2, 4}},
                              {"fieldSaves", Json::array()},
                              {"isGameOver", false},
                              {"themeId", ""}});
    }
    static Json State() { return {{"cmd", "state"}}; }
    static Json TapCell(int x, int y) { return {{"cmd", "tapCell"}, {"x", x}, {"y", y}}; }
    static bool Has(const Json& state, const char* panel) {
        const Json& panels = state["panels"];
        return std::find(panels.begin(), panels.end(), Json(panel)) != panels.end();
    }
    // Counts the lines in the data directory's analytics file and checks that each is the startup
    // event; a file that cannot be opened counts as 0. The check inside is an EXPECT because an
    // ASSERT needs a function that returns void.
    long AnalyticsLines() const {
        std::ifstream in(dir / "analytics.jsonl");
        long lines = 0;
        for (std::string line; std::getline(in, line);) {
            EXPECT_EQ(Json::parse(line),
                      (Json{{"event", "app_startup"}, {"params", {{"Message", "Success"}}}}));
            ++lines;
        }
        return lines;
    }

    test::LocalHttpServer server;
};

TEST_F(DriverConnectionTest, NoPanelWhileThePageAnswers) {
    StoreABoard();
    server.Serve(Answer::Page(test::PageWithMarker(30)));
    const auto answers = Drive("NumberLines", {{{"cmd", "advance"}, {"seconds", 1}}, State()});
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(Has(answers[1], "Connection"));
    EXPECT_EQ(answers[1]["timeScale"], 1);
    // One second is well short of the next test, so only the request made at the start is counted.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(DriverConnectionTest, AFailedTestFreezesTheBoardUnderThePanelUntilThePageAnswersAgain) {
    StoreABoard();
    server.ServeInTurn({Answer::Page("down", 404), Answer::Page(test::PageWithMarker(30))});
    // The 2 s and 29 s advances add up to 31 s, just past the 30 s period, so the second request
    // gets the good page. The period must run on while the time scale is 0, or the panel would
    // never lift. The same two taps are sent offline and online.
    const auto answers = Drive("NumberLines", {{{"cmd", "frames"}, {"n", 1}},
                                               State(),
                                               TapCell(0, 0),
                                               TapCell(3, 3),
                                               {{"cmd", "advance"}, {"seconds", 2}},
                                               State(),
                                               {{"cmd", "advance"}, {"seconds", 29}},
                                               State(),
                                               TapCell(0, 0),
                                               TapCell(3, 3),
                                               {{"cmd", "settle"}},
                                               State()});
    ASSERT_EQ(answers.size(), 12u);
    const Json& offline = answers[1];
    EXPECT_TRUE(Has(offline, "Connection"));
    EXPECT_EQ(offline["timeScale"], 0);
    const Json& tapped = answers[5];
    EXPECT_TRUE(Has(tapped, "Connection"));
    EXPECT_EQ(tapped["board"], offline["board"]);  // the taps reached nothing
    const Json& online = answers[7];
    EXPECT_FALSE(Has(online, "Connection"));
    EXPECT_EQ(online["timeScale"], 1);
    // This also proves that the pair of taps is a real move, so the unchanged board above was the
    // panel's doing.
    EXPECT_NE(answers[11]["board"], online["board"]);  // play goes on
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(DriverConnectionTest, ASuccessLeavesTheHelpScreensPauseInPlace) {
    StoreABoard();
    // The tests fall at about 0, 30 and 60 s. The states are read at about 3 s with only the help
    // screen open, 33 s with the panel too, and 63 s after the page has answered again.
    server.ServeInTurn({Answer::Page(test::PageWithMarker(30)), Answer::Closed(),
                        Answer::Page(test::PageWithMarker(30))});
    const auto open = [](const char* path) { return Json{{"cmd", "tapObject"}, {"path", path}}; };
    const Json wait = {{"cmd", "advance"}, {"seconds", 1}};
    const Json period = {{"cmd", "advance"}, {"seconds", 30}};
    const auto answers =
        Drive("NumberLines", {wait, open("Canvas/OptionsToggle"), wait,
                              open("Canvas/Options/Content/Help"), wait, State(), period, State(),
                              period, State(), open("Canvas/Help/Content/Close"), wait, State()});
    ASSERT_EQ(answers.size(), 13u);
    EXPECT_TRUE(Has(answers[5], "Help"));
    EXPECT_EQ(answers[5]["timeScale"], 0);
    EXPECT_TRUE(Has(answers[7], "Connection"));
    EXPECT_EQ(answers[7]["timeScale"], 0);
    EXPECT_FALSE(Has(answers[9], "Connection"));
    EXPECT_TRUE(Has(answers[9], "Help"));
    EXPECT_EQ(answers[9]["timeScale"], 0) << "the help screen still holds the game";
    EXPECT_FALSE(Has(answers[12], "Help"));
    // Closing the help screen removes the last hold, so time runs again only now.
    EXPECT_EQ(answers[12]["timeScale"], 1);
}

TEST_F(DriverConnectionTest, OneAnalyticsLinePerLaunch) {
    // The same answer serves both launches. They share one data directory, so the count going from
    // 1 to 2 shows that the second launch adds to the file and does not replace it.
    server.Serve(Answer::Page(test::PageWithMarker(30)));
    Drive("NumberLines", {{{"cmd", "advance"}, {"seconds", 2}}});
    EXPECT_EQ(AnalyticsLines(), 1);
    Drive("NumberLines", {{{"cmd", "advance"}, {"seconds", 2}}});
    EXPECT_EQ(AnalyticsLines(), 2);
}

}  // namespace
}  // namespace brickyard
