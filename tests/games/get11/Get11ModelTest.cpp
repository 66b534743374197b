/*
 * Checks the Get11 rules on Get11Model alone, with no scene. Most tests draw a small board, which
 * the fixture writes into a GameState that the model shares and resumes from; the test then takes
 * its steps and compares the returned plan, the model's board and the record. Refills are random,
 * so expectations name exact numbers for the bricks that stay and a range for new ones, with seeds
 * fixed to make runs repeat. The last two tests start from stored text and the shipped settings
 * instead. In the drawings the bottom line is y = 0.
 */
#include "games/get11/Get11Model.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/BoosterType.h"
#include "framework/GameState.h"
#include "framework/support/BoardPicture.h"
#include "games/get11/Get11Range.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

using test::BoardPicture;
using Board = Get11Model::Board;

// Lists the board column by column, each from the bottom up, so cell (x, y) lands at index x *
// Height + y. The drawing {{1, 2, 1}, {2, 3, 3}} becomes 2, 1, 3, 2, 3, 1. The record keeps its
// field in this order: On writes it this way and the tests compare GetField with it, so another
// order here would turn the stored boards sideways.
std::vector<std::int32_t> Flatten(const Board& board) {
    std::vector<std::int32_t> stored;
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) stored.push_back(board.at(x, y));
    }
    return stored;
}

// Adds each comparison as 0 or 1. Called with 0 it counts the holes: in an expected drawing that
// is the number of new bricks, on a settled board it has to be none.
int Count(const Board& board, int number) {
    int count = 0;
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) count += board.at(x, y) == number;
    }
    return count;
}

// The order matters to the random play test, which picks by index from 1 to 3 to leave out Undo.
// The two line boosters are absent on purpose: one test checks that a kind outside this list has
// no targets and cannot be used.
const std::vector<BoosterType> kBoosters = {BoosterType::Undo, BoosterType::ClearBrick,
                                            BoosterType::ClearNumber, BoosterType::Explosion};

// With the default coin probability of 0 only the test of the draw order asks for coins. The last
// chance set here, Numbers up to 3, is the one TakeLastChance plays when a test passes no offer of
// its own.
Get11Model::Settings Rules(Coords size, float coinProbability = 0.0f) {
    Get11Model::Settings settings;
    settings.size = size;
    settings.coinProbability = coinProbability;
    settings.lastChance = {LastChanceType::Numbers, 3, 1};
    settings.boosters = kBoosters;
    return settings;
}

// A model of no scene over a board drawn as rows, its record the model's own.
class Get11ModelTest : public ::testing::Test {
protected:
    // Seeds the shared generator before every test, so the refills of a test do not depend on
    // which tests ran before it.
    Get11ModelTest() { Random::InitState(11); }

    // Replaces the record and the model, so one test can call it once per case; references into
    // the former model are dead afterwards. Zeros in `board` are holes that Resume fills at once.
    // With `lost` the board should hold no pair, as a lost game would.
    Get11Model& On(const Board& board, int score = 0, float coinProbability = 0.0f,
                   bool lost = false) {
        // The record has its board, score and lost flag before the model resumes, because Resume
        // takes the game from it.
        record = std::make_shared<GameState>();
        record->SetField(Flatten(board));
        record->SetScore(score);
        record->SetIsGameOver(lost);
        model = std::make_unique<Get11Model>(Rules(board.Size(), coinProbability), record);
        if (!lost) {
            resumed = model->Resume();
            EXPECT_TRUE(resumed.has_value());
        } else {
            // A lost game is not resumed; its board is the one it was lost on.
            record->SetIsGameOver(false);
            // The flag was lowered just above so that this call takes up the board; MarkLost then
            // puts the loss back. The plan is dropped, so `resumed` keeps whatever an earlier call
            // left in it.
            model->Resume();
            model->MarkLost();
        }
        return *model;
    }

