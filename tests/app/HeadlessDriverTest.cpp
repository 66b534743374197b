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
        Time::Reset();
        GameApp::Options options;
        options.dataDir = dir.Path();
        options.seed = 3;
        app = std::make_unique<GameApp>(options);
        driver = std::make_unique<HeadlessDriver>(*app, out);
    }
    ~HeadlessDriverTest() override {
        driver.reset();
        app.reset();
        Time::Reset();
    }

    // Runs a script and returns the answer lines.
    std::vector<Json> Run(const std::string& script, int* exitCode = nullptr) {
        std::istringstream in(script);
        const int code = driver->Run(in);
        if (exitCode) *exitCode = code;
        std::vector<Json> answers;
        std::istringstream lines(out.str());
        std::string line;
        while (std::getline(lines, line)) answers.push_back(Json::parse(line));
        out.str("");
        return answers;
    }

    test::TempDir dir;
    std::ostringstream out;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<HeadlessDriver> driver;
};

TEST_F(HeadlessDriverTest, EveryLineGetsOneAnswerInOrder) {
    int code = -1;
    const auto answers = Run(
        "{\"cmd\":\"frames\",\"n\":3}\n"
        "{\"cmd\":\"advance\",\"seconds\":0.5}\n"
        "\n"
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
    EXPECT_EQ(Time::frameCount(), 1 + 3 + 30 + answers[2]["frames"].get<int>());  // one to start
}

TEST_F(HeadlessDriverTest, BadLinesAnswerAnErrorAndTheDriverGoesOn) {
    int code = 0;
    const auto answers = Run(
        "not json\n"
        "[1,2]\n"
        "{\"cmd\":\"nope\"}\n"
        "{\"cmd\":\"frames\"}\n"
        "{\"cmd\":\"tapObject\",\"path\":\"No/Such/Thing\"}\n"
        "{\"cmd\":\"key\",\"key\":\"up\"}\n"
        "{\"cmd\":\"frames\",\"n\":1}\n",
        &code);
    ASSERT_EQ(answers.size(), 7u);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(answers[i].contains("error")) << answers[i];
    EXPECT_EQ(answers[6], Json({{"ok", true}}));
    EXPECT_EQ(code, 1);
}

TEST_F(HeadlessDriverTest, TapObjectNeedsAnActiveObject) {
    const auto answers = Run(
        "{\"cmd\":\"tapObject\",\"path\":\"Canvas/Header\"}\n"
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
    for (const auto& child : (*canvas)["children"]) found |= child["path"] == "Canvas/Game";
    EXPECT_TRUE(found);
}

TEST_F(HeadlessDriverTest, LogReturnsLinesSinceTheLastCall) {
    Log::Info("first line");
    auto answers = Run("{\"cmd\":\"log\"}\n{\"cmd\":\"log\"}\n");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["log"], Json::array({"first line"}));
    EXPECT_EQ(answers[1]["log"], Json::array());
}

TEST_F(HeadlessDriverTest, ScreenshotUsesTheWriterAndReportsFailure) {
    std::string written;
    app->SetScreenshotWriter([&](const DrawList& list, const std::filesystem::path& path) {
        written = path.string();
        return !list.commands.empty();
    });
    const auto answers = Run("{\"cmd\":\"screenshot\",\"path\":\"/tmp/x.png\"}\n{\"cmd\":\"screenshot\",\"path\":\"\"}\n");
    EXPECT_EQ(answers[0], Json({{"ok", true}}));
    EXPECT_EQ(written, "/tmp/x.png");
    EXPECT_TRUE(answers[1].contains("error"));
}

TEST_F(HeadlessDriverTest, PrefsShowsStoredValues) {
    PreferenceStore::Instance().SetInt("Sfx", 0);
    PreferenceStore::Instance().SetString("Note", "a \"quoted\" text");
    const auto answers = Run("{\"cmd\":\"prefs\"}\n");
    EXPECT_EQ(answers[0]["prefs"]["Sfx"], 0);
    EXPECT_EQ(answers[0]["prefs"]["Note"], "a \"quoted\" text");
}

}  // namespace
}  // namespace brickyard
