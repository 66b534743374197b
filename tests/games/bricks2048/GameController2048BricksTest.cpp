/*
 * Plays whole turns of the 2048-bricks game through its controller in a scene. A test puts a
 * stored game in place or starts a new one, sends input commands, lets frames or seconds pass
 * until the board has settled, and then compares the board, the falling brick and the stored
 * record. The fixture keeps the running game between these steps, so the order open, act, settle,
 * check matters. Table tests give each case fresh progress and close the game before they read the
 * logged errors, so errors raised while closing count too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "Bricks2048Fixture.h"
#include "framework/StoredRecord.h"
#include "framework/boosters/ClearNumbers.h"
#include "platform/EventSystem.h"

namespace brickyard {
namespace {

using Hold = GameController_2048Bricks::Hold;

class GameController2048BricksTest : public test::Bricks2048Fixture {
protected:
    // Frames until the falling brick has landed and its merges have begun.
    void DropUntilLanded() {
        InputController::OnDown();
        for (int i = 0; i < 120 && !game->holds.Holds(Hold::Merge); ++i) Frames(1);
        ASSERT_TRUE(game->holds.Holds(Hold::Merge));
    }
    // Counts the live brick objects under the field. Null children and bricks already marked as
    // destroyed are passed over, since a merged brick can still hang among the children for a
    // while.
    int BrickObjects() const {
        int count = 0;
        for (const auto& child : game->fieldTransform->gameObject().Children()) {
            const auto* brick = child ? child->GetComponent<NumberedBrick>() : nullptr;
            count += brick && !brick->IsDestroyed() ? 1 : 0;
        }
        return count;
    }
    // Counts the taken cells of a board; 0 stands for an empty cell.
    static int Count(const Grid<int>& board) {
        int count = 0;
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            for (std::int32_t y = 0; y < board.Height(); ++y) count += board.at(x, y) != 0 ? 1 : 0;
        }
        return count;
    }
    // A turn is over and the next one has begun, once: a new falling brick at the spawn
    // cell, the only brick object that is not on the board, and the board as stored.
    void ExpectNextTurn() {
        // ASSERT comes first because the checks after it make sense only when a falling brick
        // exists.
        ASSERT_NE(game->CurrentBrick(), nullptr);
        EXPECT_EQ(Falling(), game->SpawnCell());
        EXPECT_FALSE(game->IsAnimating());
        // The one extra object is the falling brick. A higher count would mean that a merged brick
        // was left behind or that two bricks were dealt; a lower one, that a cell has a number but
        // no object.
        EXPECT_EQ(BrickObjects(), Count(Numbers()) + 1);
        EXPECT_EQ(State().GetField(), Flatten(Numbers()));
    }
};

TEST_F(GameController2048BricksTest, ANewGameDealsTheOpeningRowAndAFallingBrick) {
    Open();
    Grid<int> board = Numbers();
    std::vector<int> bottom;
    for (std::int32_t x = 0; x < 5; ++x) bottom.push_back(board.at(x, 0));
    // The five numbers come in random order, so only the sorted row can be compared.
    std::sort(bottom.begin(), bottom.end());
    EXPECT_EQ(bottom, (std::vector<int>{2, 4, 8, 16, 32}));
    EXPECT_EQ(Count(board), 5);
    EXPECT_EQ(Falling(), (Coords{2, 6}));
    const std::set<int> dealt{2, 4, 8, 16};
    EXPECT_TRUE(dealt.contains(FallingNumber()));
    EXPECT_TRUE(dealt.contains(NextNumber()));

    // Read right after opening: a new game is stored before the first fall step, with the brick at
    // its spawn cell and no undo points.
    const Json stored = Stored();
    EXPECT_EQ(stored["field"], Json(Flatten(board)));
    EXPECT_EQ(stored["currentBrickCoordsCoords"], Json({{"x", 2}, {"y", 6}}));
    EXPECT_EQ(stored["currentBrick"], FallingNumber());
    EXPECT_EQ(stored["nextBrick"], NextNumber());
    EXPECT_EQ(stored["nextBricks"], Json::array());
    EXPECT_EQ(stored["saves"], Json::array());
}

TEST_F(GameController2048BricksTest, TheBrickFallsAtSpeedEachStepStoredAndDropsFastAfterDown) {
    OpenOn(Bottom({{2, 4, 8, 16, 32}}), 4, 8);
    // A step is due after about 0.667 s. At 0.6 s the brick still stands in the spawn cell, and
    // 0.1 s later it has made exactly one step.
    Advance(0.6);  // a step takes 1 / 1.5 s
    EXPECT_EQ(Falling(), (Coords{2, 6}));
    Advance(0.1);
    EXPECT_EQ(Falling(), (Coords{2, 5}));
    EXPECT_EQ(Stored()["currentBrickCoordsCoords"], Json({{"x", 2}, {"y", 5}}));

    // Down steps at once, then every 1 / 25 s: at most one step a frame.
    InputController::OnDown();
    // No frame has run since Down, so this step is made by the command itself.
    EXPECT_EQ(Falling(), (Coords{2, 4}));
    // Three frames are expected to cover one interval of 0.04 s but not two, hence a single
    // further step.
    Frames(3);
    EXPECT_EQ(Falling(), (Coords{2, 3}));
    Settle();
    EXPECT_EQ(Numbers(), Bottom({{0, 0, 4, 0, 0}, {2, 4, 8, 16, 32}}));
    EXPECT_EQ(FallingNumber(), 8);
    ExpectNextTurn();
}

TEST_F(GameController2048BricksTest, LandingsMergeIntoPowersOfTwoAndChain) {
    // A group takes in bricks that touch only through others: in the case of eight, the 2 at (0,
    // 2) joins through column 0 and the bottom row, and eight 2s make 16. In the case of two
    // groups, the 2s make 8 at (2, 1), both upper 16s then fall onto the lower ones, and each pair
    // makes 32 in the same pass: 8 + 32 + 32 points.
    const struct {
        const char* name;
        Grid<int> board;
        int falling;
        Grid<int> after;
        int score;
    } cases[] = {
        {"a pair doubles in the landing cell, falls and is tested again: 4, 8, 16, 32",
         Column(2, {16, 8, 4}), 4, Column(2, {32}), 8 + 16 + 32},
        {"three make four times", Bottom({{0, 2, 0, 2, 0}}), 2, Bottom({{0, 0, 8, 0, 0}}), 8},
        {"four make four times", Bottom({{0, 2, 0, 0, 0}, {0, 2, 0, 2, 0}}), 2,
         Bottom({{0, 0, 8, 0, 0}}), 8},
        {"eight make eight times", Bottom({{2, 0, 0, 0, 0}, {2, 0, 0, 0, 2}, {2, 2, 0, 2, 2}}), 2,
         Bottom({{0, 0, 16, 0, 0}}), 16},
        {"two groups of one chained pass both rise",
         Bottom({{0, 16, 0, 16, 0}, {0, 2, 0, 2, 0}, {2, 16, 4, 16, 2}}), 2,
         Bottom({{0, 0, 8, 0, 0}, {2, 32, 4, 32, 2}}), 8 + 32 + 32},
        {"no equal neighbour", Bottom({{2, 4, 8, 16, 32}}), 2,
         Bottom({{0, 0, 2, 0, 0}, {2, 4, 8, 16, 32}}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FreshProgress process;
        // The starting score of 100 shows that a turn adds its points to the total and doesn't
        // replace it.
        OpenOn(c.board, c.falling, 16, 100);
        Drop();
        EXPECT_EQ(Numbers(), c.after);
        EXPECT_EQ(State().Score(), 100 + c.score);
        EXPECT_EQ(State().FieldSaves().size(), 1u) << "one landing, one undo point";
        EXPECT_EQ(FallingNumber(), 16);
        ExpectNextTurn();
        // Closing first brings errors from the tear-down into the list that is checked next.
        Close();
        EXPECT_EQ(process.quiet.Errors(), std::vector<std::string>{});
    }
}

// The turn's end is stored with the landing: a game torn down at any frame of the turn
// that follows resumes there, never before the landing nor halfway through its chain.
TEST_F(GameController2048BricksTest, ATurnCutShortAtAnyFrameResumesAtItsEnd) {
    const Grid<int> board = Column(2, {16, 8, 4});
    const Grid<int> end = Column(2, {32});
    // Down, the fast fall, the landing, then three merge passes with their falls.
    int cut = 0;
    // The first cut is meant to fall into the drop and the others into or after the chain, so the
    // same stored end is checked from several points of the animation.
    for (const int frames : {3, 12, 20, 30, 45, 60, 80}) {
        SCOPED_TRACE(std::to_string(frames) + " frames after Down");
        test::FreshProgress process;
        OpenOn(board, 4, 2, 5);
        InputController::OnDown();
        Frames(frames);
        // The undo point is written together with the landing, so a count of 1 tells whether the
        // turn's end has been stored, however far the animation has come.
        const bool landed = State().UndoCount() == 1;
        Close();
        if (!landed) continue;  // still falling: the fall steps are stored as they go
        ++cut;
        EXPECT_EQ(Stored()["field"], Json(Flatten(end)));
        // The whole chain is already paid for: 8 + 16 + 32 = 56 on top of the 5, even if the cut
        // came before the first merge was shown.
        EXPECT_EQ(Stored()["score"], 5 + 56);
        Open();
        EXPECT_EQ(Numbers(), end);
        EXPECT_EQ(FallingNumber(), 2);
        EXPECT_EQ(Falling(), game->SpawnCell());
        // The stored board is the settled one, so reopening has nothing left to let fall or merge.
        EXPECT_FALSE(game->IsAnimating());
        Close();
        EXPECT_EQ(process.quiet.Errors(), std::vector<std::string>{});
    }
    // Six of the seven cuts have to come after the landing. Without this check the test would pass
    // even if each round left through the continue above.
    EXPECT_GE(cut, 6) << "cut after the landing";
}

TEST_F(GameController2048BricksTest, SidewaysMovesAndColumnTaps) {
    // Column 1 is full; column 3 is taken in the falling brick's row after a step down.
    const Grid<int> full = Column(1, {2, 4, 2, 4, 2, 4, 2});
    const struct {
        const char* name;
        Grid<int> board;
        std::function<void()> commands;
        int x;
    } cases[] = {
        {"left into a free cell", Bottom({{2, 4, 8, 16, 32}}), [] { InputController::OnLeft(); },
         1},
        {"left into a taken cell", full, [] { InputController::OnLeft(); }, 2},
        {"right off the board", Bottom({{2, 4, 8, 16, 32}}),
         [] {
             for (int i = 0; i < 3; ++i) InputController::OnRight();
         },
         4},
        {"left after Down", Bottom({{2, 4, 8, 16, 32}}),
         [] {
             InputController::OnDown();
             InputController::OnLeft();
         },
         2},
        {"a tap on a free column", Bottom({{2, 4, 8, 16, 32}}), [] { InputController::OnMove(0); },
         0},
        {"a tap behind a taken cell", full, [] { InputController::OnMove(0); }, 2},
        {"a tap on a taken column", full, [] { InputController::OnMove(1); }, 2},
        {"a tap off the board", Bottom({{2, 4, 8, 16, 32}}),
         [] {
             InputController::OnMove(7);
             InputController::OnMove(-1);
         },
         2},
    };
    // Three steps right from column 2 stop at column 4, the last one. After Down the brick no
    // longer steers, so the left that follows is ignored and it stays in column 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FreshProgress process;
        OpenOn(c.board, 4, 8);
        c.commands();
        // Read without running a frame: a sideways move takes effect within the command.
        EXPECT_EQ(Falling().x, c.x);
        Close();
        EXPECT_EQ(process.quiet.Errors(), std::vector<std::string>{});
    }
}

// The arrow keys as the window delivers them, through the game's own key input.
TEST_F(GameController2048BricksTest,
       EveryArrowPressStepsTheBrickWhateverTheFrameAndAHeldOneRepeats) {
    using Presses = std::vector<std::vector<KeyInput>>;  // the presses of each frame
    // The second value marks a repeat sent while the key is held; the plain presses leave it out.
    const KeyInput left{KeyCode::Left}, right{KeyCode::Right}, heldLeft{KeyCode::Left, true};
    const struct {
        const char* name;
        Presses frames;
        int x;
    } cases[] = {
        {"left, left, right in one frame", {{left, left, right}}, 1},
        {"left, left, right a frame apart", {{left}, {left}, {right}}, 1},
        {"right twice in one frame", {{right, right}}, 4},
        {"left held: the press and its repeats", {{left}, {}, {heldLeft}, {}, {heldLeft}}, 0},
        {"a repeat alone steers too", {{heldLeft}}, 1},
    };
    // Counted from column 2: left, left, right ends at 1, whether in one frame or in three. The
    // held key gives three steps left, but the second already reaches column 0 and the third has
    // nowhere to go.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FreshProgress process;
        EventSystem events(*scene);
        events.Install();
        OpenOn(Bottom({{2, 4, 8, 16, 32}}), 4, 8);
        ASSERT_EQ(Falling().x, 2);
        for (const std::vector<KeyInput>& frame : c.frames) {
            // All presses of a frame are fed before that frame runs. Input that kept only one
            // press per frame would lose the second left and end in another column.
            for (const KeyInput& press : frame) events.Feed(press);
            Frames(1);
        }
        EXPECT_EQ(Falling().x, c.x);
        Close();
        EXPECT_EQ(process.quiet.Errors(), std::vector<std::string>{});
    }
}

TEST_F(GameController2048BricksTest, ASidewaysMoveIsStoredWithTheNextFallStep) {
    OpenOn(Bottom({{2, 4, 8, 16, 32}}), 4, 8);
    InputController::OnLeft();
    // The brick has moved on the board, but the record still holds the spawn cell until the next
    // fall step writes column and row together.
    EXPECT_EQ(Stored()["currentBrickCoordsCoords"], Json({{"x", 2}, {"y", 6}}));
    Advance(0.7);
    EXPECT_EQ(Stored()["currentBrickCoordsCoords"], Json({{"x", 1}, {"y", 5}}));
}

TEST_F(GameController2048BricksTest, UndoStepsBackOneLandingAndASecondFindsNothing) {
    const Grid<int> board = Bottom({{2, 4, 8, 16, 32}});
    OpenOn(board, 8, 4, 10);
    Drop();  // 8 on 8 makes 16, which falls and meets the 16 beside it
    EXPECT_EQ(Numbers(), Bottom({{2, 4, 32, 0, 32}}));
    const int score = State().Score();
    EXPECT_EQ(score, 10 + 16 + 32);

    // The stock of 2 lets the test tell one spent booster from none: one use leaves 1.
    const auto undo = Arm(BoosterType::Undo, 2);
    // With the booster armed, Down spends it instead of dropping the brick, which is back at the
    // spawn cell afterwards.
    InputController::OnDown();
    Disarm();
    Settle();
    EXPECT_EQ(Numbers(), board);
    EXPECT_EQ(State().Score(), 10);
    // The best stays at 68, the score of the turn that was taken back.
    EXPECT_EQ(State().TopScore(), score);
    EXPECT_EQ(FallingNumber(), 8);
    EXPECT_EQ(NextNumber(), 4);
    EXPECT_EQ(Falling(), (Coords{2, 6}));
    EXPECT_EQ(Stock(*undo), 1);
    EXPECT_TRUE(State().FieldSaves().empty());

    // The start emptied the history: nothing to step back to, and the booster stays.
    Arm(BoosterType::Undo, 0);
    // The same command with an empty history: the board, the stock of 1 and the brick's place all
    // stay as they were, so a booster that can't act costs nothing.
    InputController::OnDown();
    Disarm();
    Settle();
    EXPECT_EQ(Numbers(), board);
    EXPECT_EQ(Stock(*undo), 1);
    ExpectNextTurn();
}

TEST_F(GameController2048BricksTest, TheGameIsLostWhenTheSpawnCellIsTakenAfterATurn) {
    OpenOn(Column(2, {2, 4, 2, 4, 2, 4}), 8, 16);
    // Column 2 is full up to y = 5, so the brick can't leave the spawn cell. When its first step
    // falls due after about 0.667 s, it lands where it stands.
    Advance(0.7);
    Settle();
    EXPECT_EQ(gameOvers, 1);
    EXPECT_TRUE(Stored()["isGameOver"].get<bool>());
    EXPECT_TRUE(game->holds.Holds(Hold::GameOver));
    // No new brick is made after a loss; the 8 now belongs to the board as the top of column 2.
    EXPECT_EQ(game->CurrentBrick(), nullptr);
    EXPECT_EQ(Numbers(), Column(2, {2, 4, 2, 4, 2, 4, 8}));
    // Nothing moves on a lost board.
    InputController::OnLeft();
    InputController::OnDown();
    Advance(1.0);
    EXPECT_EQ(Numbers(), Column(2, {2, 4, 2, 4, 2, 4, 8}));
}

TEST_F(GameController2048BricksTest, ALastChanceClearsTheTopRowsOrLosesAgain) {
    // The last number of a case counts the losses: 1 is the one that led to the offer, 2 means
    // that the offer didn't free the spawn cell. One row is enough to go on, because it takes the
    // 8 at y = 6.
    const struct {
        const char* name;
        LastChance offer;
        Grid<int> after;
        int gameOvers;
    } cases[] = {
        {"one top row", {LastChanceType::LinesHorizontal, 4, 1}, Column(2, {2, 4, 2, 4, 2, 4}), 1},
        {"two top rows", {LastChanceType::LinesHorizontal, 4, 2}, Column(2, {2, 4, 2, 4, 2}), 1},
        {"more rows than the board: all of them",
         {LastChanceType::LinesHorizontal, 4, 9},
         Grid<int>(5, 7),
         1},
        {"numbers that leave the spawn cell taken",
         {LastChanceType::Numbers, 2, 1},
         Column(2, {4, 8, 4, 8, 4, 8, 16}),
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FreshProgress process;
        // The case on numbers needs a column without 2s. An offer that clears numbers up to 2 then
        // finds nothing, and the 16 keeps the spawn cell.
        const bool numbers = c.offer.LastChanceType == LastChanceType::Numbers;
        OpenOn(numbers ? Column(2, {4, 8, 4, 8, 4, 8}) : Column(2, {2, 4, 2, 4, 2, 4}),
               numbers ? 16 : 8, 2);
        Advance(0.7);
        Settle();
        ASSERT_EQ(gameOvers, 1);
        game->LastChance(c.offer);
        Settle();
        EXPECT_EQ(Numbers(), c.after);
        EXPECT_EQ(gameOvers, c.gameOvers);
        // Checked for both outcomes: a last chance drops the undo points even when the game is
        // lost again.
        EXPECT_TRUE(State().FieldSaves().empty());
        if (c.gameOvers == 1) {
            EXPECT_FALSE(State().IsGameOver());
            EXPECT_EQ(FallingNumber(), 2);
            ExpectNextTurn();
        } else {
            EXPECT_TRUE(State().IsGameOver());
            EXPECT_EQ(game->CurrentBrick(), nullptr);
        }
        // Asking for 9 rows on a board of 7 clears all of them and logs a message. The message is
        // expected, so it is removed here and the last check sees only errors that nobody asked
        // for.
        if (c.offer.LinesCount > 7) {
            EXPECT_TRUE(process.quiet.Contains("exceeds the board"));
            process.quiet.Clear();
        }
        Close();
        EXPECT_EQ(process.quiet.Errors(), std::vector<std::string>{});
    }
}

TEST_F(GameController2048BricksTest, StartUpResumesAtTheSpawnCellWithAnEmptyHistory) {
    auto record = Remember(Bottom({{0, 4, 0, 0, 0}, {2, 8, 0, 0, 0}}), 16, 2, 30);
    // Two undo points and a brick halfway down the board give the start something to throw away:
    // it puts the brick back at the spawn cell and empties the history.
    record->SaveGameState();
    record->SaveGameState();
    record->SetCurrentBrickCoords({0, 3});
    UserProgress::Current().SaveGameState(kId);
    Open();
    EXPECT_EQ(Falling(), (Coords{2, 6}));
    EXPECT_EQ(FallingNumber(), 16);
    EXPECT_EQ(NextNumber(), 2);
    EXPECT_EQ(State().Score(), 30);
    EXPECT_EQ(Numbers(), Bottom({{0, 4, 0, 0, 0}, {2, 8, 0, 0, 0}}));
    EXPECT_TRUE(State().FieldSaves().empty());
    // The emptied history is written back at once, so a second start would not find the old undo
    // points either.
    EXPECT_TRUE(Stored()["saves"].empty());
    Close();

    // A board stored while bricks still hung (the app stopped mid-blast) settles first.
    OpenOn(Bottom({{2, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {2, 0, 0, 0, 4}}), 4, 8);
    // The upper 2 hangs over a gap and starts to fall on opening. The two 2s make 4 in the corner,
    // too far from the 4 in column 4 to merge with it.
    EXPECT_TRUE(game->IsAnimating());
    Settle();
    EXPECT_EQ(Numbers(), Bottom({{4, 0, 0, 0, 4}}));
    ExpectNextTurn();
}

TEST_F(GameController2048BricksTest, ARecordThatIsOverOrDamagedStartsANewGameKeepingTheBest) {
    // The field has 35 entries, 5 columns of 7 cells. Each damaged case has a single fault: a 3 in
    // cell (0, 0) here, and below a brick at index 2 * 7 + 6 = 20, the spawn cell.
    std::vector<std::int32_t> three(35, 0);
    three[0] = 3;
    std::vector<std::int32_t> spawn(35, 0);
    spawn[2 * 7 + 6] = 2;
    const struct {
        const char* name;
        std::vector<std::int32_t> field;
        int falling, next;
        bool over;
    } cases[] = {
        {"over", std::vector<std::int32_t>(35, 0), 2, 2, true},
        {"a board of another size", std::vector<std::int32_t>(25, 0), 2, 2, false},
        {"a cell of no brick", three, 2, 2, false},
        {"a taken spawn cell", spawn, 2, 2, false},
        {"a falling number below 2", std::vector<std::int32_t>(35, 0), 1, 2, false},
        {"a next number of 0", std::vector<std::int32_t>(35, 0), 2, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FreshProgress process;
        auto record = std::make_shared<GameState2048Bricks>();
        // The higher score comes first, so the record keeps 700 as its best while the score drops
        // to 40. The new game must carry over the first and forget the second.
        record->SetScore(700);
        record->SetScore(40);
        record->SetField(c.field);
        record->SetCurrentBrick(c.falling);
        record->SetNextBrick(c.next);
        record->SetIsGameOver(c.over);
        UserProgress::Current().SetGameState(kId, record);
        UserProgress::Current().SaveGameState(kId);
        Open();
        EXPECT_EQ(State().Score(), 0);
        EXPECT_EQ(State().TopScore(), 700);
        EXPECT_FALSE(State().IsGameOver());
        EXPECT_EQ(Count(Numbers()), 5) << "the opening row";
        EXPECT_TRUE(Bricks2048Rules::IsBrickNumber(FallingNumber()));
        // A damaged record is set aside under its own key and reported. A game that is merely over
        // is an ordinary end: no copy is kept and nothing is logged.
        const bool kept =
            PreferenceStore::Instance().Get(StoredRecord::DamagedKey(kId)).has_value();
        EXPECT_EQ(kept, !c.over);
        EXPECT_EQ(process.quiet.Contains("cannot be resumed"), !c.over);
        // The report was expected in the damaged cases; clearing it leaves the final check for
        // errors raised while closing.
        process.quiet.Clear();
        Close();
        EXPECT_EQ(process.quiet.Errors(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace brickyard