    // The cells holding a number in `kept` hold it; every other cell holds a new brick of
    // 1 to `newMax`.
    static void ExpectBoard(const Board& board, const Board& kept, int newMax,
                            const std::string& name) {
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            for (std::int32_t y = 0; y < board.Height(); ++y) {
                const int got = board.at(x, y);
                if (kept.at(x, y) != 0) {
                    EXPECT_EQ(got, kept.at(x, y)) << name << " at (" << x << ", " << y << ")";
                } else {
                    // A drawn number is known only by its range. With `newMax` 3 the numbers 1 to
                    // 3 pass, while a 0, a hole left unfilled, fails.
                    EXPECT_TRUE(got >= 1 && got <= newMax)
                        << name << " at (" << x << ", " << y << "): " << got;
                }
            }
        }
    }

    // Shared with the model, which writes its steps into it, so tests read undo points and the
    // stored field here without asking the model.
    std::shared_ptr<GameState> record;
    std::unique_ptr<Get11Model> model;
    // What the latest Resume of a game in play did. Its drops are the bricks put into the holes of
    // the board given to On.
    std::optional<Get11Plan> resumed;
};

// ---- turns ----

TEST_F(Get11ModelTest, ATapMergesTheGroupIntoTheTappedBrickAndTheColumnsFallAndRefill) {
    // In the first case the 2s at (0, 0), (1, 0) and (0, 1) become a 3 at (0, 0). Column 0, read
    // upwards, is then 3, hole, 3, 1 and falls to 3, 3, 1, hole; column 1 is hole, 4, 1, 4 and
    // falls to 4, 1, 4, hole. Tapped at (0, 1) the 3 is made one row higher, but the hole is now
    // below it, so both taps end on the same board.
    const struct {
        const char* name;
        Board board;
        Coords tap;
        int merged;
        // The board after the falls, 0 where a new brick drops in.
        Board fallen;
        // The limit follows from the highest number left after the merge: 4 gives 3, 5 gives 4,
        // and 14 gives 5, where it stops growing.
        int newMax;
    } cases[] = {
        {"an L of three 2s from its corner",
         BoardPicture({{1, 4, 1}, {3, 1, 4}, {2, 4, 3}, {2, 2, 1}}),
         {0, 0},
         3,
         BoardPicture({{0, 0, 1}, {1, 4, 4}, {3, 1, 3}, {3, 4, 1}}),
         3},
        {"the same L from its top: the 3 is made up there",
         BoardPicture({{1, 4, 1}, {3, 1, 4}, {2, 4, 3}, {2, 2, 1}}),
         {0, 1},
         3,
         BoardPicture({{0, 0, 1}, {1, 4, 4}, {3, 1, 3}, {3, 4, 1}}),
         3},
        {"a merge that makes a neighbour's number does not chain",
         BoardPicture({{1, 3, 1}, {2, 2, 4}}),
         {1, 0},
         3,
         BoardPicture({{0, 3, 1}, {1, 3, 4}}),
         3},
        {"numbers keep growing past eleven",
         BoardPicture({{11, 11, 14}, {7, 12, 9}}),
         {1, 1},
         12,
         BoardPicture({{0, 12, 14}, {7, 12, 9}}),
         5},
        {"a 5 made lets new bricks reach 4",
         BoardPicture({{4, 4, 1}, {2, 3, 2}}),
         {1, 1},
         5,
         BoardPicture({{0, 5, 1}, {2, 3, 2}}),
         4},
    };
    for (const auto& c : cases) {
        On(c.board, 10);
        const std::optional<Get11Plan> plan = model->Tap(c.tap);
        ASSERT_TRUE(plan) << c.name;
        EXPECT_EQ(plan->before, c.board) << c.name;
        EXPECT_EQ(plan->merged, c.merged) << c.name;
        // A merge scores the number it makes, whatever the size of the group: three 2s make a 3,
        // and 10 becomes 13.
        EXPECT_EQ(model->Score(), 10 + c.merged) << c.name;
        EXPECT_EQ(model->TopScore(), 10 + c.merged) << c.name;
        ExpectBoard(model->board(), c.fallen, c.newMax, c.name);
        EXPECT_EQ(plan->board, model->board()) << c.name;
        // Each hole left by the falls is filled by exactly one drop, so the zeros of the drawing
        // give the number of drops.
        EXPECT_EQ(static_cast<int>(plan->drops.size()), Count(c.fallen, 0)) << c.name;
        // One undo point, the board and score before the tap; the record holds the end.
        ASSERT_EQ(record->UndoCount(), 1u) << c.name;
        // The saved field is the board as drawn, before the merge, so an undo brings the tapped
        // group back whole.
        EXPECT_EQ(record->FieldSaves().back().field, Flatten(c.board)) << c.name;
        EXPECT_EQ(record->FieldSaves().back().score, 10) << c.name;
        EXPECT_EQ(record->GetField(), Flatten(model->board())) << c.name;
    }
}

