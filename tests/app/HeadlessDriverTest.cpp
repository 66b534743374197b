/*
 * Runs a whole game app in this process through its line-based command driver and checks what the
 * driver answers. A test passes a script of JSON lines to Run(), which feeds them to the driver as
 * an input stream, then reads the answers back from the shared output stream and parses them one
 * per line. The exit code reports whether some line failed. The frame counter and the preference
 * store belong to the process rather than to the app, so the fixture resets the time around each
 * test, and the frame totals checked here are absolute numbers that depend on it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

class HeadlessDriverTest : public ::testing::Test {
protected:
    HeadlessDriverTest() {
        // Must come before the app is built: tests compare Time::frameCount() with totals that
        // start from a fresh counter.
        Time::Reset();
        GameApp::Options options;
        options.dataDir = dir.Path();
        // A fixed seed makes each run deal the same game.
        options.seed = 3;
        app = std::make_unique<GameApp>(options);
        // The driver works on this app and writes its answers to this stream, so both must outlive
        // it.
        driver = std::make_unique<HeadlessDriver>(*app, out);
    }
    ~HeadlessDriverTest() override {
        // The driver goes before the app it drives, and the time is reset only once neither is
        // left.
        driver.reset();
        app.reset();
        Time::Reset();
    }

    // Runs a script and returns the answer lines.
    std::vector<Json> Run(const std::string& script, int* exitCode = nullptr) {
        // The driver reads until the stream ends, so a script needs no closing command.
        std::istringstream in(script);
        const int code = driver->Run(in);
        if (exitCode) *exitCode = code;
        std::vector<Json> answers;
        // Json::parse throws on a line that is not JSON, so a malformed answer fails the test even
        // where nothing looks at that answer.
        std::istringstream lines(out.str());
        std::string line;
        while (std::getline(lines, line)) answers.push_back(Json::parse(line));
        // Empties the buffer, or a second Run() in the same test would return the earlier answers
        // again.
        out.str("");
        return answers;
    }

    // Declared first and so destroyed last, after the app that uses the directory.
    test::TempDir dir;
    std::ostringstream out;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<HeadlessDriver> driver;
};

TEST_F(HeadlessDriverTest, EveryLineGetsOneAnswerInOrder) {
    // Starts at a value the test does not expect, so the 0 checked below must come from the
    // driver.
    int code = -1;
    const auto answers =
        Run("{\"cmd\":\"frames\",\"n\":3}\n"
            "{\"cmd\":\"advance\",\"seconds\":0.5}\n"
            "{\"cmd\":\"settle\"}\n"
            "{\"cmd\":\"state\"}\n"
            "{\"cmd\":\"prefs\"}\n",
            &code);
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0], Json({{"ok", true}}));
    EXPECT_EQ(answers[1], Json({{"ok", true}}));
    EXPECT_TRUE(answers[2].contains("frames"));
    EXPECT_EQ(answers[3]["timeScale"], 1);
    EXPECT_TRUE(answers[4]["prefs"].is_object());
    EXPECT_EQ(code, 0);
    // Half a second at 60 frames a second is 30 frames, and settle reports how many it ran itself.
    // If it answers 12, the total is 1 + 3 + 30 + 12 = 46; state and prefs run none.
    EXPECT_EQ(Time::frameCount(), 1 + 3 + 30 + answers[2]["frames"].get<int>());  // one to start
}

TEST_F(HeadlessDriverTest, BadLinesAnswerAnErrorAndTheDriverGoesOn) {
    int code = 0;
    const auto answers =
        Run("not json\n"
            "[1,2]\n"
            "{\"cmd\":\"nope\"}\n"
            "{\"cmd\":\"frames\"}\n"
            "{\"cmd\":\"tapObject\",\"path\":\"No/Such/Thing\"}\n"
            "{\"cmd\":\"key\",\"key\":\"q\"}\n"
            "{\"cmd\":\"frames\",\"n\":1}\n",
            &code);
    ASSERT_EQ(answers.size(), 7u);
    // Six different failures: text that is no JSON, JSON that is no object, an unknown command, a
    // missing count, a path with no object and an unknown key.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(answers[i].contains("error")) << answers[i];
    EXPECT_EQ(answers[6], Json({{"ok", true}}));
    // One failed line is enough for exit code 1, even though the last line succeeded.
    EXPECT_EQ(code, 1);
}

// A script that waits for each answer before its next line must never wait for ever.
TEST_F(HeadlessDriverTest, ABlankLineIsAnsweredWithAnErrorAndTheAnswersStayInStep) {
    int code = 0;
    const auto answers =
        Run("{\"cmd\":\"frames\",\"n\":1}\n"
            "\n"
            "   \n"
            "\r\n"
            "\t \r\n"
            "{\"cmd\":\"frames\",\"n\":2}",  // the last line without its end
            &code);
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_EQ(answers[0], Json({{"ok", true}}));
    for (int i = 1; i <= 4; ++i) {
        // value() falls back to an empty text when there is no error member, so a wrong answer
        // shows as a mismatch instead of an exception.
        EXPECT_EQ(answers[i].value("error", ""), "blank line: a command is one JSON object a line")
            << i;
    }
    EXPECT_EQ(answers[5], Json({{"ok", true}}));
    EXPECT_EQ(code, 1) << "a blank line fails as any line without a command does";
    // The frame at the start plus the two commands' 1 and 2: the blank lines ran no frame.
    EXPECT_EQ(Time::frameCount(), 1 + 1 + 2);
    // The browser page hands its lines to the same answer.
    for (const char* blank : {"", " ", "\r", "\n"})
        EXPECT_TRUE(driver->HandleLine(blank).contains("error")) << '"' << blank << '"';
}

TEST_F(HeadlessDriverTest, LinesEndingInCarriageReturnsAreTheLinesWithout) {
    int code = -1;
    const auto answers =
        Run("{\"cmd\":\"frames\",\"n\":2}\r\n"
            "{\"cmd\":\"key\",\"key\":\"left\"}\r\n"
            "{\"cmd\":\"tapObject\",\"path\":\"Canvas/Header\"}\r\n"
            "{\"cmd\":\"state\"}\r\n",
            &code);
    ASSERT_EQ(answers.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(answers[i], Json({{"ok", true}})) << i;
    EXPECT_TRUE(answers[3].contains("panels")) << answers[3];
    EXPECT_EQ(code, 0);
    // After the starting frame, two come from frames and one each from key and tapObject; state
    // adds none.
    EXPECT_EQ(Time::frameCount(), 1 + 2 + 1 + 1);
}

TEST_F(HeadlessDriverTest, TapObjectNeedsAnActiveObject) {
    const auto answers =
        Run("{\"cmd\":\"tapObject\",\"path\":\"Canvas/Header\"}\n"
            "{\"cmd\":\"tapObject\",\"path\":\"Canvas/GameOver/Restart\"}\n");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], Json({{"ok", true}}));
    EXPECT_TRUE(answers[1].contains("error"));  // the game-over panel is hidden
}

TEST_F(HeadlessDriverTest, SceneListsTheObjectTreeWithPathsAndRectangles) {
    const auto answers = Run("{\"cmd\":\"scene\"}\n");
    const Json& roots = answers.at(0).at("scene");
    const Json* canvas = nullptr;
    for (const auto& root : roots) {
        if (root["name"] == "Canvas") canvas = &root;
    }
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ((*canvas)["rect"], Json::array({0.0, 0.0, 720.0, 1280.0}));
    EXPECT_EQ((*canvas)["active"], true);
    bool found = false;
    // The |= keeps a match once found, whichever child comes last.
    for (const auto& child : (*canvas)["children"]) found |= child["path"] == "Canvas/Game";
    EXPECT_TRUE(found);
}

TEST_F(HeadlessDriverTest, LogReturnsLinesSinceTheLastCall) {
    Log::Info("first line");
    auto answers = Run("{\"cmd\":\"log\"}\n{\"cmd\":\"log\"}\n");
    ASSERT_EQ(answers.size(), 2u);
    // Both log commands are in one script: the first takes the line away with it, so the second
    // finds an empty list. The exact comparison also shows that nothing else was logged before.
    EXPECT_EQ(answers[0]["log"], Json::array({"first line"}));
    EXPECT_EQ(answers[1]["log"], Json::array());
}

TEST_F(HeadlessDriverTest, ScreenshotUsesTheWriterAndReportsFailure) {
    std::string written;
    // Notes the path instead of writing a picture, and succeeds only if the draw list it gets has
    // something to draw.
    app->SetScreenshotWriter([&](const DrawList& list, const std::filesystem::path& path) {
        written = path.string();
        return !list.commands.empty();
    });
    const auto answers =
        Run("{\"cmd\":\"screenshot\",\"path\":\"/tmp/"
            "x.png\"}\n{\"cmd\":\"screenshot\",\"path\":\"\"}\n");
    EXPECT_EQ(answers[0], Json({{"ok", true}}));
    EXPECT_EQ(written, "/tmp/x.png");
    EXPECT_TRUE(answers[1].contains("error"));
}

TEST_F(HeadlessDriverTest, PrefsShowsStoredValues) {
    PreferenceStore::Instance().SetInt("Sfx", 0);
    // The quotes inside the value show that the answer is escaped: unescaped, they would break the
    // parse in Run().
    PreferenceStore::Instance().SetString("Note", "a \"quoted\" text");
    const auto answers = Run("{\"cmd\":\"prefs\"}\n");
    EXPECT_EQ(answers[0]["prefs"]["Sfx"], 0);
    EXPECT_EQ(answers[0]["prefs"]["Note"], "a \"quoted\" text");
}

TEST_F(HeadlessDriverTest, CountsTimesAndPointsOutOfBoundsAreRefusedAtOnce) {
    // Each line breaks one rule: a negative, a fraction where a whole number is needed, a text for
    // a number, a value just past its limit (1000001 frames, 10001 seconds or steps), or a point
    // off the 720 x 1280 screen. 1e300 fits a double but no integer type, and 1e400 is more than a
    // double can hold.
    const char* lines[] = {
        R"({"cmd":"frames","n":-1})",
        R"({"cmd":"frames","n":1000001})",
        R"({"cmd":"frames","n":1.5})",
        R"({"cmd":"frames","n":1e300})",
        R"({"cmd":"frames","n":"5"})",
        R"({"cmd":"advance","seconds":-0.5})",
        R"({"cmd":"advance","seconds":10001})",
        R"({"cmd":"advance","seconds":1e400})",
        R"({"cmd":"settle","max":-1})",
        R"({"cmd":"settle","max":1e9})",
        R"({"cmd":"drag","from":[10,10],"to":[20,20],"steps":0})",
        R"({"cmd":"drag","from":[10,10],"to":[20,20],"steps":10001})",
        R"({"cmd":"drag","from":[10,10],"to":[20,20],"steps":2.5})",
        R"({"cmd":"drag","from":[-1,10],"to":[20,20]})",
        R"({"cmd":"drag","from":[10,10],"to":[20,1281]})",
        R"({"cmd":"tap","x":-0.5,"y":10})",
        R"({"cmd":"tap","x":721,"y":10})",
        R"({"cmd":"tap","x":10,"y":1280.5})",
        R"({"cmd":"tap","x":1e400,"y":10})",
        R"({"cmd":"tapCell","x":100,"y":0})",
        R"({"cmd":"tapCell","x":0,"y":-1})",
        R"({"cmd":"tapCell","x":1e12,"y":0})",
        R"({"cmd":"tapCell","x":0.5,"y":0})",
        R"({"cmd":"dragToCell","object":"Canvas","x":3e10,"y":0})",
    };
    std::string script;
    for (const char* line : lines) script += std::string(line) + "\n";
    const int framesBefore = Time::frameCount();
    int code = 0;
    const auto answers = Run(script, &code);
    ASSERT_EQ(answers.size(), std::size(lines));
    for (std::size_t i = 0; i < answers.size(); ++i)
        EXPECT_TRUE(answers[i].contains("error")) << lines[i];
    // A count over the limit is refused whole, not cut down to the limit and run.
    EXPECT_EQ(Time::frameCount(), framesBefore) << "nothing ran";
    EXPECT_EQ(code, 1);
}

TEST_F(HeadlessDriverTest, ValuesAtTheBoundsAreTaken) {
    // The edges are inclusive: zero frames, zero seconds and the corner (720, 1280) are accepted.
    // A count of 2.0 passes because its value is whole, where 1.5 in the test above does not.
    const auto answers =
        Run("{\"cmd\":\"frames\",\"n\":0}\n"
            "{\"cmd\":\"frames\",\"n\":2.0}\n"
            "{\"cmd\":\"advance\",\"seconds\":0}\n"
            "{\"cmd\":\"tap\",\"x\":0,\"y\":0}\n"
            "{\"cmd\":\"tap\",\"x\":720,\"y\":1280}\n"
            "{\"cmd\":\"drag\",\"from\":[0,640],\"to\":[720,640],\"steps\":1}\n"
            "{\"cmd\":\"tapCell\",\"x\":0,\"y\":0}\n");
    ASSERT_EQ(answers.size(), 7u);
    for (const auto& answer : answers) EXPECT_EQ(answer, Json({{"ok", true}}));
}

TEST_F(HeadlessDriverTest, TextThatIsNotUtf8IsAnsweredWithItsBytesReplaced) {
    // The byte 0xff never occurs in UTF-8, so this stored text cannot go into a JSON answer as it
    // is.
    PreferenceStore::Instance().SetString("Note", "bad \xff byte");
    int code = 0;
    // Run() parses every answer line, so an answer that is not UTF-8 fails here too.
    const auto answers =
        Run("{\"cmd\":\"\xff\"}\n"
            "{\"cmd\":\"state\",\"x\":\"\xc3\x28\"}\n"
            "\xfe\xfe\n"
            "{\"cmd\":\"prefs\"}\n"
            "{\"cmd\":\"frames\",\"n\":1}\n",
            &code);
    ASSERT_EQ(answers.size(), 5u);
    // The second line is a known command whose bad bytes sit in a member it does not need; the
    // whole line is refused all the same.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(answers[i].contains("error")) << answers[i];
    // The bytes ef bf bd are U+FFFD, the replacement character: one for the one bad byte, with the
    // text around it kept.
    EXPECT_EQ(answers[3]["prefs"]["Note"], "bad \xef\xbf\xbd byte");
    EXPECT_EQ(answers[4], Json({{"ok", true}}));
    EXPECT_EQ(code, 1);
}

TEST_F(HeadlessDriverTest, DeeplyNestedLinesAreAnErrorAndTheDriverGoesOn) {
    // A hundred thousand levels, enough to exhaust the stack of code that recurses once per level.
    // It is sent alone and then inside an otherwise valid frames command, so an unneeded member is
    // held to the limit too.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const auto answers = Run(deep + "\n{\"cmd\":\"frames\",\"n\":1,\"x\":" + deep +
                             "}\n{\"cmd\":\"frames\",\"n\":1}\n");
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[0].contains("error"));
    EXPECT_TRUE(answers[1].contains("error"));
    EXPECT_EQ(answers[2], Json({{"ok", true}}));
}

}  // namespace
}  // namespace brickyard
