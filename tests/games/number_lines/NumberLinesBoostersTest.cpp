/*
 * Plays boosters and last chances on drawn boards of the number lines game and compares what is
 * left on the screen, in the running state and in the stored record. A booster case opens a board,
 * arms the booster, taps a target and disarms, then lets the timed steps settle before the board
 * is read. A last chance follows a lost game, so its fixture first brings a full board to game
 * over. The table tests reopen the game on a fresh process for every row, so that stock, undo
 * points and stored boards do not carry over.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/LinesFixture.h"

namespace brickyard {
namespace {

using test::BoardPicture;

class NumberLinesBoostersTest : public test::LinesFixture {};

TEST_F(NumberLinesBoostersTest, EachBoosterOnADrawnBoard) {
    const Grid<int> board = BoardPicture({
        {2, 4, 0, 0},
        {8, 2, 0, 0},
        {0, 0, 16, 0},
        {2, 0, 0, 32},
    });
    // Targets count y from the bottom row, so {1, 2} is the 2 in the picture's second row. An
    // explosion takes the 3 x 3 block around its target, cut off at the edge: from {3, 1} it
    // covers x 2 to 3 and y 0 to 2 and removes the 16 and the 32.
    const struct {
        const char* name;
        BoosterType type;
        Coords target;  // a brick, or the marker of an empty cell
        Grid<int> after;
        // A booster with nothing to act on is kept, and stays armed.
        bool spent = true;
    } cases[] = {
        {"ClearBrick",
         BoosterType::ClearBrick,
         {0, 3},
         BoardPicture({{0, 4, 0, 0}, {8, 2, 0, 0}, {0, 0, 16, 0}, {2, 0, 0, 32}})},
        {"ClearBrick on an empty cell", BoosterType::ClearBrick, {2, 2}, board, false},
        {"ClearNumber",
         BoosterType::ClearNumber,
         {1, 2},
         BoardPicture({{0, 4, 0, 0}, {8, 0, 0, 0}, {0, 0, 16, 0}, {0, 0, 0, 32}})},
        {"Explosion",
         BoosterType::Explosion,
         {1, 2},
         BoardPicture({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 32}})},
        {"Explosion on an empty cell",
         BoosterType::Explosion,
         {3, 1},
         BoardPicture({{2, 4, 0, 0}, {8, 2, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 0}})},
        {"ClearHorizontalLine",
         BoosterType::ClearHorizontalLine,
         {0, 2},
         BoardPicture({{2, 4, 0, 0}, {0, 0, 0, 0}, {0, 0, 16, 0}, {2, 0, 0, 32}})},
        {"ClearHorizontalLine on an empty cell",
         BoosterType::ClearHorizontalLine,
         {3, 2},
         BoardPicture({{2, 4, 0, 0}, {0, 0, 0, 0}, {0, 0, 16, 0}, {2, 0, 0, 32}})},
        {"ClearVerticalLine",
         BoosterType::ClearVerticalLine,
         {1, 3},
         BoardPicture({{2, 0, 0, 0}, {8, 0, 0, 0}, {0, 0, 16, 0}, {2, 0, 0, 32}})},
        {"RemoveFigure", BoosterType::RemoveFigure, {0, 0}, board, false},
    };
    for (const auto& c : cases) {
        test::FreshProgress process;
        OpenOn(Shape::Square, board, {1, 2, 4});
        const auto preset = Arm(c.type);
        int proceeded = 0;
        // Counting the reports, rather than noting that one came, also catches a booster that
        // proceeds twice on one tap.
        BoostersController::Instance().BoosterProceeded.Subscribe(
            [&](const BoosterPreset&, bool) { ++proceeded; });
        InFrame([&] { Tap(c.target); });
        // An unspent booster is not reported, so the selector keeps it armed.
        EXPECT_EQ(proceeded, c.spent ? 1 : 0) << c.name;
        Disarm();
        Settle();
        EXPECT_EQ(Numbers(), c.after) << c.name;
        EXPECT_EQ(StoredField(), Flatten(c.after)) << c.name;
        // Using a booster is not a turn: the waiting numbers stay where they are, as no row here
        // empties the board.
        EXPECT_EQ(Previews(), (std::vector<int>{1, 2, 4})) << c.name;
        // A spent booster leaves one undo point, the board before it, and is used up.
        ASSERT_EQ(game->gameState->FieldSaves().size(), c.spent ? 1u : 0u) << c.name;
        if (c.spent) {
            EXPECT_EQ(game->gameState->FieldSaves().back().field, Flatten(board)) << c.name;
        }
        EXPECT_EQ(Stock(*preset), c.spent ? 0 : 1) << c.name;
        // Expected on the unspent rows as well, so the sound does not tell whether a booster was
        // used.
        EXPECT_EQ(audio->lastClip, "Destroying") << c.name;
        EXPECT_FALSE(game->isAnimating) << c.name;
        // Catches a cleared brick that is gone from the numbers but still on the screen. After the
        // explosion at {1, 2} fourteen of the 16 cells are empty, so two bricks must remain.
        EXPECT_EQ(BricksOnScreen(), 16 - Count(c.after, 0)) << c.name;
        Close();
    }
}

TEST_F(NumberLinesBoostersTest, UndoStepsBackAMoveAndTheBoardPlaysOn) {
    const Grid<int> board = BoardPicture({
        {0, 0, 0, 0},
        {0, 0, 0, 0},
        {2, 2, 0, 0},
        {2, 0, 0, 2},
    });
    OpenOn(Shape::Square, board, {1, 2, 4});
    // The brick joins the three 2s in the lower left corner; the four become one 8 at {1, 0} and
    // score 8.
    Move({3, 0}, {1, 0});
    Settle();
    ASSERT_EQ(game->gameState->Score(), 8);
    const auto undo = Arm(BoosterType::Undo);
    // {2, 2} is an empty cell: an undo needs no brick under the tap.
    InFrame([&] { Tap({2, 2}); });
    Disarm();
    Settle();
    EXPECT_EQ(Numbers(), board);
    EXPECT_EQ(Previews(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(game->gameState->Score(), 0);
    EXPECT_EQ(StoredField(), Flatten(board));
    // The undo takes its save off the history, so the same step cannot be undone twice.
    EXPECT_TRUE(game->gameState->FieldSaves().empty());
    EXPECT_EQ(Stock(*undo), 0);
    // Repeating the move shows that the restored bricks can still be played, which matching
    // numbers alone would not.
    Move({3, 0}, {1, 0});
    Settle();
    EXPECT_EQ(Numbers().at(1, 0), 8);
}

TEST_F(NumberLinesBoostersTest, AnUndoWithoutHistoryKeepsTheBooster) {
    const Grid<int> board = BoardPicture({{0, 4}, {2, 0}});
    OpenOn(Shape::Square, board, {1, 2, 4});
    // No move has been made since the board was opened, so there is no undo point to step back to.
    const auto undo = Arm(BoosterType::Undo);
    InFrame([&] { Tap({0, 0}); });
    Disarm();
    Settle();
    EXPECT_EQ(Numbers(), board);
    EXPECT_EQ(Previews(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Stock(*undo), 1);
}

TEST_F(NumberLinesBoostersTest, ABoosterThatEmptiesTheBoardDropsThePreviews) {
    OpenOn(Shape::Square, BoardPicture({{0, 0, 0}, {0, 4, 0}, {0, 0, 0}}), {1, 2, 8});
    const auto clear = Arm(BoosterType::ClearBrick);
    InFrame([&] { Tap({1, 1}); });
    Disarm();
    Settle();
    const Grid<int> after = Numbers();
    // Where the previews land is left open, so numbers are counted instead of comparing boards. No
    // preview is a 4, so a cleared brick that stayed would upset the total of nine cells.
    EXPECT_EQ(Count(after, 1), 1);
    EXPECT_EQ(Count(after, 2), 1);
    EXPECT_EQ(Count(after, 8), 1);
    EXPECT_EQ(Count(after, 0), 6);
    EXPECT_EQ(game->gameState->FieldSaves().size(), 2u);  // the booster's and the refill's
    EXPECT_EQ(StoredField(), Flatten(after));
    EXPECT_EQ(game->gameState->GetNextBricks(), Previews());
    EXPECT_EQ(Stock(*clear), 0);
    EXPECT_FALSE(game->isAnimating);
}

// An undo in the middle of a turn rebuilds the board from the record; what the turn had
// still to do is dropped and the rebuilt board takes taps at once.
TEST_F(NumberLinesBoostersTest, AnUndoCutsARunningTurnShort) {
    // In the second row the 4 moves from {1, 1} to {1, 0}, the one free cell, between 32 and 64.
    // Nothing merges, so the previews drop, and {1, 1} is the only cell open to them; a brick
    // there again marks the moment to cut.
    const struct {
        const char* name;
        Grid<int> board;
        std::vector<int> previews;
        Coords from, to;
        // Whether the turn is far enough along to be cut.
        std::function<bool(const GameController&)> running;
    } cases[] = {
        {"while the group walks to its target",
         BoardPicture({{0, 0, 0, 0}, {0, 0, 0, 0}, {2, 2, 0, 0}, {2, 0, 0, 2}}),
         {1, 2, 4},
         {3, 0},
         {1, 0},
         [](const GameController& g) { return g.isAnimating; }},
        {"while the previews drop",
         BoardPicture({{2, 2, 8}, {2, 4, 16}, {32, 0, 64}}),
         {2, 4, 8},
         {1, 1},
         {1, 0},
         [](const GameController& g) { return !g.field.at(1, 1).IsNull(); }},
        {"while the brick walks",
         BoardPicture({{0, 0, 0, 0}, {0, 0, 0, 0}, {2, 2, 0, 0}, {2, 0, 0, 2}}),
         {1, 2, 4},
         {3, 0},
         {1, 0},
         [](const GameController& g) {
             // The grid already holds the walking brick at its target while its picture still
             // travels. The cell is dereferenced, so the brick has to be entered there before the
             // first check.
             return g.field.at(1, 0)->rectTransform().anchoredPosition !=
                    g.GetBrickPosition({3, 0});
         }},
    };
    for (const auto& c : cases) {
        test::FreshProgress process;
        OpenOn(Shape::Square, c.board, c.previews, 5);
        const int bricks = c.board.Width() * c.board.Height() - Count(c.board, 0);
        Move(c.from, c.to);
        // Steps one frame at a time to stop as soon as the turn can be cut. The limit keeps a turn
        // that misses that moment from hanging the test.
        for (int i = 0; i < 200 && !c.running(*game); ++i) Frames(1);
        ASSERT_TRUE(c.running(*game)) << c.name;
        Arm(BoosterType::Undo);
        InFrame([&] { Tap({0, 0}); });
        Disarm();
        // Read before Settle, because the undo itself has to end the turn; later on, steps running
        // out could have cleared the flag too.
        EXPECT_FALSE(game->isAnimating) << c.name;
        EXPECT_EQ(game->currentBrick, nullptr) << c.name;
        Settle();
        EXPECT_EQ(Numbers(), c.board) << c.name;
        EXPECT_EQ(Previews(), c.previews) << c.name;
        EXPECT_EQ(game->gameState->Score(), 5) << c.name;
        EXPECT_EQ(BricksOnScreen(), bricks) << c.name;  // no brick of the cut turn is left over
        EXPECT_EQ(StoredField(), Flatten(c.board)) << c.name;
        // The same move again plays out in full.
        Move(c.from, c.to);
        Settle();
        // On the second row the points come from the previews: a 2 dropped on {1, 1} joins the 2s
        // at {0, 1}, {0, 2} and {1, 2}.
        EXPECT_GT(game->gameState->Score(), 5) << c.name;
        EXPECT_FALSE(game->isAnimating) << c.name;
        Close();
    }
}

// ---- last chance ----

class NumberLinesLastChanceTest : public test::LinesFixture {
protected:
    // Opens the board and loses it as a full board is lost.
    void Lose(const Grid<int>& board) {
        // The board has to be full for the loss to be raised. The handler can be attached only
        // once the game is open, and gameOvers must be 0 on entry for the count of 1 to hold.
        OpenOn(Shape::Square, board, {1, 2, 4});
        game->GameOver.Subscribe([this] { ++gameOvers; });
        game->SaveGameState();
        game->CheckGameOver();
        ASSERT_EQ(gameOvers, 1);
        ASSERT_TRUE(StoredGameOver());
    }
    static LastChance Offer(LastChanceType type, int maxNumber = 4, int lines = 1) {
        LastChance offer;
        offer.LastChanceType = type;
        offer.MaxNumber = maxNumber;
        offer.LinesCount = lines;
        return offer;
    }

    int gameOvers = 0;
};

TEST_F(NumberLinesLastChanceTest, EachLastChanceOnALostBoard) {
    const Grid<int> lost = BoardPicture({
        {2, 4, 8},
        {16, 32, 64},
        {1, 128, 1},
    });
    // MaxNumber includes itself: with 4, both 1s, the 2 and the 4 go and the 8 stays. A single
    // line is the middle one, row y = 1 or column x = 1, and CrossLines takes both.
    const struct {
        const char* name;
        LastChance offer;
        Grid<int> after;  // empty: refilled, see below
    } cases[] = {
        {"Numbers", Offer(LastChanceType::Numbers, 4),
         BoardPicture({{0, 0, 8}, {16, 32, 64}, {0, 128, 0}})},
        {"CrossLines", Offer(LastChanceType::CrossLines),
         BoardPicture({{2, 0, 8}, {0, 0, 0}, {1, 0, 1}})},
        {"LinesHorizontal", Offer(LastChanceType::LinesHorizontal),
         BoardPicture({{2, 4, 8}, {0, 0, 0}, {1, 128, 1}})},
        {"LinesVertical", Offer(LastChanceType::LinesVertical),
         BoardPicture({{2, 0, 8}, {16, 0, 64}, {1, 0, 1}})},
        {"Explosion", Offer(LastChanceType::Explosion), Grid<int>()},
    };
    for (const auto& c : cases) {
        test::FreshProgress process;
        Lose(lost);
        auto preset = std::make_shared<BoosterPreset>();
        preset->name = "Undo";
        // Puts one booster in stock without arming it, so the stock check below has something that
        // could be lost.
        UserProgress::Current().OnItemPurchased(BoostersController::Instance().ItemName(*preset));
        InFrame([&] { game->LastChance(c.offer); });
        Settle();
        if (c.after.Width() > 0) {
            EXPECT_EQ(Numbers(), c.after) << c.name;
        } else {
            // The explosion in the middle of a 3 x 3 board clears it all; the previews drop.
            EXPECT_EQ(Count(Numbers(), 0), 6) << c.name;
        }
        EXPECT_FALSE(game->isAnimating) << c.name;
        EXPECT_FALSE(game->gameState->IsGameOver()) << c.name;
        EXPECT_FALSE(StoredGameOver()) << c.name;
        EXPECT_EQ(StoredField(), Flatten(Numbers())) << c.name;
        // Unlike a spent booster, a last chance leaves no undo point, so no undo leads back to the
        // lost board.
        EXPECT_TRUE(game->gameState->FieldSaves().empty()) << c.name;
        EXPECT_EQ(Stock(*preset), 1) << c.name;  // a last chance costs no booster
        // The game goes on: a brick can be selected again.
        for (std::int32_t x = 0; x < 3 && !game->currentBrick; ++x) {
            // Both loops test currentBrick, so the tapping ends with the first brick that gets
            // selected.
            for (std::int32_t y = 0; y < 3 && !game->currentBrick; ++y) {
                if (!game->field.at(x, y).IsNull()) Tap({x, y});
            }
        }
        EXPECT_NE(game->currentBrick, nullptr) << c.name;
        EXPECT_EQ(gameOvers, 1) << c.name;
        Close();
        // The counter belongs to the fixture and outlives the row, while Lose expects exactly 1
        // after its own loss.
        gameOvers = 0;
    }
}

TEST_F(NumberLinesLastChanceTest, ALastChanceThatClearsEveryBrickDropsThePreviews) {
    Lose(BoardPicture({{1, 2, 4}, {2, 4, 8}, {4, 8, 1}}));
    // 8 is the highest number on this board, so all nine bricks go; the three previews then leave
    // six cells free.
    game->LastChance(Offer(LastChanceType::Numbers, 8));
    Settle();
    const Grid<int> after = Numbers();
    EXPECT_EQ(Count(after, 1), 1);
    EXPECT_EQ(Count(after, 2), 1);
    EXPECT_EQ(Count(after, 4), 1);
    EXPECT_EQ(Count(after, 0), 6);
    EXPECT_FALSE(game->isAnimating);
    EXPECT_EQ(StoredField(), Flatten(after));
}

}  // namespace
}  // namespace brickyard