// The group runs right along the bottom row from (0, 0) to (2, 0), then up column 2 to (2, 2). The
// 2 at (4, 0) is cut off by the 4 beside it and takes no part, so four bricks slide.
TEST_F(Get11ModelTest, TheGroupSlidesAlongItselfIntoTheTappedCellFarthestFromFive) {
    On(BoardPicture({
        {1, 3, 2, 3, 1},
        {3, 1, 2, 1, 3},
        {2, 2, 2, 4, 2},
    }));
    const std::optional<Get11Plan> plan = model->Tap({0, 0});
    ASSERT_TRUE(plan);
    // The group in breadth-first order after the tapped cell; each route stays on the
    // group's cells and ends in the tapped one.
    std::map<Coords, std::size_t> length;
    for (const Get11Plan::Slide& slide : plan->slides) {
        ASSERT_FALSE(slide.cells.empty());
        EXPECT_EQ(slide.cells.back(), (Coords{0, 0}));
        for (const Coords c : slide.cells) EXPECT_EQ(plan->before.at(c), 2) << c;
        // A route leaves out the cell it starts from and includes the tapped one, so its length is
        // the number of steps. From (2, 2) the steps are (2, 1), (2, 0), (1, 0), (0, 0), which
        // makes 4.
        length[slide.from] = slide.cells.size();
    }
    EXPECT_EQ(length,
              (std::map<Coords, std::size_t>{{{1, 0}, 1}, {{2, 0}, 2}, {{2, 1}, 3}, {{2, 2}, 4}}));
}

// The 2s at (1, 1) and (0, 0) touch only at a corner, which does not make them a group. The last
// two taps lie outside the board and have to be refused in the same way.
TEST_F(Get11ModelTest, ALoneBrickMergesNothingAndChangesNothing) {
    const Board board = BoardPicture({{1, 2, 1}, {2, 3, 3}});
    On(board, 5);
    const std::string before = model->ToStoredText();
    Random::InitState(5);
    for (const Coords c : {Coords{0, 1}, Coords{1, 1}, Coords{0, 0}, Coords{-1, 0}, Coords{3, 0}})
        EXPECT_FALSE(model->Tap(c)) << c;
    EXPECT_EQ(model->ToStoredText(), before);
    // The first value after the taps equals the first value after seeding again only if the taps
    // took nothing from the generator.
    const float next = Random::Value();
    Random::InitState(5);
    EXPECT_EQ(next, Random::Value()) << "a tap that merges nothing draws nothing";
    // Every brick with an equal neighbour is a move of its own, so the pair of 3s gives two. The
    // tapped cell stands in the second place of a move, and the first is kNoCell.
    EXPECT_EQ(model->LegalMoves(),
              (std::vector<GameMove>{{GameMove::kNoCell, {1, 0}}, {GameMove::kNoCell, {2, 0}}}));
}

// The coin first, then each new brick, rows bottom up and each left to right, every one
// from the highest number the board holds as it is drawn.
TEST_F(Get11ModelTest, DrawsComeInTheGamesOrder) {
    const Board board = BoardPicture({
        {1, 5, 1, 4},
        {2, 2, 4, 2},
        {2, 2, 3, 3},
    });
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        // Built before seeding, so that nothing drawn while the board is set up shifts the
        // sequence compared below.
        On(board, 0, 0.5f);
        Random::InitState(seed);
        const std::optional<Get11Plan> plan = model->Tap({1, 0});
        ASSERT_TRUE(plan);
        // Rewinds to the state the tap started from and repeats its draws by hand. One draw more,
        // or the coin taken after the bricks, would shift every later number.
        Random::InitState(seed);
        EXPECT_EQ(plan->coin, Random::Value() < 0.5f) << seed;
        ASSERT_EQ(plan->drops.size(), 3u);
        // The four 2s become a 3 at (1, 0). The 1 of column 0 falls two cells and the 5 of column
        // 1 falls one, leaving holes at (0, 1), (0, 2) and (1, 2). Going by rows puts both cells
        // of row 2 last; here that also happens to be the order by columns.
        EXPECT_EQ(plan->drops[0].cell, (Coords{0, 1}));
        EXPECT_EQ(plan->drops[1].cell, (Coords{0, 2}));
        EXPECT_EQ(plan->drops[2].cell, (Coords{1, 2}));
        // The 5 above the group survives, so the first draw is from 1 to 4. A new brick stays
        // below 5 on this board, so the maximum does not move.
        int highest = 5;
        for (const Get11Plan::Drop& drop : plan->drops) {
            const int number = Random::Range(1, Get11Rules::NewNumberMax(highest) + 1);
            EXPECT_EQ(drop.number, number) << seed << " at " << drop.cell;
            highest = std::max(highest, number);
        }
    }
}

