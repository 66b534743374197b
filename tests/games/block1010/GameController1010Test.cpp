/*
 * Plays the 10 by 10 block game through its fixture and checks the board, the score, the waiting
 * figures and the stored record after each kind of move. A typical test starts a game, overwrites
 * the board and slots with known content, then drops a figure, taps or uses a booster and compares
 * the result with a drawn picture. The resume tests write or keep a record, close the game, have
 * the progress read again and start anew, in that order, because the game picks up its record at
 * the start. Undo, last chance, coins and damaged records are covered on the same shared game and
 * state.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "framework/FigurePlacement.h"
#include "framework/LastChance.h"
#include "games/block1010/Block1010Fixture.h"
#include "games/block1010/Figures1010.h"
#include "platform/Image.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

using test::kBar3;
using test::kBar4;
using test::kSingle;
using test::kSquare;
using test::kT;
using test::Picture;

class GameController1010Test : public test::Block1010Fixture {};

// Sums the cells of the shape's table, where a filled cell counts one, so the expected brick count
// and score come from the table and not from the slot under test. A shape index outside the table
// throws through at().
int ShapeBricks(std::int32_t shape) {
    int bricks = 0;
    for (const auto& row : Figures1010::Figures().at(static_cast<std::size_t>(shape))) {
        for (const auto cell : row) bricks += cell;
    }
    return bricks;
}

// Pictures are drawn as the player sees the board: the first string is the top row, y = 9, the
// last is y = 0, and the position in a string is x. A digit is a brick's colour and a dot is a
// free cell.
const Grid<int> kEmpty = test::Picture({
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
});

// Checks the numbers of the authored layout first, then the same facts on a running game, so a
// layout edit that breaks the match between slot and board shows up here.
TEST_F(GameController1010Test, AuthoredLayoutLinesFiguresUpWithTheCells) {
    EXPECT_EQ(layout.columns, 10);
    EXPECT_EQ(layout.rows, 10);
    EXPECT_EQ(layout.slots.size(), 3u);
    EXPECT_LT(layout.homeScale, 1.0f);
    EXPECT_GT(layout.verticalOffset, 0.0f);
    EXPECT_GE(layout.coinProbability, 0.0f);
    EXPECT_LE(layout.coinProbability, 1.0f);

    StartGame();
    const Vec2 cell = game->GetBrickSize();
    const Vec2 world = game->GetWorldBrickSize();
    for (int i = 0; i < SlotCount(); ++i) {
        SCOPED_TRACE(i);
        // A slot is four cells wide and high. Size() leaves out the local scale, so the match with
        // the board cell holds for a figure grown to scale 1, while at home it is drawn smaller by
        // homeScale.
        const Vec2 pitch = Slot(i).slotRect().Size() * 0.25f;
        EXPECT_FLOAT_EQ(pitch.x, cell.x) << "a quarter slot is one board cell";
        EXPECT_FLOAT_EQ(pitch.y, cell.y);
        EXPECT_FLOAT_EQ(Slot(i).slotRect().localScale->x, layout.homeScale);
        // At home the slot lies clear of the board, below it.
        const auto corners = Slot(i).slotRect().GetWorldCorners();
        // Corner 1 is the slot's upper left and corner 0 the board's lower left, so this compares
        // the top of the slot with the bottom of the board.
        EXPECT_LT(corners[1].y, game->fieldTransform->GetWorldCorners()[0].y);
        EXPECT_GE(corners[0].x, 0.0f);
        EXPECT_LE(corners[2].x, 720.0f);
    }
    EXPECT_FLOAT_EQ(world.x, cell.x) << "the board is shown unscaled";
    const Template* brick = Resources::LoadTemplate(Block1010Scene::kBrickTemplate);
    ASSERT_NE(brick, nullptr);
}

TEST_F(GameController1010Test, NewGameHasNineBricksOnDistinctCellsAndAFigureInEverySlot) {
    for (const std::uint64_t seed : {1u, 2u, 3u, 7u, 11u, 42u}) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        StartGame();
        std::set<int> colours;
        int bricks = 0;
        for (std::int32_t x = 0; x < 10; ++x) {
            for (std::int32_t y = 0; y < 10; ++y) {
                // An empty cell gives a null brick. Counting through the grid and then counting
                // the brick objects catches a brick that was created but lost its cell to another
                // one: the grid would hold fewer than nine.
                const NumberedBrick* brick = game->field.at(x, y).Get();
                if (!brick) continue;
                ++bricks;
                EXPECT_GE(brick->ColorIndex(), 0);
                EXPECT_LE(brick->ColorIndex(), 5);
                // In this game a brick's number is the same as its colour index, which runs from 0
                // to 5.
                EXPECT_EQ(brick->Number(), brick->ColorIndex());
                colours.insert(brick->ColorIndex());
            }
        }
        EXPECT_EQ(bricks, 9) << "one cell never takes two bricks";
        EXPECT_EQ(BrickObjectsOnBoard(), 9);
        ASSERT_EQ(game->Figures().size(), 3u);
        for (int i = 0; i < SlotCount(); ++i) {
            const std::int32_t shape = game->Figures()[static_cast<std::size_t>(i)];
            ASSERT_GE(shape, 0);
            ASSERT_LT(shape, 11);
            // The slot must hold exactly the bricks of the shape recorded for it, so the list of
            // figures and the objects on screen cannot drift apart.
            EXPECT_EQ(static_cast<int>(Slot(i).bricks.size()), ShapeBricks(shape));
            const float turn = game->FigureRotations()[static_cast<std::size_t>(i)];
            // Exact comparison of floats is fine here, since the four quarter turns are whole
            // numbers that a float holds exactly.
            EXPECT_TRUE(turn == 0 || turn == 90 || turn == 180 || turn == 270) << turn;
            EXPECT_FLOAT_EQ(Slot(i).slotRect().localRotation, turn);
        }
        EXPECT_EQ(State().Score(), 0);
        EXPECT_FALSE(State().IsGameOver());
        EXPECT_EQ(State().GetField().size(), 100u) << "the new game is stored";
        EXPECT_EQ(State().GetFigures(), game->Figures());
        CloseGame();
        FreshProgress::Restart();
    }
}

// The simplest full turn, followed from the drop to the stored undo point. Deal without a turn or
// colour gives an unturned figure of colour 2, which is why the picture shows twos.
TEST_F(GameController1010Test, UnturnedSquareAtTheOriginCoversFourCellsAndScoresFour) {
    StartGame();
    SetBoard(kEmpty);
    Deal(0, kSquare);
    const int score = State().Score();
    DropOn(0, {0, 0});
    EXPECT_EQ(Board(), Picture({
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "22........",
                           "22........",
                       }));
    EXPECT_EQ(State().Score(), score + 4);
    EXPECT_TRUE(Slot(0).bricks.empty());
    // A used slot is marked with -1 in the list of figures, since 0 is a valid shape.
    EXPECT_EQ(game->Figures()[0], -1);
    EXPECT_EQ(State().FieldSaves().size(), 1u) << "one undo point, taken before the move";
    ExpectSlotHome(0);
    // The placed bricks stand upright on the board at their cells' positions.
    for (const Coords c : {Coords{0, 0}, Coords{1, 0}, Coords{0, 1}, Coords{1, 1}}) {
        const NumberedBrick& brick = *game->field.at(c);
        // Placing moves the bricks from the slot to the board's transform. They must also lose the
        // slot's turn, or a brick from a turned figure would lie on its side.
        EXPECT_EQ(&brick.gameObject().parent()->rectTransform(), game->fieldTransform.Get());
        EXPECT_EQ(game->GetCoords(brick), c);
        EXPECT_FLOAT_EQ(brick.rectTransform().localRotation, 0);
    }
}

// The single at (0, 0) is the missing cell of both the bottom row and the left column. Both lines
// have to be found before either is cleared: clearing the row first would take the crossing cell
// away and leave the column incomplete.
TEST_F(GameController1010Test, RowAndColumnCompletedAtOnceClearTogether) {
    StartGame();
    SetBoard(Picture({
        "1.........",
        "1.........",
        "1.........",
        "1.....3...",
        "1.........",
        "1.........",
        "1.........",
        "1.........",
        "1...4.....",
        ".111111111",
    }));
    Deal(0, kSingle);
    const int score = State().Score();
    DropOn(0, {0, 0});
    EXPECT_EQ(Board(), Picture({
                           "..........",
                           "..........",
                           "..........",
                           "......3...",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "....4.....",
                           "..........",
                       }));
    // One point for the placed brick and one for each cleared cell: 1 + 19 = 20.
    EXPECT_EQ(State().Score(), score + 1 + (10 + 10 - 1)) << "the crossing cell counts once";
    // The 19 cleared bricks are off the grid but still exist as objects, and with the two that
    // stay, at (6, 6) and (4, 1), that makes 21.
    EXPECT_EQ(BrickObjectsOnBoard(), 21) << "cleared bricks play their animation first";
    Advance(0.3);
    EXPECT_EQ(BrickObjectsOnBoard(), 2);
    EXPECT_EQ(State().GetField()[0], 0) << "the stored board is cleared too";
}

// With slots 1 and 2 used up, this drop empties the last one, so the deal and the game-over test
// fall into the same turn and their order matters.
TEST_F(GameController1010Test, LastFigureDealsANewSetBeforeTheGameOverTest) {
    StartGame();
    SetBoard(kEmpty);
    Deal(0, kSingle);
    Use(1);
    Use(2);
    DropOn(0, {5, 5});
    EXPECT_EQ(BrickCount(), 1);
    for (int i = 0; i < SlotCount(); ++i) {
        EXPECT_FALSE(Slot(i).bricks.empty()) << i;
        EXPECT_GE(game->Figures()[static_cast<std::size_t>(i)], 0);
    }
    // Tested on the empty slots the game would have been lost.
    EXPECT_EQ(GameOverCount, 0);
    EXPECT_FALSE(State().IsGameOver());
    EXPECT_EQ(State().GetFigures(), game->Figures()) << "the new set is stored";
}

// Free cells where (x + 2y) is a multiple of 5: two per row and per column, never two
// side by side, so only single bricks fit.
Grid<int> Isolated() {
    // Stepping one cell sideways changes x + 2y by 1 and stepping up changes it by 2, neither a
    // multiple of 5, so no two free cells touch. In row 0 the free cells are x = 0 and x = 5, so
    // filling one of them completes no line.
    Grid<int> board(10, 10);
    for (std::int32_t x = 0; x < 10; ++x) {
        for (std::int32_t y = 0; y < 10; ++y) board.at(x, y) = (x + 2 * y) % 5 == 0 ? 0 : 3;
    }
    return board;
}

// The turned bar never fits on this board, yet the game goes on as long as one other waiting
// figure does. The cells (0, 0) and (3, 1) are both free by the pattern: 0 + 0 = 0 and 3 + 2 = 5.
TEST_F(GameController1010Test, GameIsLostOnlyWhenNoWaitingFigureFitsAnywhere) {
    StartGame();
    SetBoard(Isolated());
    Deal(0, kSingle);
    Deal(1, kSingle);
    Deal(2, kBar4, 90);
    DropOn(0, {0, 0});
    EXPECT_EQ(game->field.at(0, 0)->ColorIndex(), 2);
    EXPECT_EQ(GameOverCount, 0) << "the second single still fits";
    DropOn(1, {3, 1});
    EXPECT_EQ(GameOverCount, 1) << "the bar fits nowhere";
    EXPECT_TRUE(State().IsGameOver());
    EXPECT_FALSE(State().GetField().empty());
}

TEST_F(GameController1010Test, ALastChanceThatLeavesNoRoomEndsTheGameWithNoSecondOffer) {
    // Reads the flag out of the stored text, not from the state in memory, so the checks below
    // also prove that the change was written.
    const auto StoredIsGameOver = [] {
        return Json::parse(PreferenceStore::Instance().GetString(Block1010Scene::kGameId))
            .at("isGameOver")
            .get<bool>();
    };
    StartGame();
    SetBoard(Isolated());
    Deal(0, kSingle);
    // Slot 1 is emptied so that after the drop only the bar waits, and the game is lost at once.
    Use(1);
    Deal(2, kBar4, 90);
    DropOn(0, {0, 0});
    ASSERT_EQ(GameOverCount, 1);
    ASSERT_TRUE(State().IsGameOver());
    ASSERT_TRUE(game->IsLastChanceOffered());

    // An offer that clears nothing here (every brick is above number 1): the board it
    // leaves is lost again at once, or every drop would be refused with no panel shown.
    game->LastChance(LastChance{LastChanceType::Numbers, 1, 1});
    EXPECT_TRUE(State().IsGameOver());
    // The second loss is announced again, which raises the count from 1 to 2, but it brings no new
    // offer.
    EXPECT_EQ(GameOverCount, 2);
    EXPECT_FALSE(game->IsLastChanceOffered()) << "one last chance per loss";
    EXPECT_TRUE(State().FieldSaves().empty()) << "no undo across a last chance";
    EXPECT_TRUE(State().Saves().empty());
    EXPECT_TRUE(StoredIsGameOver()) << "the next start begins afresh";

    // One that makes room for the waiting bar lets the game go on.
    game->LastChance(LastChance{LastChanceType::CrossLines, 1, 1});
    EXPECT_FALSE(State().IsGameOver());
    EXPECT_EQ(GameOverCount, 2);
    EXPECT_FALSE(StoredIsGameOver());
}

// The coordinates passed to IsCanPlaceFigure are those of the figure's lower-left cell. A level
// bar of three from x = 7 ends at 9 and fits; from x = 8 it would end at 10, one past the last
// column.
TEST_F(GameController1010Test, FigureStickingOutByOneCellDoesNotFit) {
    StartGame();
    SetBoard(kEmpty);
    Deal(0, kBar3);
    struct Case {
        Coords at;
        bool fits;
    };
    for (const Case c : {Case{{7, 0}, true}, Case{{8, 0}, false}, Case{{0, 9}, true},
                         Case{{7, 9}, true}, Case{{8, 9}, false}, Case{{-1, 0}, false}}) {
        EXPECT_EQ(game->IsCanPlaceFigure(c.at.x, c.at.y, Slot(0)), c.fits) << c.at;
    }
    const int score = State().Score();
    // The same refusal through a real drop: board, score, undo list and slot must all be as
    // before.
    DropOn(0, {8, 4});
    EXPECT_EQ(BrickCount(), 0) << "nothing placed";
    EXPECT_EQ(State().Score(), score);
    EXPECT_TRUE(State().FieldSaves().empty()) << "no undo point for a drop that does not fit";
    EXPECT_EQ(Slot(0).bricks.size(), 3u);
    // The figure needs a moment to travel back, so its home position is checked only after a short
    // wait.
    Advance(0.1);
    ExpectSlotHome(0);
}

// Both quarter turns must cover the same cells: from (9, 6) the bar takes rows 6 to 9 of the last
// column. From row 7 it would need row 10.
TEST_F(GameController1010Test, BarOfFourTurnedAQuarterIsAVerticalRun) {
    for (const float turn : {90.0f, 270.0f}) {
        SCOPED_TRACE(turn);
        StartGame();
        SetBoard(kEmpty);
        Deal(0, kBar4, turn);
        EXPECT_TRUE(game->IsCanPlaceFigure(9, 6, Slot(0)));
        EXPECT_FALSE(game->IsCanPlaceFigure(9, 7, Slot(0))) << "four high from row 7 sticks out";
        EXPECT_TRUE(game->IsCanPlaceFigure(9, 0, Slot(0))) << "a level bar would stick out here";
        DropOn(0, {9, 6});
        EXPECT_EQ(Board(), Picture({
                               ".........2",
                               ".........2",
                               ".........2",
                               ".........2",
                               "..........",
                               "..........",
                               "..........",
                               "..........",
                               "..........",
                               "..........",
                           }));
        CloseGame();
    }
}

// The placement chosen here also clears a line, so undo has to bring back bricks that were already
// removed and not just take one away.
TEST_F(GameController1010Test, UndoAfterAPlacementRestoresBoardScoreAndFigures) {
    StartGame();
    SetBoard(Picture({
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        ".....4....",
        "1.........",
        "111111111.",
    }));
    Deal(0, kSquare, 0, 5);
    Deal(1, kT, 90, 0);
    Deal(2, kSingle, 0, 3);
    State().SetScore(30);
    game->SaveGame();
    // Taken before the drop, as the picture the undo must reproduce.
    const Grid<int> board = Board();

    DropOn(2, {9, 0});  // completes the bottom row
    // 30 at the start, 1 for the single and 10 for the cleared row make 41.
    ASSERT_EQ(State().Score(), 30 + 1 + 10);
    ASSERT_TRUE(Slot(2).bricks.empty());

    EXPECT_TRUE(UseBooster(BoosterType::Undo, nullptr));
    EXPECT_EQ(Board(), board);
    // Until the animation ends, the cleared bricks exist beside the restored ones and the object
    // count would be too high.
    Advance(0.3);  // the cleared row has played its animation
    EXPECT_EQ(BrickObjectsOnBoard(), BrickCount()) << "no stray brick objects";
    EXPECT_EQ(State().Score(), 30);
    EXPECT_EQ(game->Figures(), (std::vector<std::int32_t>{kSquare, kT, kSingle}));
    EXPECT_EQ(game->FigureRotations(), (std::vector<float>{0, 90, 0}));
    // These are the colours given to Deal above, slot by slot. Colour 0 in slot 1 shows that it is
    // restored as a real colour.
    const std::vector<int> colours = {5, 0, 3};
    for (int i = 0; i < SlotCount(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(Slot(i).bricks.empty()) << "the placed figure is back as well";
        EXPECT_EQ(Slot(i).bricks.front()->ColorIndex(), colours[static_cast<std::size_t>(i)]);
        ExpectSlotHome(i);
    }
    EXPECT_EQ(Slot(1).bricks.size(), 4u);
    EXPECT_FLOAT_EQ(Slot(1).slotRect().localRotation, 90);
    // The undo uses up its own point, and the two lists of saves shrink together.
    EXPECT_TRUE(State().FieldSaves().empty());
    EXPECT_TRUE(State().Saves().empty());
}

// With nothing to go back to, undo returns false but still has to leave a whole game behind: same
// board, same figures, same number of bricks in each slot.
TEST_F(GameController1010Test, UndoWithoutAnUndoPointRebuildsTheSameGameAndIsNotUsedUp) {
    StartGame();
    ASSERT_TRUE(State().FieldSaves().empty());
    const Grid<int> board = Board();
    const std::vector<std::int32_t> figures = game->Figures();
    const std::vector<std::size_t> sizes = {Slot(0).bricks.size(), Slot(1).bricks.size(),
                                            Slot(2).bricks.size()};
    EXPECT_FALSE(UseBooster(BoosterType::Undo, nullptr));
    Frames(1);
    EXPECT_EQ(Board(), board);
    // If a rebuild left the old bricks in place beside the new ones, this would be 18.
    EXPECT_EQ(BrickObjectsOnBoard(), 9);
    EXPECT_EQ(game->Figures(), figures);
    for (int i = 0; i < SlotCount(); ++i)
        EXPECT_EQ(Slot(i).bricks.size(), sizes[static_cast<std::size_t>(i)]);
}

// Removing a figure follows the same rule as placing one: a new set comes only when all three
// slots are empty. Slot 2 still waits after the first removal, so slot 0 stays empty until the
// second.
TEST_F(GameController1010Test, RemovingTheLastWaitingFigureDealsANewSet) {
    StartGame();
    Use(1);
    // The later check is on the increase, so it does not depend on how many undo points exist at
    // this stage.
    const std::size_t points = State().FieldSaves().size();
    EXPECT_TRUE(UseBooster(BoosterType::RemoveFigure, &Slot(0)));
    EXPECT_TRUE(Slot(0).bricks.empty()) << "not the last one: nothing dealt";
    EXPECT_EQ(game->Figures()[0], -1);
    EXPECT_FALSE(Slot(2).bricks.empty());

    EXPECT_TRUE(UseBooster(BoosterType::RemoveFigure, &Slot(2)));
    for (int i = 0; i < SlotCount(); ++i) {
        EXPECT_FALSE(Slot(i).bricks.empty()) << i;
        EXPECT_GE(game->Figures()[static_cast<std::size_t>(i)], 0);
    }
    EXPECT_EQ(State().GetFigures(), game->Figures());
    EXPECT_EQ(State().FieldSaves().size(), points + 2) << "each removal can be undone";
    EXPECT_EQ(GameOverCount, 0) << "no game-over test after a booster";
}

TEST_F(GameController1010Test, TapOnAFigureWhileRemoveFigureIsArmedRemovesIt) {
    StartGame();
    auto preset = std::make_shared<BoosterPreset>();
    preset->Type = BoosterType::RemoveFigure;
    // The booster is made current before the highlight, so that the tap further down finds it
    // armed.
    BoostersController::Instance().SetCurrentBooster(preset);
    game->HighlightBoosterTarget(BoosterType::RemoveFigure, true);
    // While the booster is armed the slots are blocked, and the brick images take no raycasts, so
    // a press on a brick reaches the slot behind it.
    for (int i = 0; i < SlotCount(); ++i) {
        EXPECT_TRUE(Slot(i).IsBlocked());
        for (const auto& brick : Slot(i).bricks) {
            EXPECT_FALSE(brick->gameObject().GetComponentInChildren<Image>()->raycastTarget);
        }
    }
    Frames(1);
    // Pressed anywhere on it, even on a brick, the slot takes the tap.
    Tap(Slot(1).bricks.front()->rectTransform().position());
    EXPECT_TRUE(Slot(1).bricks.empty());
    EXPECT_EQ(game->Figures()[1], -1);
    // Ending the highlight has to undo both changes, or the figures that remain could not be
    // handled as before. Slot 0 serves for the check because it still has its bricks.
    game->HighlightBoosterTarget(BoosterType::RemoveFigure, false);
    EXPECT_FALSE(Slot(0).IsBlocked());
    EXPECT_TRUE(
        Slot(0).bricks.front()->gameObject().GetComponentInChildren<Image>()->raycastTarget);
}

TEST_F(GameController1010Test, PlacementMayPayACoinShownWhereTheFigureWasDropped) {
    int effects = 0;
    // A stand-alone template counts how often the effect is built, so the test needs none of the
    // real effect's content.
    Resources::RegisterTemplate("CoinVFX", [&effects](GameObject& root) {
        ++effects;
        root.rectTransform().sizeDelta = {10, 10};
    });
    StartGame();
    SetBoard(kEmpty);
    Deal(0, kSingle);
    // A second single is kept for the drop that must pay nothing. It also keeps the slots from
    // running empty after the first drop.
    Deal(1, kSingle);
    const std::int32_t coins = UserProgress::Current().Coins();

    // A chance of 1 makes the coin certain and 0 further down rules it out, so the test does not
    // hang on the random draw.
    game->coinProbability = 1.0f;
    DropOn(0, {4, 4});
    EXPECT_EQ(UserProgress::Current().Coins(), coins + 1);
    ASSERT_EQ(effects, 1);
    GameObject* coin = game->fieldTransform->gameObject().parent()->Find("CoinVFX");
    ASSERT_NE(coin, nullptr) << "beside the board, under the board's parent";
    const Vec2 cell = CellWorld({4, 4});
    EXPECT_LT(Vec2::Distance(coin->rectTransform().position(), cell), layout.cellSize * 2)
        << "where the figure was let go";
    // A Ref turns false once its object is destroyed, which a plain pointer could not show. The
    // two waits reach 1.4 s and 1.6 s, one on each side of the 1.5 s lifetime.
    const Ref<GameObject> shown(coin);
    Advance(1.4);
    EXPECT_TRUE(shown);
    Advance(0.2);
    EXPECT_FALSE(shown) << "gone 1.5 s later";

    game->coinProbability = 0.0f;
    DropOn(1, {6, 6});
    EXPECT_EQ(UserProgress::Current().Coins(), coins + 1);
    EXPECT_EQ(effects, 1);
}

// The tap lands on (3, 6), where there is no brick, so the cell itself must take it and pass on
// its column. The three bricks of column 3 go and the one at (6, 0) stays.
TEST_F(GameController1010Test, TapOnAnEmptyCellCarriesALineBooster) {
    StartGame();
    SetBoard(Picture({
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "...4......",
        "...4......",
        "...1..2...",
    }));
    auto preset = std::make_shared<BoosterPreset>();
    preset->Type = BoosterType::ClearVerticalLine;
    BoostersController::Instance().SetCurrentBooster(preset);
    game->HighlightBoosterTarget(BoosterType::ClearVerticalLine, true);
    Frames(1);
    Tap(CellWorld({3, 6}));  // an empty cell of column 3
    game->HighlightBoosterTarget(BoosterType::ClearVerticalLine, false);
    EXPECT_EQ(Board(), Picture({
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "......2...",
                       }));
    // The stored board runs column by column, at x * 10 + y, so index 30 is the cell (3, 0), which
    // held a 1.
    EXPECT_EQ(State().GetField()[30], 0) << "stored at once";
    EXPECT_EQ(State().FieldSaves().size(), 1u) << "the booster can be undone";
}

// Board, score, shapes, turns and colours all have to come back from the record, including a used
// slot, which must stay empty and not be dealt again.
TEST_F(GameController1010Test, StoredGameResumesAfterARestart) {
    StartGame();
    SetBoard(Picture({
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        ".....4....",
        "1.........",
        "1111.1111.",
    }));
    Deal(0, kT, 270, 4);
    Use(1);
    Deal(2, kBar3, 90, 1);
    State().SetScore(17);
    // SetScore changes the state only, so the game is saved once more before it is closed.
    game->SaveGame();
    const Grid<int> board = Board();
    CloseGame();

    // Makes the progress read the store again, so what the next game shows has really passed
    // through the record and is not left over in memory.
    FreshProgress::Restart();
    StartGame();
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(State().Score(), 17);
    EXPECT_EQ(game->Figures(), (std::vector<std::int32_t>{kT, -1, kBar3}));
    EXPECT_EQ(game->FigureRotations()[0], 270);
    EXPECT_EQ(game->FigureRotations()[2], 90);
    EXPECT_EQ(Slot(0).bricks.size(), 4u);
    EXPECT_TRUE(Slot(1).bricks.empty());
    EXPECT_EQ(Slot(2).bricks.front()->ColorIndex(), 1);
    EXPECT_FLOAT_EQ(Slot(0).slotRect().localRotation, 270);
}

// In the stored board 0 means a free cell, so a brick of colour 0 needs a value of its own.
// Written as plain 0 it would be gone after a restart.
TEST_F(GameController1010Test, BrickOfColourZeroSurvivesARestartAndAnUndo) {
    StartGame();
    SetBoard(Picture({
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "0.5.......",
    }));
    Deal(0, kSingle, 0, 0);
    EXPECT_EQ(State().GetField()[0], GameController1010::kStoredColorZero);
    // Index 20 is the cell (2, 0), where the picture has the 5.
    EXPECT_EQ(State().GetField()[20], 5) << "other colours are stored as themselves";
    CloseGame();

    FreshProgress::Restart();
    StartGame();
    ASSERT_TRUE(game->field.at(0, 0)) << "the brick of colour 0 is back";
    EXPECT_EQ(game->field.at(0, 0)->ColorIndex(), 0);
    EXPECT_EQ(game->field.at(0, 0)->Number(), 0);
    EXPECT_EQ(Slot(0).bricks.front()->ColorIndex(), 0) << "and so is the figure of colour 0";

    // Undo is the second way a board is rebuilt, and the brick of colour 0 must come through it as
    // well.
    DropOn(0, {5, 5});
    ASSERT_TRUE(game->field.at(5, 5));
    EXPECT_TRUE(UseBooster(BoosterType::Undo, nullptr));
    Frames(1);
    EXPECT_EQ(Board(), Picture({
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "0.5.......",
                       }));
    EXPECT_EQ(Slot(0).bricks.size(), 1u);
}

TEST_F(GameController1010Test, RecordsOfOtherColoursReadBackUnchanged) {
    // A record written before colour 0 had a stored form of its own.
    std::vector<std::int32_t> field(100, 0);
    // With the index x * 10 + y these are the cells (0, 0), (1, 1) and (9, 9), so both ends of the
    // list are covered.
    field[0] = 1;
    field[11] = 5;
    field[99] = 3;
    const std::string text =
        std::string(R"({"score":12,"topScore":40,"field":[)") +
        [&] {
            std::string items;
            for (std::size_t i = 0; i < field.size(); ++i)
                items.append(i ? "," : "").append(std::to_string(field[i]));
            return items;
        }() +
        R"(],"nextBricks":[],"fieldSaves":[],"isGameOver":false,"themeId":"",)"
        R"("saves":[],"figures":[2,-1,5],"figureRotations":[90,0,0],"figureIndexes":[4,0,1]})";
    FreshProgress::Store().SetString(Block1010Scene::kGameId, text);
    FreshProgress::Restart();
    StartGame();
    EXPECT_EQ(State().GetField(), field);
    EXPECT_EQ(game->field.at(1, 1)->ColorIndex(), 5);
    EXPECT_EQ(State().Score(), 12);
    EXPECT_EQ(State().GetFigures(), (std::vector<std::int32_t>{2, -1, 5}));
    // Reading and writing must cancel out: a game that is opened and saved without a move leaves
    // the stored board as it was.
    game->SaveGame();
    EXPECT_EQ(State().GetField(), field) << "written back as it was read";
}

TEST_F(GameController1010Test, ResumedRecordWithEverySlotUsedDealsANewSet) {
    // A turn cut short after its last placement, before the new deal was stored.
    const auto stored = [](const std::string& cell) {
        // Builds a record whose hundred cells all hold the same value and whose three slots are
        // all used.
        std::string field;
        for (int i = 0; i < 100; ++i) field += (i ? "," : "") + cell;
        return std::string(R"({"score":5,"field":[)") + field +
               R"(],"isGameOver":false,"figures":[-1,-1,-1],"figureRotations":[0,0,0],)"
               R"("figureIndexes":[0,0,0]})";
    };
    struct Case {
        const char* what;
        std::string cell;
        int lost;
    };
    // On the empty board the new set has room and the game goes on. On the full board no figure
    // can fit, so the loss must be found right after the deal, without a move by the player.
    for (const Case& c : {Case{"room left", "0", 0}, Case{"board full", "3", 1}}) {
        SCOPED_TRACE(c.what);
        FreshProgress::Store().SetString(Block1010Scene::kGameId, stored(c.cell));
        FreshProgress::Restart();
        StartGame();
        for (int i = 0; i < SlotCount(); ++i) EXPECT_FALSE(Slot(i).bricks.empty()) << i;
        EXPECT_EQ(State().Score(), 5) << "the game was resumed, not restarted";
        EXPECT_EQ(State().GetFigures(), game->Figures()) << "the deal is stored";
        EXPECT_EQ(GameOverCount, c.lost) << "the game-over test follows the deal";
        EXPECT_EQ(State().IsGameOver(), c.lost == 1);
        CloseGame();
    }
}

// Lets go one, two or three frames into the figure's growth, for three shapes, nine cases in all.
// If the bricks' positions on the way up decided the cells, two bricks could land on one cell.
TEST_F(GameController1010Test, QuickDropFillsAsManyCellsAsItScores) {
    struct Case {
        std::int32_t shape;
        int frames;
    };
    std::vector<Case> cases;
    for (const std::int32_t shape : {kBar3, kBar4, test::kJ}) {
        for (const int frames : {1, 2, 3}) cases.push_back({shape, frames});
    }
    StartGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << ", " << c.frames << " frames");
        SetBoard(kEmpty);
        Deal(0, c.shape);
        Frames(1);
        const int score = State().Score();
        // Pressed and let go over the board before the figure has grown to full size.
        FigureController& slot = Slot(0);
        const Vec2 finger = slot.slotRect().position();
        // Moves the finger by the distance from the figure's lower-left corner, as it lies at
        // home, to the cell (3, 4).
        const Vec2 to = finger + (CellWorld({3, 4}) - FigureMin(slot));
        Down(finger);
        MoveTo(finger + Vec2{0, 300});
        MoveTo(to);
        Frames(c.frames);
        Up(to);
        Frames(1);
        ASSERT_TRUE(slot.bricks.empty()) << "the figure was placed";
        // The score, the cells filled and the brick objects are each compared with the shape's own
        // count. A cell that took two bricks would leave the board count short of the score.
        EXPECT_EQ(State().Score() - score, ShapeBricks(c.shape));
        EXPECT_EQ(BrickCount(), ShapeBricks(c.shape));
        EXPECT_EQ(BrickObjectsOnBoard(), ShapeBricks(c.shape));
    }
}

// Starts both counters at the largest 32-bit value and then makes a drop that earns a point and a
// certain coin. Adding 1 would overflow, so the sums have to stop at the top.
TEST_F(GameController1010Test, ScoreAndCoinsAtTheirTopStayThere) {
    constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
    StartGame();
    SetBoard(kEmpty);
    Deal(0, kSingle);
    State().SetScore(kTop);
    UserProgress::Current().SetCoins(kTop);
    game->coinProbability = 1.0f;
    DropOn(0, {4, 4});
    EXPECT_EQ(State().Score(), kTop);
    EXPECT_EQ(UserProgress::Current().Coins(), kTop);
    CloseGame();
    FreshProgress::Restart();
    EXPECT_EQ(UserProgress::Current().Coins(), kTop) << "stored as it is shown";
}

// One damaged record: what is the name of the case, and figures is the piece of JSON put at the
// end of the record.
struct DamagedFigures {
    const char* what;
    const char* figures;
};

// GoogleTest finds this by the argument's type and prints the name of the case in its messages in
// place of the raw bytes.
void PrintTo(const DamagedFigures& damaged, std::ostream* os) {
    *os << damaged.what;
}

// The fixture already brings the GoogleTest base class, so only the parameter interface is added
// to it.
class GameController1010DamagedTest : public test::Block1010Fixture,
                                      public ::testing::WithParamInterface<DamagedFigures> {};

// The board in the record is readable and only the figure data is bad, so bricks may already be
// restored when the resume fails. They must be cleared away before the new game puts down its
// nine.
TEST_P(GameController1010DamagedTest, FailedResumeStartsANewGameOnAnEmptyBoard) {
    std::string field;
    // Puts a brick of colour 2 on each third cell, 34 in all, so leftovers would show clearly
    // against the expected nine. The std::string is needed because two character pointers cannot
    // be added.
    for (int i = 0; i < 100; ++i) field += std::string(i ? "," : "") + (i % 3 == 0 ? "2" : "0");
    const std::string text = std::string(R"({"score":12,"topScore":40,"field":[)") + field +
                             R"(],"isGameOver":false,)" + GetParam().figures + "}";
    FreshProgress::Store().SetString(Block1010Scene::kGameId, text);
    FreshProgress::Restart();
    StartGame();
    Frames(1);
    EXPECT_EQ(BrickCount(), 9) << "only the new game's bricks";
    EXPECT_EQ(BrickObjectsOnBoard(), 9) << "the restored bricks are gone";
    EXPECT_EQ(State().Score(), 0);
    // The best score outlives the failed resume, while the score of the lost game starts again at
    // 0.
    EXPECT_EQ(State().TopScore(), 40);
    for (int i = 0; i < SlotCount(); ++i) EXPECT_FALSE(Slot(i).bricks.empty());
    EXPECT_EQ(State().GetFigures().size(), 3u);
    // What the player had is kept beside the new game, and the log says so.
    const auto kept = FreshProgress::Store().Get(std::string(Block1010Scene::kGameId) + ".damaged");
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::get<std::string>(*kept), text);
    ASSERT_EQ(quiet.Errors().size(), 1u);
    EXPECT_NE(quiet.Errors()[0].find("cannot be resumed"), std::string::npos) << quiet.Errors()[0];
    quiet.Clear();
}

// Four ways for the figure data to be unusable: two slots in place of three, no list of colours,
// one turn for three figures, and a shape number beyond the table. The case names become part of
// the test names, so they hold letters only.
INSTANTIATE_TEST_SUITE_P(
    Records, GameController1010DamagedTest,
    ::testing::Values(
        DamagedFigures{"TwoSlots",
                       R"("figures":[1,2],"figureRotations":[0,0],"figureIndexes":[1,1])"},
        DamagedFigures{"ColoursMissing", R"("figures":[1,2,3],"figureRotations":[0,0,0])"},
        DamagedFigures{"TurnsMissing",
                       R"("figures":[1,2,3],"figureRotations":[0],"figureIndexes":[1,1,1])"},
        DamagedFigures{"UnknownShape",
                       R"("figures":[1,42,3],"figureRotations":[0,0,0],"figureIndexes":[1,1,1])"}),
    [](const auto& info) { return std::string(info.param.what); });

// Compares two sources of the same cells, the model's own calculation and the bricks built in a
// slot, for all shapes in all four turns. The vectors must agree in order too, since a placement
// is given by the cell of the figure's first brick.
TEST_F(GameController1010Test, TheModelsShapeCellsAreTheCellsOfTheFigureBuiltInASlot) {
    StartGame();
    for (std::int32_t shape = 0; shape < Figures1010::kCount; ++shape) {
        for (const float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
            SCOPED_TRACE(std::to_string(shape) + " turned " + std::to_string(turn));
            Deal(0, shape, turn);
            EXPECT_EQ(FigurePlacement::FigureCells(Slot(0)),
                      Block1010Model::ShapeCells(shape, turn));
        }
    }
}

// A figure let go before its lift has ended lands where it would after the lift: the
// drop follows the finger, not the bricks on their way up.
TEST_F(GameController1010Test, AQuickDropLandsWhereASlowOneWouldFromTheSameFinger) {
    StartGame();
    SetBoard(kEmpty);
    Deal(0, kT, 90, 4);
    const Vec2 home = Slot(0).slotRect().position();
    const Vec2 finger = CellWorld({4, 2});
    // Both runs press and release at the same points. The slow one waits for the lift and gives
    // the last move a frame; the quick one does neither, so only the timing differs.
    const auto drop = [&](bool quick) {
        Down(home);
        if (!quick) Advance(0.2);
        MoveTo(home + Vec2{0, 300});
        MoveTo(finger);
        if (!quick) Frames(1);
        Up(finger);
    };
    drop(false);
    const Grid<int> slow = Board();
    // Without this, two refused drops would leave two empty boards, and the comparison at the end
    // would pass for nothing.
    ASSERT_NE(slow, kEmpty) << "the slow drop lands";
    // Undo clears the board and also puts the figure back into its slot, ready for the second
    // drop.
    ASSERT_TRUE(UseBooster(BoosterType::Undo, nullptr));
    ASSERT_EQ(Board(), kEmpty);
    drop(true);
    EXPECT_EQ(Board(), slow);
    std::vector<std::int32_t> stored;
    // Walks x outside and y inside to match the stored order. The values can be compared directly
    // because colour 4 and a free cell are stored as themselves.
    for (std::int32_t x = 0; x < 10; ++x) {
        for (std::int32_t y = 0; y < 10; ++y) stored.push_back(slow.at(x, y));
    }
    EXPECT_EQ(State().GetField(), stored) << "stored as shown";
}

// The turn's end is stored in the frame of the drop: a game closed while the cleared row
// still plays its animation, or before the new set is seen, comes back at that end.
TEST_F(GameController1010Test, AGameClosedInTheFrameOfItsDropResumesAtTheTurnsEnd) {
    StartGame();
    SetBoard(Picture({
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "....3.....",
        "111111111.",
    }));
    // Leaves one figure, so the drop both completes the bottom row and calls for a new deal, the
    // two things a record written too early would miss.
    Use(0);
    Use(1);
    Deal(2, kSingle, 0, 2);
    State().SetScore(5);
    game->SaveGame();
    Random::InitState(8);
    // Calls the placement directly and runs no frame afterwards, so the figures and the text read
    // next are those of the very frame of the drop.
    ASSERT_TRUE(game->PlaceFigure(2, {9, 0}));
    const std::vector<std::int32_t> dealt = game->Figures();
    const std::string stored = PreferenceStore::Instance().GetString(Block1010Scene::kGameId);
    CloseGame();

    FreshProgress::Restart();
    StartGame();
    EXPECT_EQ(Board(), Picture({
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "....3.....",
                           "..........",
                       }));
    // 5 before the drop, 1 for the brick and 10 for the row: the points of the cleared row are in
    // the record although its animation never ran to the end.
    EXPECT_EQ(State().Score(), 5 + 1 + 10);
    EXPECT_EQ(game->Figures(), dealt);
    for (int i = 0; i < SlotCount(); ++i) EXPECT_GE(dealt[static_cast<std::size_t>(i)], 0) << i;
    // Comparing the whole text shows that the resume neither dealt again nor added points, which
    // would have changed the record.
    EXPECT_EQ(PreferenceStore::Instance().GetString(Block1010Scene::kGameId), stored)
        << "resumed as stored, nothing owed";
}

}  // namespace
}  // namespace brickyard
