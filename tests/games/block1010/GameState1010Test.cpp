/*
 * Checks the figure table and the stored state of the block game without a scene or a controller.
 * The state keeps shapes, colours and turns of the waiting figures beside the board and score of
 * its base class, and each undo point has to bring both parts back together. Several calls go
 * through a reference to the base class, so they also show that the figure part is handled when
 * the caller knows only the base.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/block1010/Figures1010.h"
#include "games/block1010/GameState1010.h"
#include "platform/Json.h"

namespace brickyard {
namespace {

TEST(Figures1010Test, ElevenShapesWithTheirSizesAndBricks) {
    struct Expected {
        std::size_t rows, columns;
        int bricks;
    };
    // The position in the table is the shape number that stored games keep, so a new order would
    // turn the figures of a saved game into others. Each entry gives rows, columns and bricks.
    const std::vector<Expected> table = {{1, 1, 1}, {1, 2, 2}, {1, 3, 3}, {1, 4, 4},
                                         {2, 2, 3}, {2, 2, 4}, {2, 3, 4}, {2, 3, 4},
                                         {2, 3, 4}, {2, 3, 4}, {2, 3, 4}};
    const auto& figures = Figures1010::Figures();
    ASSERT_EQ(figures.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(figures[i].size(), table[i].rows);
        int bricks = 0;
        for (const auto& row : figures[i]) {
            ASSERT_EQ(row.size(), table[i].columns);
            for (const auto cell : row) bricks += cell;
        }
        EXPECT_EQ(bricks, table[i].bricks);
    }
    // Top row first: the corner has its gap on the upper right, the T its stem on top.
    EXPECT_EQ(figures[4], (Figures1010::Shape{{1, 0}, {1, 1}}));
    EXPECT_EQ(figures[10], (Figures1010::Shape{{0, 1, 0}, {1, 1, 1}}));
}

TEST(GameState1010Test, FiguresAreCopiedInAndOut) {
    GameState1010 state;
    std::vector<std::int32_t> figures = {3, -1, 5};
    std::vector<std::int32_t> indexes = {2, 0, 4};
    std::vector<float> rotations = {90, 0, 270};
    // The three source lists are changed after this call; a state that merely pointed at them
    // would show the 7s.
    state.SetFigures(figures, indexes, rotations);
    figures[0] = 7;
    indexes[0] = 7;
    rotations[0] = 7;
    EXPECT_EQ(state.GetFigures(), (std::vector<std::int32_t>{3, -1, 5}));
    EXPECT_EQ(state.GetFigureIndexes(), (std::vector<std::int32_t>{2, 0, 4}));
    EXPECT_EQ(state.GetFigureRotations(), (std::vector<float>{90, 0, 270}));
    auto copy = state.GetFigures();
    copy[1] = 9;
    EXPECT_EQ(state.GetFigures()[1], -1);
}

// Two points are saved and the figures are then changed once more without saving. The first undo
// therefore gives the second point, score 6 with slot 0 used, and the next one gives the first
// point, score 4 with all three figures.
TEST(GameState1010Test, UndoPointsCarryTheFiguresInStepWithTheBoard) {
    GameState1010 state;
    GameState& base = state;
    state.SetField({1, 0, 2});
    state.SetFigures({3, 4, 5}, {1, 2, 3}, {0, 90, 180});
    state.SetScore(4);
    base.SaveGameState();
    state.SetField({1, 1, 2});
    state.SetFigures({-1, 4, 5}, {0, 2, 3}, {0, 90, 180});
    state.SetScore(6);
    base.SaveGameState();
    state.SetFigures({-1, -1, 5}, {0, 0, 3}, {0, 90, 180});
    ASSERT_EQ(state.Saves().size(), 2u);

    EXPECT_TRUE(base.UndoGameState());
    EXPECT_EQ(state.GetFigures(), (std::vector<std::int32_t>{-1, 4, 5}));
    EXPECT_EQ(state.GetFigureIndexes(), (std::vector<std::int32_t>{0, 2, 3}));
    EXPECT_EQ(state.Score(), 6);
    EXPECT_TRUE(base.UndoGameState());
    EXPECT_EQ(state.GetFigures(), (std::vector<std::int32_t>{3, 4, 5}));
    EXPECT_EQ(state.GetFigureRotations(), (std::vector<float>{0, 90, 180}));
    EXPECT_EQ(state.GetField(), (std::vector<std::int32_t>{1, 0, 2}));
    EXPECT_EQ(state.Score(), 4);
    EXPECT_FALSE(base.UndoGameState()) << "no undo point left";
    EXPECT_EQ(state.GetFigures(), (std::vector<std::int32_t>{3, 4, 5})) << "unchanged";

    base.SaveGameState();
    // Has to empty both lists, as a board without its figures, or the reverse, would put later
    // undos out of step.
    base.ClearSave();
    EXPECT_TRUE(state.Saves().empty());
    EXPECT_TRUE(state.FieldSaves().empty());
}

TEST(GameState1010Test, StoredFormListsTheFigureMembersAfterTheBase) {
    GameState1010 state;
    state.SetField({0, 6});
    state.SetFigures({5, -1}, {2, 0}, {90, 0});
    state.SaveGameState();
    const GameState& base = state;
    const std::string text = base.ToStoredText();
    const Json json = Json::parse(text);
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    // The order of the members is compared too, not just their presence.
    EXPECT_EQ(keys, (std::vector<std::string>{"score", "topScore", "field", "nextBricks",
                                              "fieldSaves", "isGameOver", "themeId", "saves",
                                              "figures", "figureRotations", "figureIndexes"}));
    // A point in this list holds the figure members alone; the boards have their own list,
    // fieldSaves.
    EXPECT_EQ(json["saves"][0],
              Json::parse(R"({"figures":[5,-1],"figureRotations":[90,0],"figureIndexes":[2,0]})"));

    // Reads the text into a fresh state and writes it again; equal text shows that nothing was
    // lost on the way.
    GameState1010 read;
    FromJsonText(text, read);
    EXPECT_EQ(read.GetFigures(), state.GetFigures());
    EXPECT_EQ(read.GetFigureRotations(), state.GetFigureRotations());
    EXPECT_EQ(read.GetFigureIndexes(), state.GetFigureIndexes());
    ASSERT_EQ(read.Saves().size(), 1u);
    EXPECT_EQ(read.Saves()[0], state.Saves()[0]);
    EXPECT_EQ(read.ToStoredText(), text);
}

}  // namespace
}  // namespace brickyard