TEST_F(Get11ModelTest, NewNumbersFollowTheBoardsHighestNumber) {
    const struct {
        const char* name;
        int highest;  // 0: an empty board
        int max;
    } cases[] = {{"empty", 0, 3}, {"4", 4, 3}, {"5", 5, 4}, {"6", 6, 5}, {"12", 12, 5}};
    for (const auto& c : cases) {
        std::map<int, int> seen;
        // One board has five holes, or six when it is empty, so a case sees at least 300 draws,
        // enough for each possible number to turn up.
        for (int i = 0; i < 60; ++i) {
            // One brick of the case's highest number (or none), the rest holes to fill.
            Board board(3, 2);
            board.at(0, 0) = c.highest;
            On(board);
            for (const Get11Plan::Drop& drop : resumed->drops) ++seen[drop.number];
        }
        EXPECT_EQ(seen.begin()->first, 1) << c.name;
        EXPECT_EQ(seen.rbegin()->first, c.max) << c.name;
        // With 1 as the smallest and `max` as the largest, this count proves that no number in
        // between is missing.
        EXPECT_EQ(static_cast<int>(seen.size()), c.max) << c.name;
    }
}

TEST_F(Get11ModelTest, ATurnThatLeavesNoPairIsLostAndOnlyTheGameModelMarksItAtOnce) {
    // The 6s merge into a 7 beside the 8 that falls and the 9; the new brick, at most 5
    // under a 10, has no partner.
    const Board board = BoardPicture({{8, 10, 8}, {6, 6, 9}});
    On(board);
    std::optional<Get11Plan> plan = model->Tap({1, 0});
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->gameOver);
    // The shown game marks the loss once the plan has played.
    EXPECT_FALSE(model->IsGameOver());
    // The moves are read from the board, which holds no pair any more, so they are gone before the
    // loss is marked.
    EXPECT_TRUE(model->LegalMoves().empty());
    model->MarkLost();
    EXPECT_TRUE(model->IsGameOver());

    // The same step again through Play, which has no animation to wait for and so marks the loss
    // itself, in the record too.
    On(board);
    const std::optional<TurnOutcome> outcome = model->Play({GameMove::kNoCell, {1, 0}});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->points, 7);
    EXPECT_TRUE(outcome->gameOver);
    EXPECT_TRUE(model->IsGameOver());
    EXPECT_TRUE(Json::parse(model->ToStoredText()).at("isGameOver").get<bool>());
    // A lost game takes no tap and no booster.
    EXPECT_FALSE(model->Play({GameMove::kNoCell, {0, 0}}));
    for (const BoosterType type : kBoosters) EXPECT_TRUE(model->BoosterTargets(type).empty());
}

// ---- boosters ----

