#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "app/support/DriverSession.h"
#include "framework/ProcessState.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

// A move that leaves no room for the next one: every state of the game's record that the
// store commits while it plays is one a process killed then would resume, so each of
// them after the planted one must already be lost.
class LosingMoveStoreTest : public ::testing::Test {
protected:
    LosingMoveStoreTest() {
        Time::Reset();
        ProcessState::Reset();
    }
    ~LosingMoveStoreTest() override {
        driver.reset();
        app.reset();
        ProcessState::Reset();
        Time::Reset();
    }

    // Starts `game` on the record; the text it then stores for it.
    std::string Resume(const std::string& game, const Json& record) {
        GameApp::Options options;
        options.dataDir = dir.Path();
        options.seed = 3;
        options.game = game;
        options.services = test::QuietServicesFile(dir);
        app = std::make_unique<GameApp>(options);
        PreferenceStore::Instance().SetString(game, record.dump());
        driver = std::make_unique<HeadlessDriver>(*app, out);
        Run({{{"cmd", "frames"}, {"n", 2}}});
        return PreferenceStore::Instance().GetString(game);
    }
    // The texts of `game` the store held after each commit while the commands ran.
    std::vector<std::string> Committed(const std::string& game, const std::vector<Json>& commands) {
        PreferenceStore& store = PreferenceStore::Instance();
        std::vector<std::string> texts;
        const Subscription watch =
            store.Committed.Subscribe([&] { texts.push_back(store.GetString(game)); });
        Run(commands);
        store.Committed.Unsubscribe(watch);
        return texts;
    }
    void Run(const std::vector<Json>& commands) {
        std::string script;
        for (const Json& command : commands) script += command.dump() + "\n";
        std::istringstream in(script);
        EXPECT_EQ(driver->Run(in), 0) << out.str();
    }
    void End() {
        driver.reset();
        app.reset();
        ProcessState::Reset();
        Time::Reset();
        out.str("");
    }

    test::TempDir dir;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<HeadlessDriver> driver;
    std::ostringstream out;
};

// 5 x 5, column after column: no two edge or corner neighbours equal, (0, 0) empty.
Json MergedOneCellLeft() {
    std::vector<int> field;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) field.push_back(x + y == 0 ? 0 : 1 + (x + 2 * y) % 5);
    }
    return {{"score", 0},
            {"topScore", 0},
            {"field", field},
            {"nextBricks", {6}},
            {"fieldSaves", Json::array()},
            {"isGameOver", false},
            {"themeId", ""}};
}

// Two rings of one colour and one of another per cell, no colour in every cell of a
// line; the last cell lacks its small ring, the waiting set.
Json RingsOneSlotLeft() {
    const int cells[9][3] = {{0, 0, 3}, {3, 3, 4}, {2, 2, 1}, {2, 2, 1}, {0, 0, 1},
                             {4, 4, 0}, {3, 3, 2}, {3, 3, 4}, {2, 2, -1}};
    Json rings = Json::array();
    for (const auto& cell : cells) rings.push_back({{"State", {cell[0], cell[1], cell[2]}}});
    return {{"score", 0}, {"rings", rings}, {"nextRing", {-1, -1, 4}}, {"colors", 5}};
}

TEST_F(LosingMoveStoreTest, TheBoardALosingMoveLeavesIsNeverStoredWithoutItsLostMark) {
    const struct Case {
        const char* game;
        Json record;
        Json move;
    } cases[] = {
        {"Merged",
         MergedOneCellLeft(),
         {{"cmd", "dragToCell"},
          {"object", "Canvas/Game/Merged/Board/NextBrick"},
          {"x", 0},
          {"y", 0}}},
        {"Rings",
         RingsOneSlotLeft(),
         {{"cmd", "dragToCell"},
          {"object", "Canvas/Game/Rings/Board/NextRing/NextRing"},
          {"x", 2},
          {"y", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        const std::string resumed = Resume(c.game, c.record);
        ASSERT_FALSE(Json::parse(resumed).value("isGameOver", false));
        const std::vector<std::string> texts = Committed(c.game, {c.move, {{"cmd", "settle"}}});
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(Json::parse(texts.back()).value("isGameOver", false), true)
            << "the move lost the game";
        for (const std::string& text : texts) {
            if (text == resumed) continue;
            EXPECT_EQ(Json::parse(text).value("isGameOver", false), true) << text;
        }
        End();
    }
}

}  // namespace
}  // namespace brickyard
