/*
 * Checks the merged game's rules on MergedModel alone, with no scene and no frames. Each case
 * draws its board as a picture, Game stores that in a GameState record and lets the model resume
 * from it, and the case then makes a turn, a booster or a last chance. The model writes to the
 * same record it was opened on, so a case can compare the returned plan, the model's own state and
 * the stored record. Groups are dealt from the global Random, which is seeded wherever the dealt
 * numbers should repeat from run to run. The last case plays random games and checks after the
 * moves what the single cases check one by one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "framework/support/BoardPicture.h"
#include "games/merged/MergedModel.h"
#include "games/merged/MergedRange.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

using test::BoardPicture;
using Board = MergedModel::Board;

// Five by five, which is also the size that default Rules give: the resume case compares this
// board with one built from Rules{}.
const Board kEmpty = BoardPicture({
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
});

// The cell is where the group's first brick goes; x runs to the right and y upwards from the
// bottom row, so {1, 0} is the second cell of a picture's last row. The turn counts clockwise
// quarter turns of the second brick about the first: 0 puts it on the right, 1 below, 2 on the
// left and 3 above.
GameMove At(Coords cell, std::int32_t turn = 0) {
    GameMove move;
    move.cell = cell;
    move.turn = turn;
    return move;
}

// A game resumed from a record holding the board, the group and the score.
struct Game {
    // The order matters: the record must be filled before the model is built on it, and Begin has
    // to run before any move, since it decides whether the record is resumed. With the default
    // coin probability of zero no merge yields a coin, so cases that are not about coins need not
    // think of them.
    explicit Game(const Board& board, std::vector<std::int32_t> next, std::int32_t score = 0,
                  float coinProbability = 0.0f)
        : record(std::make_shared<GameState>()) {
        record->SetScore(score);
        record->SetField(MergedModel::Flat(board));
        record->SetNextBricks(next);
        MergedModel::Rules rules;
        // The rules take their size from the picture, so a case can use a board just large enough
        // for its point, such as 3 by 3 or 4 by 2.
        rules.size = board.Size();
        rules.coinProbability = coinProbability;
        rules.lastChance.LastChanceType = LastChanceType::Explosion;
        model = std::make_unique<MergedModel>(rules, record);
        start = model->Begin();
    }

    // Shared with the model, so what a case reads here after a move is what the model has stored,
    // not a copy from before it.
    std::shared_ptr<GameState> record;
    std::unique_ptr<MergedModel> model;
    // What Begin reported: whether the record was resumed, why not, what was wrong with its group,
    // and whether the game was already lost.
    MergedModel::Start start;
};

// Bricks of the group are settled in their order, and the merged brick stays on the cell of the
// one that caused the merge. In the chain case a 1 dropped at {1, 1} meets two 1s and becomes 2,
// meets two 2s and becomes 3, then two 3s and becomes 4, which gives three merges and 2 + 3 + 4 =
// 9 points. How many bricks join does not matter to the score, only the new number.
TEST(MergedModelTest, ATurnMergesEachDroppedBrickAndChains) {
    const struct {
        const char* name;
        Board board;
        // The first number lands on the move's cell, the second beside it as the turn says.
        std::vector<std::int32_t> group;
        GameMove move;
        Board after;
        std::int32_t points;
        // Counts merge steps, not bricks: four 1s around a dropped 1 are one merge, while the
        // chain of three numbers is three.
        std::size_t merges;
    } cases[] = {
        {"a brick touching one of its number stays",
         BoardPicture({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}),
         {2},
         At({1, 0}),
         BoardPicture({{0, 0, 0}, {0, 0, 0}, {2, 2, 0}}),
         0,
         0},
        {"three in an L merge into the dropped one",
         BoardPicture({{0, 0, 0}, {3, 0, 0}, {3, 0, 0}}),
         {3},
         At({1, 0}),
         BoardPicture({{0, 0, 0}, {0, 0, 0}, {0, 4, 0}}),
         4,
         1},
        {"four around it raise it by one only",
         BoardPicture({{0, 1, 0}, {1, 0, 1}, {0, 1, 0}}),
         {1},
         At({1, 1}),
         BoardPicture({{0, 0, 0}, {0, 2, 0}, {0, 0, 0}}),
         2,
         1},
        {"diagonals do not connect",
         BoardPicture({{1, 0, 1}, {0, 0, 0}, {1, 0, 1}}),
         {1},
         At({1, 1}),
         BoardPicture({{1, 0, 1}, {0, 1, 0}, {1, 0, 1}}),
         0,
         0},
        {"a chain, each merge scoring its new number",
         BoardPicture({{0, 3, 0, 0}, {0, 3, 0, 0}, {1, 0, 2, 2}, {0, 1, 0, 0}}),
         {1},
         At({1, 1}),
         BoardPicture({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 0, 0}}),
         2 + 3 + 4,
         3},
        // The 2 goes first and rises to 3; the 3 beside it then finds the raised brick and a
        // third 3, and pulls them into its own cell before the raised brick chains.
        {"the raised brick joins the other's group",
         BoardPicture({{0, 0, 0, 0}, {0, 0, 2, 0}, {3, 0, 0, 2}}),
         {3, 2},
         At({1, 0}),
         BoardPicture({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 4, 0, 0}}),
         3 + 4,
         2},
        {"a brick carried away by the first merge is skipped",
         BoardPicture({{0, 0, 0, 0}, {3, 0, 0, 6}}),
         {3, 3},
         At({1, 0}),
         BoardPicture({{0, 0, 0, 0}, {0, 4, 0, 6}}),
         4,
         1},
        {"three 7s make an 8 that blows up with its eight neighbours",
         BoardPicture({{5, 5, 0, 5}, {1, 2, 3, 4}, {7, 0, 7, 1}, {6, 5, 4, 6}}),
         {7},
         At({1, 1}),
         BoardPicture({{5, 5, 0, 5}, {0, 0, 0, 4}, {0, 0, 0, 1}, {0, 0, 0, 6}}),
         8,
         1},
        {"a pair turned once stands upright, its second brick below",
         BoardPicture({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}),
         {2, 5},
         At({1, 2}, 1),
         BoardPicture({{0, 2, 0}, {0, 5, 0}, {0, 0, 0}}),
         0,
         0},
        {"a pair turned twice has its second brick on the left",
         BoardPicture({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}),
         {2, 5},
         At({1, 0}, 2),
         BoardPicture({{0, 0, 0}, {0, 0, 0}, {5, 2, 0}}),
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A turn also deals the next group, so the generator is set anew for each case and no case
        // depends on how many numbers an earlier one drew.
        Random::InitState(4);
        // The score starts at 10 rather than 0, so that a turn which replaced the score instead of
        // adding to it would show.
        Game game(c.board, c.group, 10);
        const auto plan = game.model->Turn(c.move);
        ASSERT_TRUE(plan);
        EXPECT_EQ(game.model->board(), c.after);
        EXPECT_EQ(plan->board, c.after);
        EXPECT_EQ(plan->points, c.points);
        EXPECT_EQ(plan->merges.size(), c.merges);
        EXPECT_EQ(game.model->Score(), 10 + c.points);
        EXPECT_EQ(game.record->GetField(), MergedModel::Flat(c.after)) << "stored at once";
        EXPECT_EQ(game.record->GetNextBricks(), plan->next);
        ASSERT_EQ(game.record->FieldSaves().size(), 1u) << "the drop's undo point";
        // The undo point must hold the board as it was before the drop; saving it after the merges
        // would make an undo change nothing.
        EXPECT_EQ(game.record->FieldSaves()[0].field, MergedModel::Flat(c.board));
    }
}

// Slides are the paths along which the joined bricks travel into the merge cell, each step going
// through cells of the group itself.
TEST(MergedModelTest, ASlideRunsThroughItsGroupAndEndsOnTheMergeCell) {
    // A hook of five 3s; the far one walks round the bend, not across the gap.
    Game game(BoardPicture({{3, 3, 3}, {0, 1, 3}, {0, 0, 3}}), {3});
    const auto plan = game.model->Turn(At({0, 1}));
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->merges.size(), 1u);
    const MergedModel::Merge& merge = plan->merges[0];
    EXPECT_EQ(merge.cell, (Coords{0, 1}));
    // Six bricks merge, but the dropped one already lies on the merge cell, so only the other five
    // slide.
    ASSERT_EQ(merge.slides.size(), 5u);
    for (const MergedModel::Slide& slide : merge.slides) {
        ASSERT_FALSE(slide.cells.empty());
        EXPECT_EQ(slide.cells.back(), merge.cell);
        if (slide.from == Coords{2, 0}) {
            // From {2, 0} the path is {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}: the start is left
            // out and the merge cell counted. Straight across the empty cells it would take only
            // three steps.
            EXPECT_EQ(slide.cells.size(), 5u) << "round the bend";
        }
    }
}

// A refused move must leave no trace. The only brick lies at {1, 1}, so a pair at {1, 2} with one
// turn fails because its second brick would land there, though the first has room. Valid turns are
// 0 to 3 for a pair and only 0 for a single brick.
TEST(MergedModelTest, AMoveThatDoesNotFitChangesNothing) {
    const Board board = BoardPicture({{0, 0, 0}, {0, 3, 0}, {0, 0, 0}});
    const struct {
        const char* name;
        std::vector<std::int32_t> group;
        GameMove move;
    } cases[] = {
        {"onto a brick", {1}, At({1, 1})},
        {"off the board", {1}, At({0, 3})},
        {"the pair's second over the right edge", {1, 2}, At({2, 0})},
        {"the pair's second onto a brick", {1, 2}, At({1, 2}, 1)},
        {"a single brick has one turn", {1}, At({0, 0}, 1)},
        {"a turn that is none", {1, 2}, At({0, 0}, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game game(board, c.group, 5);
        // Taken after Begin, so that the comparison shows only what the refused move did and not
        // what resuming the record wrote.
        const std::string before = game.model->ToStoredText();
        EXPECT_FALSE(game.model->Play(c.move));
        EXPECT_EQ(game.model->ToStoredText(), before);
        EXPECT_EQ(game.model->Next(), c.group);
    }
}

// The probability of 1 makes every draw a win, so the number of coins equals the number of draws.
// In the chain the dropped 5 becomes 6 between two 5s and then 7 between two 6s, which is two
// draws; an 8 leaves no brick behind and draws nothing.
TEST(MergedModelTest, EveryMergeThatKeepsItsBrickDrawsForACoin) {
    const struct {
        const char* name;
        Board board;
        std::int32_t dropped;
        std::int32_t coins;
    } cases[] = {
        {"one merge", BoardPicture({{0, 0, 0}, {5, 0, 5}, {0, 0, 0}}), 5, 1},
        {"a chain of two", BoardPicture({{0, 6, 0}, {5, 0, 5}, {0, 6, 0}}), 5, 2},
        {"the 8 that blows up draws none", BoardPicture({{0, 0, 0}, {7, 0, 7}, {0, 0, 0}}), 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game game(c.board, {c.dropped}, 0, 1.0f);
        const auto outcome = game.model->Play(At({1, 1}));
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->coins, c.coins);
    }
}

// Dealing depends on chance, so the case goes over many seeds and checks the rules for each group
// instead of exact numbers.
TEST(MergedModelTest, TheNextGroupIsOneOrTwoDistinctDealtNumbersAndAPairOnlyWhereItFits) {
    std::set<std::size_t> sizes;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        Random::InitState(seed);
        // An almost empty board has room for a pair in any direction, so here the size of the
        // group is left to chance alone.
        Game game(kEmpty, {1});
        const auto plan = game.model->Turn(At({0, 0}));
        ASSERT_TRUE(plan);
        sizes.insert(plan->next.size());
        if (plan->next.size() == 2) {
            EXPECT_NE(plan->next[0], plan->next[1]);
        }
        for (const std::int32_t n : plan->next) {
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 6);
        }
    }
    // Both sizes have to turn up within the 60 seeds; otherwise the check for two different
    // numbers might never have run.
    EXPECT_EQ(sizes, (std::set<std::size_t>{1, 2}));

    // Free cells, but no two side by side: every group dealt is one brick.
    const Board apart = BoardPicture({
        {1, 0, 2, 0, 1},
        {3, 4, 5, 6, 2},
        {0, 2, 0, 1, 0},
        {4, 5, 6, 3, 4},
        {1, 0, 2, 0, 6},
    });
    // The stored pair has no place on this board, so resuming cuts it down to its first brick
    // instead of declaring the game lost while single cells are free.
    Game game(apart, {3, 5});
    EXPECT_EQ(game.model->Next(), std::vector<std::int32_t>{3}) << "restored as its first brick";
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        // Throwing the group away deals a new one without touching the board, so the same seven
        // separate free cells serve all the seeds.
        const auto plan = game.model->Boost(BoosterType::RemoveFigure, GameMove{});
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->next.size(), 1u) << "seed " << seed;
    }
}

// Both games start with two free cells. The pair {6, 4} fills them without a merge, so whatever is
// dealt next has no place. The single 6 leaves {4, 0} free, and since a pair is not dealt where it
// cannot lie, the game must go on.
TEST(MergedModelTest, TheGameIsLostExactlyWhenTheNextGroupFitsNowhere) {
    const Board twoFree = BoardPicture({
        {1, 2, 3, 4, 5},
        {2, 3, 4, 5, 6},
        {3, 4, 5, 6, 1},
        {4, 5, 6, 1, 2},
        {5, 6, 1, 0, 0},
    });
    Game pair(twoFree, {6, 4});
    const auto lost = pair.model->Turn(At({3, 0}));
    ASSERT_TRUE(lost);
    EXPECT_TRUE(lost->gameOver) << "a full board";
    EXPECT_TRUE(pair.model->IsGameOver());
    EXPECT_TRUE(pair.record->IsGameOver());
    EXPECT_TRUE(pair.model->LegalMoves().empty());

    Game single(twoFree, {6});
    const auto onePlace = single.model->Turn(At({3, 0}));
    ASSERT_TRUE(onePlace);
    EXPECT_FALSE(onePlace->gameOver);
    ASSERT_EQ(onePlace->next.size(), 1u) << "one free cell: a single brick fits";
    // One free cell and a single brick, which has only one turn, make exactly one move.
    EXPECT_EQ(single.model->LegalMoves().size(), 1u);
}

// The target picks the cell, row, column or number to act on, and it need not hold a brick for a
// blast, a row or a column. The blast at {1, 2} covers x from 0 to 2 and y from 1 to 3, so it
// takes the three bricks there and leaves the bottom row alone.
TEST(MergedModelTest, BoostersActOnTheBoardOrTellThatTheyFindNothing) {
    const Board board = BoardPicture({
        {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {2, 0, 0, 0, 0},
        {1, 2, 0, 0, 0},
        {1, 3, 2, 0, 0},
    });
    const struct {
        const char* name;
        BoosterType type;
        Coords target;
        Board after;  // an empty picture: nothing found, nothing changed
    } cases[] = {
        {"a brick cleared",
         BoosterType::ClearBrick,
         {1, 0},
         BoardPicture({{0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0},
                       {2, 0, 0, 0, 0},
                       {1, 2, 0, 0, 0},
                       {1, 0, 2, 0, 0}})},
        {"clearing an empty cell finds nothing", BoosterType::ClearBrick, {3, 3}, Board()},
        {"every brick of the number",
         BoosterType::ClearNumber,
         {1, 1},
         BoardPicture({{0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0},
                       {1, 0, 0, 0, 0},
                       {1, 3, 0, 0, 0}})},
        {"a blast on an empty cell beside bricks",
         BoosterType::Explosion,
         {1, 2},
         BoardPicture({{0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0},
                       {1, 3, 2, 0, 0}})},
        {"a blast with no brick around finds nothing", BoosterType::Explosion, {4, 4}, Board()},
        {"a row",
         BoosterType::ClearHorizontalLine,
         {4, 0},
         BoardPicture({{0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0},
                       {2, 0, 0, 0, 0},
                       {1, 2, 0, 0, 0},
                       {0, 0, 0, 0, 0}})},
        {"a column",
         BoosterType::ClearVerticalLine,
         {0, 4},
         BoardPicture({{0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0},
                       {0, 2, 0, 0, 0},
                       {0, 3, 2, 0, 0}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game game(board, {4, 5}, 7);
        const std::string before = game.model->ToStoredText();
        const auto plan = game.model->Boost(c.type, At(c.target));
        // A Board() has no width, which no drawn picture shares, so it can mark the cases where
        // the booster must be refused.
        if (c.after.Width() == 0) {
            EXPECT_FALSE(plan);
            EXPECT_EQ(game.model->ToStoredText(), before) << "nothing spent, no undo point";
            continue;
        }
        ASSERT_TRUE(plan);
        EXPECT_EQ(game.model->board(), c.after);
        // Only an explosion has a centre to show, so the other boosters must leave this empty.
        EXPECT_EQ(plan->blastAt.has_value(), c.type == BoosterType::Explosion);
        EXPECT_EQ(game.record->GetField(), MergedModel::Flat(c.after));
        // A booster that changes the board can be undone like a turn, but it neither scores nor
        // uses up the waiting group.
        EXPECT_EQ(game.record->UndoCount(), 1u);
        EXPECT_EQ(game.model->Next(), (std::vector<std::int32_t>{4, 5})) << "the group waits on";
        EXPECT_EQ(game.model->Score(), 7);
    }
}

// Undo is refused until a turn or a booster has saved a board, and throwing away the group saves
// none, so that booster cannot be taken back.
TEST(MergedModelTest, RemoveFigureDealsAFreshGroupAndUndoStepsBackOneTurn) {
    const Board board = BoardPicture({{0, 0, 0, 0}, {0, 0, 0, 0}, {2, 2, 0, 0}});
    Game game(board, {2, 4}, 7);
    EXPECT_FALSE(game.model->Boost(BoosterType::Undo, GameMove{})) << "nothing to undo yet";
    EXPECT_TRUE(game.model->BoosterTargets(BoosterType::Undo).empty());

    Random::InitState(9);
    // The move is left at its defaults because this booster acts on the group, not on a cell.
    const auto removed = game.model->Boost(BoosterType::RemoveFigure, GameMove{});
    ASSERT_TRUE(removed);
    EXPECT_FALSE(removed->next.empty());
    EXPECT_EQ(game.model->Next(), removed->next);
    EXPECT_EQ(game.record->GetNextBricks(), removed->next);
    EXPECT_EQ(game.record->UndoCount(), 0u) << "no undo point for a thrown-away group";

    Game turn(board, {2, 4}, 7);
    // With three turns the 4 goes above the 2, to {2, 1}. The 2 at {2, 0} completes a row of three
    // and becomes a 3, which adds 3 to the 7.
    ASSERT_TRUE(turn.model->Turn(At({2, 0}, 3)));
    ASSERT_EQ(turn.model->Score(), 7 + 3);
    // Undo has no cell to aim at, yet it offers one target when it is possible, so a caller can
    // treat an empty list as "not usable now" for this booster as well.
    ASSERT_EQ(turn.model->BoosterTargets(BoosterType::Undo).size(), 1u);
    ASSERT_TRUE(turn.model->Boost(BoosterType::Undo, GameMove{}));
    EXPECT_EQ(turn.model->board(), board);
    EXPECT_EQ(turn.model->Next(), (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(turn.model->Score(), 7);
    // An undo takes back the board, the group and the points, but not the best score: the 10
    // reached for a moment still counts.
    EXPECT_EQ(turn.model->TopScore(), 10) << "the best stays";
    EXPECT_EQ(turn.record->UndoCount(), 0u);
}

// The 3 dropped into the last free cell has a 2 above it and a 2 on its left, so nothing merges
// and the board is full.
TEST(MergedModelTest, TheLastChanceFreesALostBoardAndDropsTheUndoPoints) {
    const Board full = BoardPicture({
        {1, 2, 3, 4, 5},
        {2, 3, 4, 5, 6},
        {3, 4, 5, 6, 1},
        {4, 5, 6, 1, 2},
        {5, 6, 1, 2, 0},
    });
    Game game(full, {3});
    EXPECT_FALSE(game.model->TakeLastChance()) << "not lost yet";
    ASSERT_TRUE(game.model->Turn(At({4, 0})));
    ASSERT_TRUE(game.model->IsGameOver());
    EXPECT_TRUE(game.model->BoosterTargets(BoosterType::ClearBrick).empty())
        << "a lost game takes no booster";
    // Kept before the chance is taken, since the group that fitted nowhere must be the one play
    // goes on with.
    const std::vector<std::int32_t> group = game.model->Next();

    LastChance numbers;
    numbers.LastChanceType = LastChanceType::Numbers;
    // No brick has a number of 0 or less, so this chance finds nothing to clear; it must then be
    // refused and the game must stay lost.
    numbers.MaxNumber = 0;
    EXPECT_FALSE(game.model->LastChance(numbers)) << "clears nothing";
    EXPECT_TRUE(game.model->IsGameOver());

    const auto plan = game.model->LastChance(game.model->rules().lastChance);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->blastAt, (Coords{2, 2}));
    // The blast is centred on the middle of the 5 by 5 board, and as the board is full all nine
    // cells around and including {2, 2} held a brick.
    EXPECT_EQ(plan->cleared.size(), 9u);
    EXPECT_EQ(plan->cleared.front(), (Coords{2, 2})) << "the centre goes first";
    for (const Coords c : plan->cleared) EXPECT_EQ(game.model->board().at(c), 0);
    EXPECT_FALSE(plan->gameOver);
    EXPECT_FALSE(game.record->IsGameOver());
    // The turn that lost the game had saved an undo point; it must be gone, or an undo could lead
    // back past the last chance.
    EXPECT_EQ(game.record->UndoCount(), 0u);
    EXPECT_EQ(game.model->Next(), group) << "play goes on with the same group";
}

// Begin has four ways to go: resume the record, repair its group and resume, find the resumed game
// already lost, or start a new game. A new game sets the score to 0, but what happens to the
// bricks depends on the reason: they stay when only the group is missing, and go when the record
// was a finished game.
TEST(MergedModelTest, ARecordIsResumedOrANewGameDealtAsTheGameDoes) {
    const Board board = BoardPicture(
        {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 4, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    Game resumed(board, {3, 5}, 6);
    EXPECT_TRUE(resumed.start.resumed);
    EXPECT_EQ(resumed.model->board(), board);
    EXPECT_EQ(resumed.model->Score(), 6);

    Game noGroup(board, {}, 6);
    EXPECT_FALSE(noGroup.start.resumed);
    EXPECT_EQ(noGroup.start.unresumable, "it has no waiting group");
    EXPECT_EQ(noGroup.model->board(), board) << "the bricks stay for the new game";
    EXPECT_EQ(noGroup.model->Score(), 0);
    EXPECT_FALSE(noGroup.model->Next().empty());
    EXPECT_EQ(noGroup.record->GetNextBricks(), noGroup.model->Next());

    // Too long a group is no reason to give up the game: it is cut to two numbers, and the cut is
    // reported in words.
    Game tooMany(kEmpty, {3, 5, 1});
    EXPECT_TRUE(tooMany.start.resumed);
    EXPECT_EQ(tooMany.model->Next(), (std::vector<std::int32_t>{3, 5}));
    EXPECT_NE(tooMany.start.groupProblems.find("only the first 2"), std::string::npos);

    const Board full = BoardPicture({{1, 2}, {3, 4}});
    // The record is not marked as over, so the loss has to be found by trying the group on the
    // full board while resuming.
    Game lost(full, {5});
    EXPECT_TRUE(lost.start.lost) << "no room for its group";
    EXPECT_TRUE(lost.record->IsGameOver());

    auto over = std::make_shared<GameState>();
    over->SetScore(5);
    over->SetField(MergedModel::Flat(board));
    over->SetNextBricks({1});
    over->SetIsGameOver(true);
    // Built by hand because Game has no way to mark its record as over and calls Begin at once.
    MergedModel fresh(MergedModel::Rules{}, over);
    EXPECT_FALSE(fresh.Begin().resumed);
    EXPECT_EQ(fresh.board(), kEmpty);
    EXPECT_EQ(fresh.Score(), 0);
    EXPECT_EQ(fresh.TopScore(), 5);
    EXPECT_FALSE(fresh.IsGameOver());
}

// Each turn takes a tap followed by a wait, so two turns give four commands before the drag. The
// drag names the cell of the first brick, the same one the move holds.
TEST(MergedModelTest, DriverCommandsTurnTheGroupThenDragItsFirstBrick) {
    Game game(kEmpty, {2, 5});
    const std::vector<Json> commands = game.model->DriverCommands(At({3, 3}, 2));
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(commands[0], Json({{"cmd", "tapObject"}, {"path", MergedModel::kGroupPath}}));
    EXPECT_EQ(commands[1], Json({{"cmd", "settle"}})) << "a tap while it turns is not taken";
    EXPECT_EQ(commands[2], commands[0]);
    EXPECT_EQ(commands[3], commands[1]);
    EXPECT_EQ(
        commands[4],
        Json({{"cmd", "dragToCell"}, {"object", MergedModel::kGroupPath}, {"x", 3}, {"y", 3}}));
}

// Thousands of random legal moves, boosters and last chances on the model alone.
TEST(MergedModelTest, RandomPlayKeepsTheRulesInvariants) {
    Random::InitState(77);
    // The bot's choices come from their own generator, so they use up none of the numbers the
    // model deals from. Both seeds are fixed, so a failing step can be reached again.
    std::mt19937 bot(3);
    auto record = std::make_shared<GameState>();
    MergedModel::Rules rules;
    rules.coinProbability = 0.1f;
    rules.lastChance.LastChanceType = LastChanceType::Explosion;
    auto model = std::make_unique<MergedModel>(rules, record);
    model->Begin();
    const GameState::Range range = MergedRange::Of();
    std::int64_t scored = 0;
    int games = 1;
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::vector<GameMove> moves = model->LegalMoves();
        ASSERT_EQ(moves.empty(), model->IsGameOver()) << "lost exactly when nothing fits";
        if (model->IsGameOver()) {
            // About half of the lost games try to go on through the last chance; the others, and
            // those whose chance is refused, start over on the same record and model.
            if (std::bernoulli_distribution(0.5)(bot) && model->TakeLastChance()) continue;
            record->Reset();
            model->Begin();
            scored = 0;
            ++games;
            continue;
        }
        if (std::bernoulli_distribution(0.05)(bot)) {
            const BoosterType kinds[] = {BoosterType::Undo, BoosterType::RemoveFigure,
                                         BoosterType::ClearBrick, BoosterType::Explosion};
            const BoosterType kind = kinds[std::uniform_int_distribution<int>(0, 3)(bot)];
            const std::vector<GameMove> targets = model->BoosterTargets(kind);
            // There may be no target, for instance for an undo right after a new game; the step
            // then changes nothing and the checks below run on the same state.
            if (!targets.empty()) {
                const GameMove target =
                    targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(bot)];
                ASSERT_TRUE(model->UseBooster(kind, target));
                // An undo lowers the score, so the sum kept here is taken from the model again
                // before further turns add to it.
                scored = model->Score();
            }
        } else {
            const GameMove move =
                moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(bot)];
            const auto outcome = model->Play(move);
            ASSERT_TRUE(outcome);
            scored += outcome->points;
        }
        ASSERT_EQ(model->Score(), scored) << "the score is what the turns scored";
        const Board& board = model->board();
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            for (std::int32_t y = 0; y < board.Height(); ++y) {
                // After each turn or booster no cell may still belong to a group large enough to
                // merge, so chains have to run to their end within the move.
                ASSERT_TRUE(MergedRules::MergeArea(board, {x, y}, rules.bricksToMerge).empty())
                    << "a group left to merge at " << Coords{x, y};
                ASSERT_TRUE(range.cells.Holds(board.at(x, y)));
            }
        }
        const std::vector<std::int32_t>& next = model->Next();
        ASSERT_GE(next.size(), 1u);
        ASSERT_LE(next.size(), 2u);
        if (next.size() == 2) {
            ASSERT_NE(next[0], next[1]);
            ASSERT_TRUE(MergedRules::IsCanPlaceBricks(board, 2)) << "a pair only where it fits";
        }
        for (const std::int32_t n : next) {
            ASSERT_GE(n, 1);
            ASSERT_LE(n, MergedRules::kHighestDealt);
        }
        // The stored record, read back, is this game.
        auto read = std::make_shared<GameState>();
        std::string why;
        // Writing, reading and writing again must give the same text, which would show a field
        // that is stored but not read back.
        ASSERT_TRUE(TryFromJsonText(model->ToStoredText(), *read, why)) << why;
        ASSERT_EQ(read->ToStoredText(), model->ToStoredText());
        if (model->IsGameOver()) continue;  // a lost record starts a new game
        MergedModel again(rules, read);
        // A second model opened on the record read back must show the same board, group and score,
        // so play could be broken off after this step without loss.
        again.Begin();
        ASSERT_EQ(again.board(), board);
        ASSERT_EQ(again.Next(), next);
        ASSERT_EQ(again.Score(), model->Score());
    }
    // The count rises only when a lost game is replaced by a new one, so more than one proves that
    // the run reached the end of a game.
    EXPECT_GT(games, 1) << "the games were played to their end";
}

}  // namespace
}  // namespace brickyard