TEST_F(Get11ModelTest, EachBoosterClearsFallsRefillsAndTakesOneUndoPoint) {
    // The pair of 1s at (2, 0) and (2, 1) is out of reach of all five targets, so a merge is left
    // each time. An 8 or a 9 also stays in each case, which keeps the limit for new bricks at 5.
    const Board board = BoardPicture({
        {7, 1, 8},
        {2, 9, 1},
        {1, 6, 1},
    });
    const struct {
        const char* name;
        BoosterType type;
        Coords target;
        Board cleared;
    } cases[] = {
        {"ClearBrick",
         BoosterType::ClearBrick,
         {1, 1},
         BoardPicture({{7, 1, 8}, {2, 0, 1}, {1, 6, 1}})},
        {"ClearNumber",
         BoosterType::ClearNumber,
         {0, 1},
         BoardPicture({{7, 1, 8}, {0, 9, 1}, {1, 6, 1}})},
        {"Explosion",
         BoosterType::Explosion,
         {0, 0},
         BoardPicture({{7, 1, 8}, {0, 0, 1}, {0, 0, 1}})},
        {"ClearHorizontalLine",
         BoosterType::ClearHorizontalLine,
         {2, 2},
         BoardPicture({{0, 0, 0}, {2, 9, 1}, {1, 6, 1}})},
        {"ClearVerticalLine",
         BoosterType::ClearVerticalLine,
         {1, 0},
         BoardPicture({{7, 0, 8}, {2, 0, 1}, {1, 0, 1}})},
    };
    for (const auto& c : cases) {
        On(board, 4);
        // Clear takes the line boosters although the settings do not list them; the list is
        // applied by BoosterTargets and UseBooster.
        const std::optional<Get11Plan> plan = model->Clear(c.type, c.target);
        ASSERT_TRUE(plan) << c.name;
        // The explosion in the corner counts only the cells on the board: (0, 0), (1, 0), (0, 1)
        // and (1, 1), four instead of nine.
        EXPECT_EQ(static_cast<int>(plan->cleared.size()), Count(c.cleared, 0)) << c.name;
        for (const Coords cell : plan->cleared) EXPECT_EQ(c.cleared.at(cell), 0) << c.name;
        EXPECT_EQ(plan->blast, c.type == BoosterType::Explosion) << c.name;
        ExpectBoard(model->board(), Get11Rules::Fallen(c.cleared), 5, c.name);
        EXPECT_EQ(model->Score(), 4) << c.name;
        ASSERT_EQ(record->UndoCount(), 1u) << c.name;
        EXPECT_EQ(record->FieldSaves().back().field, Flatten(board)) << c.name;
        EXPECT_EQ(record->GetField(), Flatten(model->board())) << c.name;
        EXPECT_EQ(plan->gameOver, !model->HasMerge()) << c.name;
    }
}

TEST_F(Get11ModelTest, ABoosterWithNothingToActOnIsNotSpentAndChangesNothing) {
    const Board board = BoardPicture({{1, 2, 1}, {2, 3, 3}});
    On(board);
    const std::string before = model->ToStoredText();
    // Three reasons to refuse: a kind that clears nothing in this game, a cell outside the 3 by 2
    // board, and an undo with no step behind it. Each returns no plan, and the stored text at the
    // end shows that no undo point was taken either.
    EXPECT_FALSE(model->Clear(BoosterType::RemoveFigure, {0, 0}));
    EXPECT_FALSE(model->Clear(BoosterType::ClearBrick, {5, 5}));
    EXPECT_FALSE(model->Undo()) << "no undo point";
    EXPECT_TRUE(model->BoosterTargets(BoosterType::Undo).empty());
    EXPECT_TRUE(model->BoosterTargets(BoosterType::RemoveFigure).empty());
    // The preset offers these four only.
    EXPECT_TRUE(model->BoosterTargets(BoosterType::ClearVerticalLine).empty());
    EXPECT_FALSE(model->UseBooster(BoosterType::ClearVerticalLine, {GameMove::kNoCell, {0, 0}}));
    EXPECT_EQ(model->BoosterTargets(BoosterType::ClearBrick).size(), 6u);
    EXPECT_EQ(model->ToStoredText(), before);
}

