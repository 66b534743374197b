/*
 * Checks the number-merging game's rules on the model alone, without a scene or frames. Boards are
 * mostly drawn with BoardPicture, turned into a stored GameState and resumed through Begin, so a
 * test starts from a chosen position as a saved game would. It then plays a move, a booster or a
 * last chance and compares the board, previews, score and record. Where previews drop, the tests
 * count bricks instead of naming the cells they land in. In the pictures the bottom row is y = 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "framework/WaveAlgorithm.h"
#include "framework/support/BoardPicture.h"
#include "games/number_lines/NumberLinesModel.h"
#include "platform/Json.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

using test::BoardPicture;
using Model = NumberLinesModel;

// Columns come first: cell (x, y) lands at index x * Height() + y, so on a 3 by 3 board (1, 2) is
// entry 5. Records hold their field in this order, and swapping the loops would transpose the
// boards that On resumes.
std::vector<std::int32_t> Flatten(const Grid<int>& board) {
    std::vector<std::int32_t> stored;
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) stored.push_back(board.at(x, y));
    }
    return stored;
}

int Count(const Grid<int>& board, int number) {
    int count = 0;
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) count += board.at(x, y) == number;
    }
    return count;
}

// The 8 is the largest number a last chance clears. RemoveFigure is left out of the boosters, and
// the booster test expects it to be refused.
Model::Settings Rules(Coords size, bool hexagonal = false) {
    Model::Settings rules;
    rules.size = size;
    rules.hexagonal = hexagonal;
    rules.lastChance = {LastChanceType::Numbers, 8, 1};
    rules.boosters = {BoosterType::Undo, BoosterType::ClearBrick, BoosterType::ClearNumber,
                      BoosterType::Explosion};
    return rules;
}

// A model resumed on a drawn board, as a stored record holds it.
std::unique_ptr<Model> On(const Grid<int>& board, std::vector<std::int32_t> previews,
                          bool hexagonal = false, bool lost = false) {
    // The record is filled first because Begin reads the field and the previews from it. The rules
    // take their size from the drawing, so the field fits and is resumed, not dealt anew.
    auto record = std::make_shared<GameState>();
    record->SetField(Flatten(board));
    record->SetNextBricks(previews);
    record->SetIsGameOver(lost);
    auto model = std::make_unique<Model>(Rules(board.Size(), hexagonal), record);
    // Begin does more than load: a full board comes out lost, an empty one drops its previews at
    // once, and previews that are no numbers are replaced.
    model->Begin();
    if (lost) model->Record().SetIsGameOver(true);
    return model;
}

// Four 2s make an 8 for 8 points. In the chain that 8 joins three more 8s into a 32, so the score
// is 8 + 32 = 40. The previews stay 1, 2, 4 because a merging move drops nothing.
TEST(NumberLinesModelTest, AMoveIsDecidedWholeAndWrittenIntoTheRecord) {
    const struct {
        const char* name;
        bool hexagonal;
        Grid<int> board;
        Model::Move move;
        Grid<int> after;
        std::int32_t score;
    } cases[] = {
        {"four 2s give an 8 and drop nothing",
         false,
         BoardPicture({{0, 0, 0, 0}, {0, 0, 0, 0}, {2, 2, 0, 0}, {2, 0, 0, 2}}),
         {{3, 0}, {1, 0}},
         BoardPicture({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 8, 0, 0}}),
         8},
        {"the 8 chains into a 32, scoring both",
         false,
         BoardPicture({{0, 8, 0, 0}, {8, 8, 0, 0}, {2, 0, 0, 0}, {2, 2, 0, 2}}),
         {{3, 0}, {1, 1}},
         BoardPicture({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 32, 0, 0}, {0, 0, 0, 0}}),
         40},
        // (1, 1) and (3, 1) touch (2, 2) only as hexagons.
        {"a group joined through hexagons",
         true,
         BoardPicture(
             {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 2, 0, 2, 0}, {0, 0, 0, 2, 2}}),
         {{4, 0}, {2, 2}},
         BoardPicture(
             {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 8, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}),
         8},
    };
    for (const auto& c : cases) {
        auto model = On(c.board, {1, 2, 4}, c.hexagonal);
        const auto plan = model->PlayMove(c.move);
        ASSERT_TRUE(plan) << c.name;
        EXPECT_EQ(model->Cells(), c.after) << c.name;
        EXPECT_EQ(model->Previews(), (std::vector<std::int32_t>{1, 2, 4})) << c.name;
        EXPECT_EQ(model->Score(), c.score) << c.name;
        EXPECT_EQ(model->Outcome(*plan).points, c.score) << c.name;
        EXPECT_EQ(model->Record().GetField(), Flatten(c.after)) << c.name;
        // One undo point: the board before the move.
        ASSERT_EQ(model->Record().FieldSaves().size(), 1u) << c.name;
        EXPECT_EQ(model->Record().FieldSaves()[0].field, Flatten(c.board)) << c.name;
    }
    // The same bricks on squares do not touch, so the move drops the previews instead.
    auto square = On(cases[2].board, {1, 2, 4});
    // On squares (2, 2) touches (1, 2), (3, 2), (2, 1) and (2, 3), which are all empty here, so
    // the moved 2 stands alone.
    const auto plan = square->PlayMove(cases[2].move);
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->dropsPreviews);
    EXPECT_EQ(square->Score(), 0);
}

// The cell (0, 2) is empty but shut in by the 2 at (1, 2) and the 4 at (0, 1), so the 16 at (2, 0)
// has no path to it.
TEST(NumberLinesModelTest, WhatIsNoMoveChangesNothing) {
    const Grid<int> board = BoardPicture({{0, 2, 0}, {4, 8, 0}, {0, 0, 16}});
    const struct {
        const char* name;
        Model::Move move;
    } cases[] = {
        {"a walled-off cell", {{2, 0}, {0, 2}}},
        {"from an empty cell", {{0, 0}, {2, 2}}},
        {"onto a brick", {{2, 0}, {1, 1}}},
        {"off the board", {{2, 0}, {3, 0}}},
    };
    for (const auto& c : cases) {
        auto model = On(board, {1, 2, 4});
        // The whole stored text is compared, so a refused move may not leave a trace in any stored
        // part of the record, not just in the board.
        const std::string before = model->ToStoredText();
        EXPECT_FALSE(model->PlayMove(c.move)) << c.name;
        EXPECT_FALSE(model->Play({c.move.from, c.move.to})) << c.name;
        EXPECT_EQ(model->ToStoredText(), before) << c.name;
        EXPECT_EQ(model->Cells(), board) << c.name;
    }
}

// A brick can go to every cell of each free part it touches. The 2 at (0, 0) touches (0, 1), whose
// part has two cells, and (1, 0), a part of one, which gives three moves. Over the five bricks
// that is 3 + 4 + 2 + 1 + 2 = 12.
TEST(NumberLinesModelTest, LegalMovesAreEveryBrickWithEachCellItCanReach) {
    // Three parts of free cells: (0, 1) and (0, 2); (1, 0); (2, 1).
    auto model = On(BoardPicture({{0, 4, 16}, {0, 8, 0}, {2, 0, 8}}), {1, 2, 4});
    const std::vector<GameMove> moves = model->LegalMoves();
    for (const GameMove& move : moves) {
        EXPECT_EQ(model->Cells().at(move.cell), 0);
        EXPECT_NE(model->Cells().at(move.from), 0);
        EXPECT_EQ(std::count(moves.begin(), moves.end(), move), 1);
    }
    const auto from = [&](Coords c) {
        return std::count_if(moves.begin(), moves.end(),
                             [&](const GameMove& m) { return m.from == c; });
    };
    EXPECT_EQ(from({0, 0}), 3);  // the left part and the one below the 8
    EXPECT_EQ(from({1, 1}), 4);  // every free cell touches the 8
    EXPECT_EQ(from({1, 2}), 2);
    EXPECT_EQ(from({2, 2}), 1);
    EXPECT_EQ(from({2, 0}), 2);
    EXPECT_EQ(moves.size(), 12u);
    // Each of them plays.
    for (const GameMove& move : moves) EXPECT_TRUE(On(model->Cells(), {1, 2, 4})->Play(move));
}

// The 128 moves to (1, 0), leaving (0, 0) and (2, 0) empty. Previews land in order, so 1 and 256
// take these cells and 512 is left over. All the numbers differ, so no merge can free a cell
// again.
TEST(NumberLinesModelTest, ADropThatFillsTheBoardIsLost) {
    // Two empty cells after the move: two previews land, the third finds no cell.
    auto model = On(BoardPicture({{2, 4, 8}, {16, 32, 64}, {128, 0, 0}}), {1, 256, 512});
    const auto outcome = model->Play({{0, 0}, {1, 0}});
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->gameOver);
    EXPECT_TRUE(model->IsGameOver());
    EXPECT_TRUE(model->LegalMoves().empty());
    EXPECT_EQ(Count(model->Cells(), 0), 0);
    EXPECT_EQ(Count(model->Cells(), 512), 0);
    // The stored flag matters: Begin deals a new game for a record that carries it, while a full
    // board without it is resumed and comes out lost.
    EXPECT_TRUE(Json::parse(model->ToStoredText()).at("isGameOver").get<bool>());
}

// An explosion clears the 3 by 3 block around its target, cut off at the edges. At (1, 2) it
// covers x 0 to 2 and y 1 to 3, so the 16 at (2, 1) goes and the 2 at (0, 0) stays. Its target may
// be empty, as at (3, 1), but a block without bricks is refused. ClearBrick and ClearNumber need a
// brick on the target itself.
TEST(NumberLinesModelTest, EachBoosterOnADrawnBoard) {
    const Grid<int> board = BoardPicture({
        {2, 4, 0, 0},
        {8, 2, 0, 0},
        {0, 0, 16, 0},
        {2, 0, 0, 32},
    });
    const struct {
        const char* name;
        BoosterType type;
        Coords target;
        std::optional<Grid<int>> after;  // none: nothing to act on
    } cases[] = {
        {"ClearBrick",
         BoosterType::ClearBrick,
         {0, 3},
         BoardPicture({{0, 4, 0, 0}, {8, 2, 0, 0}, {0, 0, 16, 0}, {2, 0, 0, 32}})},
        {"ClearBrick on an empty cell", BoosterType::ClearBrick, {2, 2}, std::nullopt},
        {"ClearNumber",
         BoosterType::ClearNumber,
         {1, 2},
         BoardPicture({{0, 4, 0, 0}, {8, 0, 0, 0}, {0, 0, 16, 0}, {0, 0, 0, 32}})},
        {"ClearNumber on an empty cell", BoosterType::ClearNumber, {3, 3}, std::nullopt},
        {"Explosion",
         BoosterType::Explosion,
         {1, 2},
         BoardPicture({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 32}})},
        {"Explosion on an empty cell",
         BoosterType::Explosion,
         {3, 1},
         BoardPicture({{2, 4, 0, 0}, {8, 2, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 0}})},
        {"Explosion with nothing near", BoosterType::Explosion, {3, 3}, std::nullopt},
        {"RemoveFigure", BoosterType::RemoveFigure, {0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto model = On(board, {1, 2, 4});
        const std::string before = model->ToStoredText();
        const auto clear = model->Boost(c.type, c.target);
        ASSERT_EQ(clear.has_value(), c.after.has_value()) << c.name;
        if (!clear) {
            EXPECT_EQ(model->ToStoredText(), before) << c.name;
            continue;
        }
        EXPECT_EQ(model->Cells(), *c.after) << c.name;
        // One entry is listed per brick taken, so the size equals the number of newly empty cells.
        // ClearNumber takes three 2s: 12 empty cells after, 9 before.
        EXPECT_EQ(static_cast<int>(clear->cells.size()), Count(*c.after, 0) - Count(board, 0))
            << c.name;
        EXPECT_FALSE(clear->refill) << c.name;
        EXPECT_EQ(model->Record().GetField(), Flatten(*c.after)) << c.name;
        ASSERT_EQ(model->Record().FieldSaves().size(), 1u) << c.name;
        EXPECT_EQ(model->Record().FieldSaves()[0].field, Flatten(board)) << c.name;
    }
}

// With the lone 4 gone there is nothing to move, so the booster also carries a drop of the three
// previews, in order. Nine cells less three leaves six empty.
TEST(NumberLinesModelTest, ABoosterThatEmptiesTheBoardDropsThePreviewsAsATurnOfItsOwn) {
    auto model = On(BoardPicture({{0, 0, 0}, {0, 4, 0}, {0, 0, 0}}), {1, 2, 4});
    const auto clear = model->Boost(BoosterType::ClearBrick, {1, 1});
    ASSERT_TRUE(clear);
    ASSERT_TRUE(clear->refill);
    ASSERT_EQ(clear->refill->drops.size(), 3u);
    EXPECT_EQ(clear->refill->drops[0].number, 1);
    EXPECT_EQ(clear->refill->drops[1].number, 2);
    EXPECT_EQ(clear->refill->drops[2].number, 4);
    EXPECT_EQ(Count(model->Cells(), 0), 6);
    EXPECT_EQ(model->Previews(), clear->refill->nextBricks);
    // The booster's undo point, then the emptied board's.
    ASSERT_EQ(model->Record().FieldSaves().size(), 2u);
    EXPECT_EQ(model->Record().FieldSaves()[1].field, std::vector<std::int32_t>(9, 0));
}

// Undo needs a saved board, so it has no target and is refused before the first move. Using it
// takes the save away again. The score returns from 8 to 0, but the best score keeps the 8.
TEST(NumberLinesModelTest, UndoStepsBackAndResumesTheBoardBefore) {
    const Grid<int> board = BoardPicture({{0, 0, 0, 0}, {0, 0, 0, 0}, {2, 2, 0, 0}, {2, 0, 0, 2}});
    auto model = On(board, {1, 2, 4});
    EXPECT_TRUE(model->BoosterTargets(BoosterType::Undo).empty());
    EXPECT_FALSE(model->UseBooster(BoosterType::Undo, {}));
    ASSERT_TRUE(model->PlayMove({{3, 0}, {1, 0}}));
    ASSERT_EQ(model->Score(), 8);
    ASSERT_EQ(model->BoosterTargets(BoosterType::Undo).size(), 1u);
    ASSERT_TRUE(model->UseBooster(BoosterType::Undo, {}));
    EXPECT_EQ(model->Cells(), board);
    EXPECT_EQ(model->Previews(), (std::vector<std::int32_t>{1, 2, 4}));
    EXPECT_EQ(model->Score(), 0);
    EXPECT_EQ(model->TopScore(), 8);
    EXPECT_TRUE(model->Record().FieldSaves().empty());
}

// A last chance is given on a lost board only; playing still has an empty cell and is refused. On
// the full board the 1, 2, 4 and 8 go, while 16 and above stay.
TEST(NumberLinesModelTest, TheLastChanceClearsTheSmallNumbersOfALostBoard) {
    const Grid<int> full = BoardPicture({{2, 16, 4}, {32, 8, 64}, {1, 128, 16}});
    auto playing = On(BoardPicture({{2, 0, 4}, {32, 8, 64}, {1, 128, 16}}), {1, 2, 4});
    EXPECT_FALSE(playing->TakeLastChance());

    auto lost = On(full, {1, 2, 4});
    ASSERT_TRUE(lost->IsGameOver());
    lost->PlayMove({{0, 0}, {1, 0}});  // no move on a lost board
    const auto outcome = lost->TakeLastChance();
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->gameOver);
    EXPECT_FALSE(lost->IsGameOver());
    EXPECT_EQ(lost->Cells(), BoardPicture({{0, 16, 0}, {32, 0, 64}, {0, 128, 16}}));
    // With the history empty, there is no undo back to the full board.
    EXPECT_TRUE(lost->Record().FieldSaves().empty());
    EXPECT_FALSE(lost->LegalMoves().empty());

    // A board of small numbers only is cleared whole, and the previews drop at once.
    auto small = On(BoardPicture({{2, 1}, {4, 8}}), {16, 32, 64});
    // All four numbers are 8 or less, so the board empties and a refill follows: three previews on
    // four cells leave one empty.
    const Model::Clear clear = small->ApplyLastChance({LastChanceType::Numbers, 8, 1});
    EXPECT_EQ(clear.cells.size(), 4u);
    ASSERT_TRUE(clear.refill);
    EXPECT_EQ(Count(small->Cells(), 0), 1);
    EXPECT_EQ(Count(small->Cells(), 16) + Count(small->Cells(), 32) + Count(small->Cells(), 64), 3);
}

TEST(NumberLinesModelTest, BeginResumesDealsOrRefills) {
    Random::InitState(3);
    // A record without a field gets a new board. On 9 by 9 the five dealt bricks leave 81 - 5 = 76
    // cells empty.
    auto fresh = std::make_unique<Model>(Rules({9, 9}), std::make_shared<GameState>());
    const Model::Start dealt = fresh->Begin();
    EXPECT_TRUE(dealt.dealt);
    EXPECT_TRUE(dealt.unresumable.empty());
    for (const int n : {2, 4, 8, 16, 32}) EXPECT_EQ(Count(fresh->Cells(), n), 1) << n;
    EXPECT_EQ(Count(fresh->Cells(), 0), 76);
    ASSERT_EQ(fresh->Previews().size(), 3u);
    for (const int n : fresh->Previews()) EXPECT_TRUE(n == 1 || n == 2 || n == 4 || n == 8) << n;
    EXPECT_EQ(fresh->Record().GetField(), Flatten(fresh->Cells()));

    // An empty stored board drops its previews at once; a lost one starts afresh, keeping
    // the best score; one of another size is kept aside as unresumable.
    auto empty = On(Grid<int>(3, 3), {1, 2, 4});
    EXPECT_EQ(Count(empty->Cells(), 0), 6);

    auto record = std::make_shared<GameState>();
    record->SetScore(40);
    // The field has the 81 cells that 9 by 9 needs, so it is the loss flag, not the size, that
    // makes Begin deal anew.
    record->SetField(std::vector<std::int32_t>(81, 2));
    record->SetIsGameOver(true);
    Model lost(Rules({9, 9}), record);
    EXPECT_TRUE(lost.Begin().dealt);
    EXPECT_EQ(lost.Score(), 0);
    EXPECT_EQ(lost.TopScore(), 40);
    EXPECT_FALSE(lost.IsGameOver());

    auto other = std::make_shared<GameState>();
    // A field of 49 cells does not fit a board of 81. Begin deals a new game and hands back a text
    // that mentions the 49.
    other->SetField(std::vector<std::int32_t>(49, 2));
    Model resized(Rules({9, 9}), other);
    const Model::Start start = resized.Begin();
    EXPECT_TRUE(start.dealt);
    EXPECT_NE(start.unresumable.find("49"), std::string::npos);

    // A stored preview that is no number is dealt afresh.
    auto damaged = On(BoardPicture({{2, 0}, {0, 0}}), {4, 0, -1});
    // Only the bad entries are replaced: the 4 keeps its place, while 0 and -1 become positive
    // numbers.
    EXPECT_EQ(damaged->Previews()[0], 4);
    EXPECT_GT(damaged->Previews()[1], 0);
    EXPECT_GT(damaged->Previews()[2], 0);
}

// No group of bricksToMerge or more equal bricks stays on the board after a turn.
bool HasMergeableGroup(const Model& model) {
    const Grid<int>& board = model.Cells();
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            const int number = board.at(x, y);
            // Empty cells share the value 0, so without this skip a large enough empty region
            // would count as a group.
            if (number == 0) continue;
            // The area grows through the model's own neighbours, so the check fits square and
            // hexagonal boards alike.
            const auto group = WaveAlgorithm::GetArea(board, {x, y}, model.Neighbours(),
                                                      [&](int n) { return n == number; });
            if (static_cast<std::int32_t>(group.size()) >= model.Rules().bricksToMerge) return true;
        }
    }
    return false;
}

TEST(NumberLinesModelTest, RandomGamesKeepTheRules) {
    for (const bool hexagonal : {false, true}) {
        Random::InitState(hexagonal ? 17 : 5);
        std::mt19937 pick(hexagonal ? 2 : 1);
        const Coords size = hexagonal ? Coords{7, 8} : Coords{9, 9};
        Model::Settings rules = Rules(size, hexagonal);
        rules.coinProbability = 0.1f;
        auto model = std::make_unique<Model>(rules, std::make_shared<GameState>());
        model->Begin();
        std::int64_t scored = 0;
        int turns = 0, games = 0;
        while (turns < 1500) {
            const std::vector<GameMove> moves = model->LegalMoves();
            // Having no moves is accepted only on a full, lost board. Begin then deals again on
            // the same record, whose score restarts at 0, so scored is reset with it. turns is not
            // raised, so lost games do not shorten the run.
            if (moves.empty()) {
                ASSERT_TRUE(model->IsGameOver());
                ASSERT_EQ(Count(model->Cells(), 0), 0);
                ++games;
                model->Begin();  // lost: a new game
                scored = 0;
                continue;
            }
            const GameMove move = moves[pick() % moves.size()];
            const auto outcome = model->Play(move);
            ASSERT_TRUE(outcome);
            ++turns;
            scored += outcome->points;
            ASSERT_EQ(model->Score(), scored);
            ASSERT_FALSE(HasMergeableGroup(*model)) << turns;
            ASSERT_EQ(model->Previews().size(), 3u);
            for (const int n : model->Previews()) ASSERT_TRUE(n == 1 || n == 2 || n == 4 || n == 8);
            ASSERT_EQ(model->IsGameOver(), Count(model->Cells(), 0) == 0);
            // Turns 97, 194 and so on up to 1455 make the round trip. Lost positions are left out
            // because Begin would deal a new game instead of resuming them.
            if (turns % 97 == 0 && !model->IsGameOver()) {
                // The stored text resumes the same position.
                auto record = std::make_shared<GameState>();
                std::string why;
                ASSERT_TRUE(TryFromJsonText(model->ToStoredText(), *record, why)) << why;
                Model read(rules, record);
                read.Begin();
                EXPECT_EQ(read.Cells(), model->Cells());
                EXPECT_EQ(read.Previews(), model->Previews());
                EXPECT_EQ(read.ToStoredText(), model->ToStoredText());
            }
        }
        EXPECT_GT(games, 0) << "random moves fill the board";
    }
}

}  // namespace
}  // namespace brickyard
