/*
 * A bot plays 2000 turns with random waits, moves, drops and boosters, and checks the board after
 * each one. A turn steers the brick, lets it land or drops it, may use a booster in the middle,
 * and then settles, because the checks hold only once no timed step is pending. A lost game goes
 * on through a last chance or a restart and is checked again. The bot's choices and the game's
 * random numbers come from two generators, both seeded with fixed values.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Bricks2048Fixture.h"
#include "games/bricks2048/Bricks2048Rules.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

using Hold = GameController_2048Bricks::Hold;

class Bricks2048SoakTest : public test::Bricks2048Fixture {
protected:
    int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(bot); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(bot); }
    void Wait() { Frames(Pick(0, 60)); }

    // A few sideways keys and column taps, some blocked, some off the board, while the
    // brick falls at its normal speed.
    void Steer() {
        const int commands = Pick(0, 4);
        for (int i = 0; i < commands; ++i) {
            switch (Pick(0, 2)) {
                case 0:
                    InputController::OnLeft();
                    break;
                case 1:
                    InputController::OnRight();
                    break;
                default:
                    InputController::OnMove(Pick(-1, 5));
                    break;
            }
            Frames(Pick(0, 20));
        }
    }

    // Arms a booster of the game at a random moment and uses it on a random brick (Undo
    // takes Down) or cancels it.
    void Booster() {
        static constexpr BoosterType kKinds[] = {BoosterType::Undo,
                                                 BoosterType::ClearBrick,
                                                 BoosterType::ClearNumber,
                                                 BoosterType::ClearVerticalLine,
                                                 BoosterType::ClearHorizontalLine,
                                                 BoosterType::Explosion};
        // Pick includes both ends, so 0 to 5 covers the six kinds; a kind added to the list needs
        // a higher bound here.
        const BoosterType type = kKinds[Pick(0, 5)];
        Arm(type);
        Frames(Pick(0, 10));
        // One time in five nothing is used and Disarm cancels the booster. The same happens when a
        // brick is needed and none has landed.
        if (Chance(0.8)) {
            if (type == BoosterType::Undo) {
                InputController::OnDown();
            } else if (NumberedBrick* brick = RandomBrick()) {
                brick->PointerClick.Raise(*brick);
            }
        }
        Disarm();
    }
    NumberedBrick* RandomBrick() {
        std::vector<NumberedBrick*> bricks;
        for (std::int32_t x = 0; x < 5; ++x) {
            for (std::int32_t y = 0; y < 7; ++y) {
                if (NumberedBrick* brick = game->field.at(x, y).Get()) bricks.push_back(brick);
            }
        }
        // Also keeps the range below valid: with no bricks, size() - 1 would wrap round to a huge
        // index. The falling brick is never picked, as only the cells of the field are collected.
        if (bricks.empty()) return nullptr;
        return bricks[static_cast<std::size_t>(
            std::uniform_int_distribution<std::size_t>(0, bricks.size() - 1)(bot))];
    }

    int BrickObjects() const {
        int count = 0;
        for (const auto& child : game->fieldTransform->gameObject().Children()) {
            const auto* brick = child ? child->GetComponent<NumberedBrick>() : nullptr;
            count += brick && !brick->IsDestroyed() ? 1 : 0;
        }
        return count;
    }

    // What every turn leaves: powers of two only, nothing over a gap, no equal bricks
    // side by side, one falling brick, and the board as stored.
    void ExpectSoundBoard(int turn) {
        const Grid<int> board = Numbers();
        int landed = 0;
        for (std::int32_t x = 0; x < 5; ++x) {
            for (std::int32_t y = 0; y < 7; ++y) {
                const int n = board.at(x, y);
                if (n == 0) continue;
                ++landed;
                // A failed ASSERT leaves only this helper and the bot plays on, so the messages
                // carry the turn number.
                ASSERT_TRUE(Bricks2048Rules::IsBrickNumber(n))
                    << "turn " << turn << " at " << Coords{x, y};
                if (y > 0) {
                    ASSERT_NE(board.at(x, y - 1), 0)
                        << "turn " << turn << ": over a gap at " << Coords{x, y};
                }
                // Looking only right and up is enough to test each pair of neighbours once.
                if (x + 1 < 5) {
                    ASSERT_NE(board.at(x + 1, y), n) << "turn " << turn << " at " << Coords{x, y};
                }
                if (y + 1 < 7) {
                    ASSERT_NE(board.at(x, y + 1), n) << "turn " << turn << " at " << Coords{x, y};
                }
            }
        }
        const bool lost = State().IsGameOver();
        // A falling brick is missing exactly when the game is lost. Counting objects as well as
        // cells finds a merged brick that was never removed, or a second falling brick.
        ASSERT_EQ(game->CurrentBrick() == nullptr, lost) << "turn " << turn;
        ASSERT_EQ(BrickObjects(), landed + (lost ? 0 : 1)) << "turn " << turn;
        ASSERT_EQ(State().GetField(), Flatten(board)) << "turn " << turn;
        // The two histories have to stay the same length through landings, undos and last chances.
        ASSERT_EQ(State().FieldSaves().size(), State().Saves().size());
    }

    void Restart() {
        // The order matters: State() reads through the open game, so the reset has to come before
        // Close, and the save before Open, which starts from the stored record.
        State().Reset();
        UserProgress::Current().SaveGameState(kId);
        Close();
        Open();
    }

    std::mt19937 bot{11};
};

TEST_F(Bricks2048SoakTest, BotPlaysTwoThousandLandingsWithoutAnError) {
    constexpr int kLandings = 2000;
    Random::InitState(2048);
    Open();
    int lost = 0;
    for (int turn = 0; turn < kLandings; ++turn) {
        Wait();
        Steer();
        const bool booster = Chance(0.1);
        // The loop ends when the landing begins, when there is no falling brick, or after 600
        // frames, so a brick that never lands cannot hang the test.
        if (Chance(0.1)) {
            // Lets the brick land at its own speed.
            for (int i = 0; i < 600 && game->CurrentBrick() && !game->holds.Holds(Hold::Landing);
                 ++i)
                Frames(1);
        } else {
            InputController::OnDown();
        }
        if (booster) {
            Frames(Pick(0, 40));  // mid-drop, mid-landing or mid-merge
            Booster();
        }
        Settle();
        // Only a lost board may still be held here. On any other board a hold left behind would
        // keep the next brick from falling.
        ASSERT_FALSE(game->IsAnimating() && !State().IsGameOver())
            << "turn " << turn << ": the board stays held";
        ExpectSoundBoard(turn);
        if (State().IsGameOver()) {
            ++lost;
            if (Chance(0.5)) {
                // Clearing the two top rows frees the spawn cell, so the same game plays on with
                // its lower rows.
                game->LastChance({LastChanceType::LinesHorizontal, 4, 2});
                Settle();
            } else {
                Restart();
            }
            ExpectSoundBoard(turn);
        }
    }
    // Guards the test itself: without a loss, neither the last chance nor the restart above would
    // have run.
    EXPECT_GT(lost, 0) << "the bot lost at least once on the way";
}

}  // namespace
}  // namespace brickyard