TEST_F(Get11ModelTest, UndoRestoresTheBoardAndScoreBeforeTheStep) {
    const Board board = BoardPicture({{1, 4, 1}, {3, 1, 4}, {2, 4, 3}, {2, 2, 1}});
    On(board, 10);
    ASSERT_TRUE(model->Tap({0, 0}));
    ASSERT_TRUE(model->Clear(BoosterType::ClearBrick, {2, 3}));
    ASSERT_EQ(record->UndoCount(), 2u);
    // Copied before the undo, because undoing removes this point from the record. It holds the
    // board after the tap and before the brick was cleared.
    const std::vector<std::int32_t> tapped = record->FieldSaves().back().field;
    ASSERT_EQ(model->BoosterTargets(BoosterType::Undo).size(), 1u);
    // Undo acts on the whole board, so it offers a single target and needs no cell.
    ASSERT_TRUE(model->UseBooster(BoosterType::Undo, {}));
    EXPECT_EQ(Flatten(model->board()), tapped);
    // Still 13: this step back only takes away the clear, which scored nothing. The next undo
    // takes back the merge and its 3 points, while the best score stays at 13.
    EXPECT_EQ(model->Score(), 13);
    std::optional<Get11Plan> undone = model->Undo();
    ASSERT_TRUE(undone);
    EXPECT_EQ(model->board(), board);
    EXPECT_TRUE(undone->drops.empty());
    EXPECT_EQ(model->Score(), 10);
    EXPECT_EQ(model->TopScore(), 13);
    EXPECT_EQ(record->UndoCount(), 0u);
}

// ---- last chance ----

TEST_F(Get11ModelTest, EachLastChanceClearsFallsRefillsAndDropsTheUndoPoints) {
    // No two equal numbers touch, as on a board that was really lost. The lines and the blast are
    // centred on (1, 1), so the blast empties all nine cells and the refill starts from the limit
    // of an empty board, 3.
    const Board board = BoardPicture({
        {2, 7, 2},
        {8, 1, 9},
        {1, 6, 3},
    });
    const auto offer = [](LastChanceType type, int maxNumber = 4) {
        LastChance chance;
        chance.LastChanceType = type;
        chance.MaxNumber = maxNumber;
        return chance;
    };
    const struct {
        const char* name;
        LastChance chance;
        Board cleared;
        int newMax;
    } cases[] = {
        {"Numbers up to 3", offer(LastChanceType::Numbers, 3),
         BoardPicture({{0, 7, 0}, {8, 0, 9}, {0, 6, 0}}), 5},
        {"CrossLines", offer(LastChanceType::CrossLines),
         BoardPicture({{2, 0, 2}, {0, 0, 0}, {1, 0, 3}}), 3},
        {"LinesHorizontal", offer(LastChanceType::LinesHorizontal),
         BoardPicture({{2, 7, 2}, {0, 0, 0}, {1, 6, 3}}), 5},
        {"LinesVertical", offer(LastChanceType::LinesVertical),
         BoardPicture({{2, 0, 2}, {8, 0, 9}, {1, 0, 3}}), 5},
        {"Explosion", offer(LastChanceType::Explosion),
         BoardPicture({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), 3},
    };
    for (const auto& c : cases) {
        On(board, 6, 0.0f, true);
        // Adds an undo point first; without one, the check below that none is left would prove
        // nothing.
        record->SaveGameState();
        const std::optional<Get11Plan> plan = model->LastChance(c.chance);
        ASSERT_TRUE(plan) << c.name;
        EXPECT_EQ(plan->blast, c.chance.LastChanceType == LastChanceType::Explosion) << c.name;
        ExpectBoard(model->board(), Get11Rules::Fallen(c.cleared), c.newMax, c.name);
        EXPECT_FALSE(model->IsGameOver()) << c.name;
        EXPECT_EQ(record->UndoCount(), 0u) << c.name;
        EXPECT_EQ(model->Score(), 6) << c.name;
        EXPECT_EQ(plan->gameOver, !model->HasMerge()) << c.name;
    }
}

TEST_F(Get11ModelTest, ALastChanceAnswersOneLossOnly) {
    const LastChance numbers{LastChanceType::Numbers, 3, 1};
    // Not lost: nothing to answer.
    On(BoardPicture({{1, 2, 1}, {2, 3, 3}}));
    // Both ways in are tested: LastChance with an offer passed by the caller, and TakeLastChance
    // with the one from the settings, which is the same here.
    EXPECT_FALSE(model->LastChance(numbers));
    EXPECT_FALSE(model->TakeLastChance());
    // Nothing up to 3 on the lost board: it clears nothing, and nothing changes.
    On(BoardPicture({{4, 5, 4}, {5, 4, 5}}), 0, 0.0f, true);
    const std::string before = model->ToStoredText();
    EXPECT_FALSE(model->LastChance(numbers));
    EXPECT_EQ(model->ToStoredText(), before);
    // The 1 goes and a new brick of 1 to 5 takes its place between two 8s: lost again,
    // and that loss is final.
    On(BoardPicture({{9, 8, 1}, {8, 9, 8}}), 0, 0.0f, true);
    // The new brick lands at (2, 1), with an 8 to its left and an 8 below, so no draw from 1 to 5
    // can make a pair and the result does not depend on the seed.
    const std::optional<TurnOutcome> taken = model->TakeLastChance();
    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->gameOver);
    EXPECT_TRUE(model->IsGameOver());
    EXPECT_FALSE(model->TakeLastChance());
    EXPECT_FALSE(model->LastChance(numbers));
}

