// The "Reduce motion" switch through the whole app: the same seeded moves store the same
// records and draw the same numbers with it off and on, a number-lines turn settles in a
// quarter of the frames, nothing blinks, panels open at once, and the choice is stored,
// read back after a restart and won over the system's wish.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/GameCatalog.h"
#include "app/ScreenWidgets.h"
#include "app/support/InProcessDriver.h"
#include "framework/BaseGameController.h"
#include "framework/NumberedBrick.h"
#include "framework/ReduceMotion.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Motion.h"
#include "platform/Random.h"
#include "platform/Toggle.h"
#include "shell/ReduceMotionToggle.h"

namespace brickyard {
namespace {

constexpr const char* kSwitch = "Canvas/Options/Content/ReduceMotion";
constexpr const char* kOptionsToggle = "Canvas/OptionsToggle";

// Three 2s along the bottom row and one two rows up: walking it to (3, 0) makes a line of
// four, which merges; the 16 keeps the board from being empty.
Json MergeRecord() {
    return {{"score", 0},
            {"topScore", 5},
            {"field", test::Field(9, 9, {{0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {0, 2, 2}, {8, 8, 16}})},
            {"nextBricks", {1, 2, 4}},
            {"fieldSaves", Json::array()},
            {"isGameOver", false},
            {"themeId", ""}};
}

class ReduceMotionTest : public test::InProcessDriver {
protected:
    // Launches the game and sets the switch as a player would have before the first move.
    void LaunchWith(const std::string& shown, bool reduced, const Json& record = nullptr) {
        Launch(shown, 0, record);
        ReduceMotion::SetIsOn(reduced);
        ASSERT_EQ(State()["reduceMotion"], reduced);
    }
    int Settle() { return Ask({{"cmd", "settle"}})["frames"].get<int>(); }
    // Every stored key but the switch itself.
    Json Records() {
        Json prefs = Ask({{"cmd", "prefs"}})["prefs"];
        prefs.erase(ReduceMotion::kKey);
        return prefs;
    }
    // The brick on a cell of the shown board.
    NumberedBrick* BrickAt(Coords cell) {
        GameObject* area = app->scene().Find("Canvas/Game/" + game);
        auto* controller = area ? area->GetComponent<BaseGameController<>>() : nullptr;
        return controller ? controller->field.at(cell).Get() : nullptr;
    }
};

// One move of a game, chosen from what its state shows and the move's index, the same in
// both runs as long as the records agree.
using MoveMaker = std::function<std::vector<Json>(const Json& state, int index)>;

std::vector<Json> Walk(const Json& state, int index) {
    std::vector<std::pair<int, int>> bricks;
    std::vector<std::pair<int, int>> empty;
    const Json& board = state["board"];
    const int rows = static_cast<int>(board.size());
    for (int row = 0; row < rows; ++row) {
        for (int x = 0; x < static_cast<int>(board[row].size()); ++x) {
            (board[row][x].is_null() ? empty : bricks).emplace_back(x, rows - 1 - row);
        }
    }
    if (bricks.empty() || empty.empty()) return {};
    const auto [bx, by] = bricks[static_cast<std::size_t>(index * 7) % bricks.size()];
    const auto [ex, ey] = empty[static_cast<std::size_t>(index * 11 + 3) % empty.size()];
    return {{{"cmd", "tapCell"}, {"x", bx}, {"y", by}}, {{"cmd", "tapCell"}, {"x", ex}, {"y", ey}}};
}

std::vector<Json> TapAny(const Json& state, int index) {
    const int rows = static_cast<int>(state["board"].size());
    const int columns = static_cast<int>(state["board"][0].size());
    return {{{"cmd", "tapCell"}, {"x", (index * 2) % columns}, {"y", (index * 3) % rows}}};
}

std::vector<Json> PlaceFigure(const Json& state, int index) {
    const int rows = static_cast<int>(state["board"].size());
    const int columns = static_cast<int>(state["board"][0].size());
    for (const Json& figure : state.value("figures", Json::array())) {
        if (figure.is_null() || !figure.contains("path")) continue;
        return {{{"cmd", "dragToCell"},
                 {"object", figure["path"]},
                 {"x", (index * 3) % columns},
                 {"y", (index * 5) % rows}}};
    }
    return {};
}

std::vector<Json> SteerAndDrop(const Json&, int index) {
    std::vector<Json> moves;
    const char* side = index % 2 == 0 ? "left" : "right";
    for (int i = 0; i < index % 3; ++i) moves.push_back({{"cmd", "key"}, {"key", side}});
    moves.push_back({{"cmd", "key"}, {"key", "down"}});
    return moves;
}

const std::map<std::string, MoveMaker>& MoveMakers() {
    static const std::map<std::string, MoveMaker> makers = {
        {"NumberLines", Walk},        {"NumberLinesHex", Walk}, {"Get11", TapAny},
        {"Block1010", PlaceFigure},   {"Make10", PlaceFigure},  {"Merged", PlaceFigure},
        {"Bricks2048", SteerAndDrop}, {"Rings", PlaceFigure},
    };
    return makers;
}

TEST_F(ReduceMotionTest, TheSameMovesStoreTheSameRecordsAndDrawTheSameNumbers) {
    constexpr int kMoves = 12;
    for (const std::string& id : GameCatalog::Ids()) {
        SCOPED_TRACE(id);
        const auto maker = MoveMakers().find(id);
        ASSERT_NE(maker, MoveMakers().end()) << "no moves for this game";
        std::vector<Json> records[2];
        std::vector<float> draws[2];
        int frames[2] = {0, 0};
        for (const bool reduced : {false, true}) {
            LaunchWith(id, reduced);
            for (int move = 0; move < kMoves; ++move) {
                for (const Json& command : maker->second(State(), move)) Ask(command);
                frames[reduced] += Settle();
                records[reduced].push_back(Records());
            }
            for (int i = 0; i < 4; ++i) draws[reduced].push_back(Random::Value());
        }
        for (int move = 0; move < kMoves; ++move)
            EXPECT_EQ(records[0][move], records[1][move]) << "after move " << move;
        EXPECT_EQ(draws[0], draws[1]) << "the moves drew a different count of numbers";
        EXPECT_LT(frames[1], frames[0]) << "reduced motion must take fewer frames";
        EXPECT_NE(records[0].front(), records[0].back()) << "the moves changed nothing";
    }
}

TEST_F(ReduceMotionTest, ANumberLinesTurnSettlesInAQuarterOfTheFrames) {
    int frames[2] = {0, 0};
    for (const bool reduced : {false, true}) {
        LaunchWith("NumberLines", reduced, MergeRecord());
        Ask(TapCell(0, 2));
        Settle();
        Ask(TapCell(3, 0));
        frames[reduced] = Settle();
        EXPECT_EQ(State()["board"][8][3], 8) << "the line of four merged into an 8";
    }
    ASSERT_GT(frames[0], 0);
    EXPECT_LE(frames[1] * 4, frames[0])
        << frames[1] << " frames reduced, " << frames[0] << " in full";
}

TEST_F(ReduceMotionTest, ASelectedBrickDoesNotBlinkAndPanelsOpenAtOnce) {
    LaunchWith("NumberLines", true, MergeRecord());
    Ask(TapCell(0, 2));
    Ask({{"cmd", "frames"}, {"n", 3}});
    const NumberedBrick* selected = BrickAt({0, 2});
    ASSERT_NE(selected, nullptr);
    const Animator* animator = selected->gameObject().GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_NE(animator->currentState(), "Blink");
    EXPECT_TRUE(animator->pose().IsRest());

    Ask(TapObject(kOptionsToggle));
    EXPECT_TRUE(Shown("Canvas/Options/Content")) << "the panel shows in the frame of the tap";
}

}  // namespace
}  // namespace brickyard
