// Thousands of random moves, boosters and last chances on the 2048-bricks model alone,
// with the game's invariants checked after each.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "games/bricks2048/Bricks2048Model.h"
#include "games/bricks2048/GameState2048Bricks.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

using Board = Bricks2048Model::Board;

// The highest power of two a signed 32-bit number can hold; doubling it once more would overflow.
constexpr std::int32_t kLargest = 1 << 30;
// Where the score is expected to stop growing. It is 64-bit like the running sum, so the two can
// be compared after the sum has passed it.
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

// What must hold whenever a turn, a booster or a last chance has settled; empty when all
// of it does.
std::string Broken(const Bricks2048Model& model) {
    const Board& board = model.GetBoard();
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            const std::int32_t n = board.at(x, y);
            const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
            if (n == 0) continue;
            // A power of two shares no bit with the number below it: 8 & 7 is 0, while 12 & 11 is
            // 8 and gets reported.
            if (n < 2 || n > kLargest || (n & (n - 1)) != 0) return std::to_string(n) + at;
            if (y > 0 && board.at(x, y - 1) == 0) return "hanging" + at;
            // Looking right and up is enough, since each neighbouring pair is met from its left or
            // lower cell.
            if (x + 1 < board.Width() && board.at(x + 1, y) == n) return "equal right" + at;
            if (y + 1 < board.Height() && board.at(x, y + 1) == n) return "equal above" + at;
        }
    }
    const bool spawnTaken = board.at(model.SpawnCell()) != 0;
    if (model.IsGameOver() != spawnTaken) return "lost is not 'the spawn cell is taken'";
    if (!model.IsGameOver() &&
        (!model.HasFallingBrick() || model.FallingNumber() < 2 || model.FallingNumber() > 16))
        return "no dealt falling brick";
    return {};
}

class Bricks2048ModelPropertyTest : public ::testing::Test {
protected:
    // The sums restart along with the record, because a fresh record scores from 0. An empty
    // record makes StartGame deal, whereas the resumed one in CheckReadBack must not.
    void NewGame() {
        record = std::make_shared<GameState2048Bricks>();
        model = std::make_unique<Bricks2048Model>(settings, record);
        EXPECT_TRUE(model->StartGame().dealt);
        sum = 0;
        sums.clear();
    }
    // The record read back as a tool reads it is the model's.
    void CheckReadBack() {
        const std::string text = model->ToStoredText();
        const auto read = Bricks2048Model::ReadRecord(text, settings.size);
        ASSERT_EQ(read->ToStoredText(), text);
        // For a lost game the comparison ends with the text; the resume below is tried on running
        // games.
        if (model->IsGameOver()) return;
        Bricks2048Model resumed(settings, read);
        EXPECT_FALSE(resumed.StartGame().dealt);
        EXPECT_EQ(resumed.GetBoard(), model->GetBoard());
        EXPECT_EQ(resumed.FallingNumber(), model->FallingNumber());
        EXPECT_EQ(resumed.NextNumber(), model->NextNumber());
        EXPECT_EQ(resumed.Score(), model->Score());
    }
    // The list must not be empty: size() - 1 would wrap around to a huge index. Callers check
    // first.
    template <class T>
    T Pick(const std::vector<T>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    }
    bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; }

    Bricks2048Model::Settings settings;
    std::shared_ptr<GameState2048Bricks> record;
    std::unique_ptr<Bricks2048Model> model;
    // The seed is fixed, but the standard leaves the distributions' algorithm to the library, so
    // the walk may differ between toolchains.
    std::mt19937 random{2048};
    // The score as the sum of what was scored, and that sum at each undo point.
    std::int64_t sum = 0;
    // Each landing or booster other than Undo pushes the sum before adding its points.
    std::vector<std::int64_t> sums;
};

TEST_F(Bricks2048ModelPropertyTest, RandomPlayKeepsTheRulesInvariants) {
    Random::InitState(17);
    // Set before NewGame, which hands the settings to the model.
    settings.coinProbability = 0.1f;
    settings.lastChance = {LastChanceType::LinesHorizontal, 4, 2};
    const BoosterType boosters[] = {
        BoosterType::ClearBrick,          BoosterType::ClearNumber,       BoosterType::Explosion,
        BoosterType::ClearHorizontalLine, BoosterType::ClearVerticalLine, BoosterType::Undo};
    NewGame();
    int turns = 0, games = 1, lastChances = 0, boosted = 0, merges = 0;
    for (int step = 0; step < 6000; ++step) {
        if (model->IsGameOver()) {
            if (Chance(50)) {
                const auto plan = model->LastChance(settings.lastChance);
                ASSERT_TRUE(plan.has_value());
                sum += plan->points;
                // No undo may reach back past a last chance; the ASSERT_FALSE in the Undo branch
                // would catch one offered too early.
                sums.clear();
                ++lastChances;
            } else {
                CheckReadBack();
                NewGame();
                ++games;
            }
        } else if (Chance(8)) {
            // The bounds 0 to 5 are the indexes of the array above and must change with it.
            const BoosterType type = boosters[std::uniform_int_distribution<int>(0, 5)(random)];
            const std::vector<GameMove> targets = model->BoosterTargets(type);
            // Nothing was played, so the step skips the checks below yet still counts towards the
            // 6000.
            if (targets.empty()) continue;
            const std::int32_t before = model->Score();
            const auto plan = model->Boost(type, Pick(targets).cell);
            ASSERT_TRUE(plan.has_value()) << "a target it offered";
            if (type == BoosterType::Undo) {
                ASSERT_FALSE(sums.empty());
                // With a sum of 20, a landing worth 8 pushes 20 and makes it 28; Undo brings back
                // 20.
                sum = sums.back();
                // The start after an undo empties the history.
                sums.clear();
            } else {
                sums.push_back(sum);
                sum += plan->points;
                EXPECT_EQ(model->Score(), std::min<std::int64_t>(before + plan->points, kMax));
            }
            ++boosted;
        } else {
            // The window's steady fall and steering come first, then the drop.
            while (Chance(30) && model->FallStep()) {
            }
            if (Chance(30)) model->SteerBy(Chance(50) ? 1 : -1);
            // Asked for after the falling and steering, which may change where the brick can go.
            const std::vector<GameMove> moves = model->LegalMoves();
            ASSERT_FALSE(moves.empty());
            // Read before the landing, which turns the next number into the falling one.
            const std::int32_t next = model->NextNumber();
            sums.push_back(sum);
            const auto plan = model->Land(Pick(moves).cell.x);
            ASSERT_TRUE(plan.has_value());
            sum += plan->points;
            for (const auto& pass : plan->passes) merges += static_cast<int>(pass.groups.size());
            EXPECT_EQ(plan->gameOver, model->IsGameOver());
            if (!plan->gameOver) {
                EXPECT_EQ(model->FallingNumber(), next);
                EXPECT_EQ(model->FallingCell(), model->SpawnCell());
            }
            ++turns;
        }
        // Both checks stop the test at the first bad step, as later steps would build on a broken
        // board.
        ASSERT_EQ(Broken(*model), "") << "step " << step;
        ASSERT_EQ(model->Score(), std::min<std::int64_t>(sum, kMax)) << "step " << step;
        if (step % 40 == 0) CheckReadBack();
    }
    // The walk saw what it was meant to: many games, merges, boosters and last chances.
    EXPECT_GT(turns, 4000);
    EXPECT_GT(games, 10);
    EXPECT_GT(merges, 1000);
    EXPECT_GT(boosted, 100);
    EXPECT_GT(lastChances, 5);
}

}  // namespace
}  // namespace brickyard