// ---- resume and the stored record ----

TEST_F(Get11ModelTest, AStoredRecordIsResumedAsTheWindowResumesIt) {
    const std::optional<ModelSettings> shipped = ModelSettings::Shipped("Get11");
    ASSERT_TRUE(shipped);
    const auto stored = [](const std::vector<std::int32_t>& field, bool lost, int score = 30) {
        return Json{{"score", score},
                    {"topScore", 80},
                    {"field", field},
                    {"nextBricks", Json::array()},
                    {"fieldSaves", Json::array()},
                    {"isGameOver", lost},
                    {"themeId", "Dark"}}
            .dump();
    };
    std::vector<std::int32_t> full;
    // Gives numbers from 1 to 4 in the stored order, column by column. The first two are
    // neighbours in column 0, so making them equal below is enough to have a move.
    for (int i = 0; i < 25; ++i) full.push_back(1 + (i * 7 + i / 5) % 4);
    full[0] = full[1];  // a pair, so the game is in play
    std::vector<std::int32_t> holes = full;
    // With columns of five, indices 4 and 9 are the tops of the first two columns. Nothing lies
    // above them to fall, so all the other numbers keep their index and can be compared one by
    // one. A negative number counts as a hole like 0.
    holes[4] = 0;
    holes[9] = -3;
    const struct {
        const char* name;
        std::string text;
        bool resumed;  // else a new game, keeping the best
        int topScore;
    } cases[] = {
        {"a game in play", stored(full, false), true, 80},
        {"holes fall and refill", stored(holes, false), true, 80},
        {"marked lost", stored(full, true), false, 80},
        {"another board's size", stored({1, 2, 3}, false), false, 80},
        {"no board", stored({}, false), false, 80},
        {"out of range", stored(full, false, -5), false, 80},
        {"damaged text", "{\"score\":", false, 0},
        {"nothing stored", "", false, 0},
    };
    for (const auto& c : cases) {
        const LogCapture quiet;
        Random::InitState(3);
        const std::unique_ptr<Get11Model> made = Get11Model::FromStored(*shipped, c.text);
        ASSERT_TRUE(made) << c.name;
        const Board& board = made->board();
        EXPECT_EQ(Count(board, 0), 0) << c.name;
        EXPECT_EQ(made->TopScore(), c.topScore) << c.name;
        EXPECT_FALSE(made->IsGameOver()) << c.name;
        const Json text = Json::parse(made->ToStoredText());
        // The record is brought up to date while the game is being made, with the refilled or the
        // new board, before any step is taken.
        EXPECT_EQ(text.at("field").get<std::vector<std::int32_t>>(), Flatten(board)) << c.name;
        if (c.resumed) {
            EXPECT_EQ(made->Score(), 30) << c.name;
            for (std::size_t i = 0; i < full.size(); ++i) {
                // The two holes are skipped only where the text has them; for the undamaged text
                // every cell is compared.
                if (holes[i] >= 1 || c.text == stored(full, false)) {
                    EXPECT_EQ(Flatten(board)[i], full[i]) << c.name << " at " << i;
                }
            }
        } else {
            EXPECT_EQ(made->Score(), 0) << c.name;
            // A new game fills an empty board, so its numbers reach 3 at most. The best score
            // survives if the text can be read, even when its game is turned down.
            for (const std::int32_t n : Flatten(board)) EXPECT_TRUE(n >= 1 && n <= 3) << c.name;
        }
    }
    // A record in play reads back byte for byte.
    EXPECT_EQ(Get11Model::FromStored(*shipped, stored(full, false))->ToStoredText(),
              stored(full, false));
}

// ---- property ----

// Random legal taps, now and then a booster, a last chance on a loss: after every step the
// board is full, every number within what the game can make, the game lost exactly when
// no brick has an equal neighbour, the score the sum of the merges, and the stored record
// read back the model.
TEST_F(Get11ModelTest, RandomPlayKeepsTheGamesInvariants) {
    const std::optional<ModelSettings> shipped = ModelSettings::Shipped("Get11");
    ASSERT_TRUE(shipped);
    Random::InitState(2027);
    std::unique_ptr<Get11Model> game = Get11Model::FromStored(*shipped, "");
    const Coords size = game->settings().size;
    const GameState::Range range = Get11Range::Of(size);
    std::int64_t points = 0;
    int turns = 0, boosters = 0, lastChances = 0, games = 1;
    for (int step = 0; step < 3000; ++step) {
        if (game->IsGameOver()) {
            // A chance that is taken keeps the score, so `points` runs on. When none is left a new
            // game begins, and the sum starts again from 0.
            if (std::optional<TurnOutcome> taken = game->TakeLastChance()) {
                ++lastChances;
            } else {
                game = Get11Model::FromStored(*shipped, "");
                points = 0;
                ++games;
            }
        } else if (Random::Range(0, 10) == 0) {
            // The upper bound is excluded, so this picks index 1, 2 or 3. Undo is left out because
            // it may have no target and would take back points already summed.
            const BoosterType type = kBoosters[static_cast<std::size_t>(Random::Range(1, 4))];
            const std::vector<GameMove> targets = game->BoosterTargets(type);
            ASSERT_FALSE(targets.empty());
            const GameMove& target = targets[static_cast<std::size_t>(
                Random::Range(0, static_cast<std::int32_t>(targets.size())))];
            const std::optional<TurnOutcome> used = game->UseBooster(type, target);
            ASSERT_TRUE(used);
            EXPECT_EQ(used->points, 0);
            ++boosters;
        } else {
            const std::vector<GameMove> moves = game->LegalMoves();
            ASSERT_FALSE(moves.empty()) << "a game in play has a move";
            const GameMove& move = moves[static_cast<std::size_t>(
                Random::Range(0, static_cast<std::int32_t>(moves.size())))];
            const std::optional<TurnOutcome> outcome = game->Play(move);
            ASSERT_TRUE(outcome);
            points += outcome->points;
            ++turns;
        }
        const Board& board = game->board();
        for (std::int32_t x = 0; x < size.x; ++x) {
            for (std::int32_t y = 0; y < size.y; ++y) {
                ASSERT_GE(board.at(x, y), 1) << step;
                ASSERT_TRUE(range.cells.Holds(board.at(x, y))) << step << ": " << board.at(x, y);
                // Each step up holds one more brick on the board: C cells make C + 4 at most.
                ASSERT_LE(board.at(x, y), size.x * size.y + 4) << step;
            }
        }
        ASSERT_EQ(game->IsGameOver(), !Get11Rules::HasMerge(board, test::SquareNeighbours{size}))
            << step;
        ASSERT_EQ(game->LegalMoves().empty(), game->IsGameOver()) << step;
        ASSERT_EQ(game->Score(), points) << step;
        // Read into a fresh GameState every time, so a value the text leaves out cannot be hidden
        // by one from an earlier step.
        GameState read;
        std::string why;
        ASSERT_TRUE(TryFromJsonText(game->ToStoredText(), read, why)) << why;
        ASSERT_EQ(read.GetField(), Flatten(board)) << step;
        ASSERT_EQ(read.Score(), game->Score()) << step;
        ASSERT_EQ(read.TopScore(), game->TopScore()) << step;
        ASSERT_EQ(read.IsGameOver(), game->IsGameOver()) << step;
        ASSERT_EQ(read.UndoCount(), game->Record().UndoCount()) << step;
    }
    // Guards against a run that passes because it never got to some branch. About one step in ten
    // is a booster, near 300 of 3000, so 150 leaves room for another sequence of draws.
    EXPECT_GT(turns, 2000);
    EXPECT_GT(boosters, 150);
    EXPECT_GT(lastChances, 0);
    EXPECT_GT(games, 1);
}

}  // namespace
}  // namespace brickyard
