// The rings game on its model alone: boards drawn as rows of cells, no scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "games/rings/RingsModel.h"
#include "games/rings/support/RingsPicture.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

using test::Cell;
using test::RingsPicture;

// Plays the rings rules through RingsModel and the GameStateRings record it shares with the tests.
// Most tests arrange a drawn board and a waiting set, make one drop, booster or last chance, and
// compare the returned plan with the board, score and stored text. A refused action must leave the
// stored text as it was. Pictures list the top row first while y counts from the bottom, and the
// three characters of a cell are its big, middle and small slot. The last test plays thousands of
// random turns and checks the same rules after each.
const RingValues kEmpty = RingsPicture({"... ... ...", "... ... ...", "... ... ..."});
// Every slot taken and no colour in all cells of any line; (2, 0) lacks its small ring.
const RingValues kAlmostFull = RingsPicture({"012 345 012", "345 567 012", "345 012 34."});

RingsModel::Rules ShippedRules() {
    // The shipped preset's last chance.
    RingsModel::Rules rules =
        RingsModel::Rules::Of(RingsLayout{}, {LastChanceType::CrossLines, 4, 1});
    // Without this a clearing drop could win a coin by chance. The tests about coins raise the
    // probability again before they build their model.
    rules.coinProbability = 0.0f;
    return rules;
}

// Holds the rules, the record and the model of the current game. The tests keep their own hold on
// the record, which lets them inspect undo points or mark a game lost behind the model's back.
class RingsModelTest : public ::testing::Test {
protected:
    // A fixed seed makes the dealt sets the same on every run, so a failure can be repeated.
    RingsModelTest() { Random::InitState(7); }

    // A game under way on the board with the set waiting.
    RingsModel& Game(const RingValues& board, const std::string& set, std::int32_t score = 0) {
        // Begin finds an empty record and deals a new game, so the score and the board have to be
        // set after it or they would be lost. Each call replaces the model, which leaves a
        // reference from an earlier call dangling; use that one up first. Changes to the rules
        // must also come before the call.
        record = std::make_shared<GameStateRings>();
        model = std::make_unique<RingsModel>(rules, record);
        model->Begin();
        record->SetScore(score);
        model->Arrange(board, Cell(set));
        return *model;
    }

    RingsModel::Rules rules = ShippedRules();
    std::shared_ptr<GameStateRings> record;
    std::unique_ptr<RingsModel> model;
};

TEST_F(RingsModelTest, ADropFillsTheSetsSlotsOrIsRefusedLeavingEverythingAsItWas) {
    struct Case {
        const char* what;
        Coords cell;
        bool played;
        RingValues after;
    };
    // In the bottom row (0, 0) holds only a big ring, so the middle ring 2 can join it and gives
    // 02. there. Cell (1, 1) has its middle slot taken by 1 and refuses the same set.
    const RingValues board = RingsPicture({"... ... ...", "... .1. ...", "0.. ... ..."});
    const Case cases[] = {
        {"a free cell", {2, 2}, true, RingsPicture({"... ... .2.", "... .1. ...", "0.. ... ..."})},
        {"beside a big ring",
         {0, 0},
         true,
         RingsPicture({"... ... ...", "... .1. ...", "02. ... ..."})},
        {"its size is taken", {1, 1}, false, board},
        {"off the board", {3, 0}, false, board},
        {"off the board below", {0, -1}, false, board},
    };
    for (const Case& c : cases) {
        RingsModel& game = Game(board, ".2.");
        // The stored text covers more than the board, so comparing it also catches a refused drop
        // that touched the rest of the record.
        const std::string before = game.ToStoredText();
        const auto plan = game.Drop(c.cell);
        EXPECT_EQ(plan.has_value(), c.played) << c.what;
        EXPECT_EQ(game.Board(), c.after) << c.what;
        if (plan) {
            // No case here completes a line, so the plan's board is simply the old one with the
            // set added. The plan keeps the dropped set, since the model has dealt another by
            // then.
            EXPECT_EQ(plan->board, c.after) << c.what;
            EXPECT_EQ(plan->set, Cell(".2.")) << c.what;
            EXPECT_EQ(record->Saves().size(), 1u) << c.what << ": one undo point";
        } else {
            EXPECT_EQ(game.ToStoredText(), before) << c.what;
        }
    }
}

TEST_F(RingsModelTest, LinesAndOneColourCellsClearAndScoreAsTheRulesSay) {
    struct Case {
        const char* what;
        RingValues board;
        const char* set;
        Coords cell;
        std::int32_t points;
        std::size_t lines;
        std::optional<std::int32_t> oneColor;
        RingValues after;
    };
    // A line pays one point for each ring of its colour, and with several lines the sum is
    // multiplied by their number. In the row case 1.1, .1. and ..1 hold 2 + 1 + 1 rings, so 4
    // points. Where a row and a column meet in (0, 0), five different rings are cleared and count
    // twice, giving 10. Two colours that fill the same row make one line but pay for all six
    // rings.
    const Case cases[] = {
        {"a row; a cell holding the colour twice gives two",
         RingsPicture({"... ... ...", "... ... 2..", "1.1 .1. ..."}),
         "..1",
         {2, 0},
         4,
         1,
         {},
         RingsPicture({"... ... ...", "... ... 2..", "... ... ..."})},
        {"a column",
         RingsPicture({"3.. ... ...", ".3. ... ...", "... ... ..."}),
         "..3",
         {0, 0},
         3,
         1,
         {},
         kEmpty},
        {"the rising diagonal",
         RingsPicture({"... ... 4..", "... .4. ...", "... ... ..."}),
         "..4",
         {0, 0},
         3,
         1,
         {},
         kEmpty},
        {"the falling diagonal",
         RingsPicture({"..5 ... ...", "... 5.. ...", "... ... ..."}),
         "5..",
         {2, 0},
         3,
         1,
         {},
         kEmpty},
        {"two lines score twice and their shared cell once",
         RingsPicture({"1.. ... ...", ".1. ... ...", "... 1.. .1."}),
         "..1",
         {0, 0},
         (3 + 2) * 2,
         2,
         {},
         kEmpty},
        {"two colours complete one line",
         RingsPicture({"... ... ...", "... ... ...", "1.2 12. .2."}),
         "..1",
         {2, 0},
         6,
         1,
         {},
         kEmpty},
        {"a colour missing from one cell completes nothing",
         RingsPicture({"... ... ...", "... ... ...", "1.. .2. ..."}),
         "..1",
         {2, 0},
         0,
         0,
         {},
         RingsPicture({"... ... ...", "... ... ...", "1.. .2. ..1"})},
        {"a one-colour cell clears its colour everywhere and scores nothing, though the full "
         "cell would complete a diagonal",
         RingsPicture({"... ... 2..", "... 22. .0.", "2.1 ... ..."}),
         "..2",
         {1, 1},
         0,
         0,
         2,
         RingsPicture({"... ... ...", "... ... .0.", "..1 ... ..."})},
        {"the lines are found on the board the one-colour clear leaves",
         RingsPicture({"... ... ...", "1.. 11. 1..", "... ... ..."}),
         "..1",
         {1, 1},
         0,
         0,
         1,
         kEmpty},
    };
    for (const Case& c : cases) {
        // A starting score of 10 shows that the points are added to the score and do not replace
        // it.
        RingsModel& game = Game(c.board, c.set, 10);
        const auto plan = game.Drop(c.cell);
        ASSERT_TRUE(plan) << c.what;
        EXPECT_EQ(plan->points, c.points) << c.what;
        EXPECT_EQ(game.Score(), 10 + c.points) << c.what;
        EXPECT_EQ(plan->lines.size(), c.lines) << c.what;
        // The plan's clear carries cells and a coin besides its colour, so only the colour is
        // taken out for the comparison. An empty optional stands for no one-colour clear.
        EXPECT_EQ(plan->oneColor ? std::optional(plan->oneColor->color) : std::nullopt, c.oneColor)
            << c.what;
        EXPECT_EQ(game.Board(), c.after) << c.what;
        // Nothing clears by itself later on, so a line left standing after a drop would stay until
        // the next one.
        EXPECT_TRUE(RingsRules::CompletedLines(game.Board()).empty()) << c.what;
    }
}

TEST_F(RingsModelTest, TheOneColourClearNamesEveryCellHoldingTheColourColumnAfterColumn) {
    RingsModel& game = Game(RingsPicture({"... ... 2..", "... 22. .0.", "2.1 ... ..."}), "..2");
    // The set turns 22. into 222 in (1, 1). Colour 2 also stands in (0, 0) and (2, 2), and the
    // dropped-on cell is listed among them in its place, not first.
    const auto plan = game.Drop({1, 1});
    ASSERT_TRUE(plan && plan->oneColor);
    EXPECT_EQ(plan->oneColor->cells, (std::vector<Coords>{{0, 0}, {1, 1}, {2, 2}}));
}

TEST_F(RingsModelTest, CoinsAreDrawnForTheOneColourClearAndForTheLines) {
    // A probability of 1 makes each draw a win, so the result depends only on whether something
    // was cleared.
    rules.coinProbability = 1.0f;
    RingsModel& lines = Game(RingsPicture({"... ... ...", "... ... ...", "1.. .1. ..."}), "..1");
    EXPECT_EQ(lines.Drop({2, 0})->Coins(), 1);
    RingsModel& both = Game(RingsPicture({"... ... ...", "1.. 11. 1..", "... ... ..."}), "..1");
    // The full cell 111 removes every ring of colour 1 first. The middle row, which would have
    // been a line, is gone before lines are looked for, so only one coin is drawn.
    const auto plan = both.Drop({1, 1});
    EXPECT_TRUE(plan->oneColor->coin);
    EXPECT_FALSE(plan->linesCoin) << "the one-colour clear left no line";
    RingsModel& none = Game(kEmpty, "..1");
    EXPECT_EQ(none.Drop({0, 0})->Coins(), 0) << "a drop that clears nothing wins nothing";
}

TEST_F(RingsModelTest, ColoursComeIntoPlayWithTheScoreOfALine) {
    RingsModel& game = Game(RingsPicture({"... ... ...", "... ... ...", "1.1 .1. ..."}), "..1", 17);
    // Game writes the score straight into the record, so the colour count is brought in line with
    // 17 here before the drop.
    game.UpdateColors();
    EXPECT_EQ(game.ColorsCount(), 3);
    // The row holds 2 + 1 + 1 rings of colour 1, so the score goes from 17 to 21 and crosses the
    // threshold within this one drop.
    const auto plan = game.Drop({2, 0});
    EXPECT_EQ(game.Score(), 21);
    EXPECT_EQ(game.ColorsCount(), 4) << "the first threshold, 20, is passed";
    EXPECT_EQ(game.ColorIndexes(), (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(game.Weights().size(), 4u);
    EXPECT_EQ(Json::parse(game.ToStoredText())["colors"], 4);
}

TEST_F(RingsModelTest, TheGameIsLostExactlyWhenTheDealtSetFitsNowhere) {
    RingsModel& open = Game(kAlmostFull, ".3.");
    EXPECT_TRUE(open.Drop({2, 2}) == std::nullopt) << "(2, 2) holds a middle ring";
    // This drop fills the last free slot and clears nothing: the bottom row lacks a 5 in (1, 0),
    // the right column lacks it above, and the falling diagonal lacks it in (0, 2). On a full
    // board whatever is dealt next has no place, so the loss is certain.
    const auto goesOn = Game(kAlmostFull, "..5").Drop({2, 0});
    ASSERT_TRUE(goesOn);
    EXPECT_TRUE(goesOn->gameOver);
    EXPECT_TRUE(model->IsGameOver());
    // Two free slots mean a set of a single ring, and the next check rules out the middle one.
    EXPECT_EQ(RingsRules::FreeStates(goesOn->next), 2);
    EXPECT_EQ(goesOn->next[1], RingsRules::kEmpty) << "a lone big or small ring";
    EXPECT_TRUE(model->LegalMoves().empty());
    EXPECT_TRUE(Json::parse(model->ToStoredText())["isGameOver"].get<bool>());
}

TEST_F(RingsModelTest, EveryBoosterClearsItsCellsOrFindsNothingAndIsNotSpent) {
    const RingValues board = RingsPicture({"0.. ... 2..", "... 1.. ...", "... .3. ..."});
    struct Case {
        const char* what;
        BoosterType type;
        Coords cell;
        // For the line boosters the aimed cell only picks the row or column. (1, 2) is empty
        // itself, yet its row holds 0 and 2 and its column holds 1 and 3, so both find something
        // to clear.
        std::optional<RingValues> after;  // nullopt: nothing to act on
    };
    const Case cases[] = {
        {"a cell",
         BoosterType::ClearBrick,
         {0, 2},
         RingsPicture({"... ... 2..", "... 1.. ...", "... .3. ..."})},
        {"an empty cell", BoosterType::ClearBrick, {0, 0}, std::nullopt},
        {"off the board", BoosterType::ClearBrick, {5, 0}, std::nullopt},
        {"the explosion takes the centre wherever it is aimed",
         BoosterType::Explosion,
         {0, 0},
         RingsPicture({"0.. ... 2..", "... ... ...", "... .3. ..."})},
        {"a row",
         BoosterType::ClearHorizontalLine,
         {1, 2},
         RingsPicture({"... ... ...", "... 1.. ...", "... .3. ..."})},
        {"the bottom row",
         BoosterType::ClearHorizontalLine,
         {0, 0},
         RingsPicture({"0.. ... 2..", "... 1.. ...", "... ... ..."})},
        {"a column",
         BoosterType::ClearVerticalLine,
         {1, 2},
         RingsPicture({"0.. ... 2..", "... ... ...", "... ... ..."})},
        {"the left column",
         BoosterType::ClearVerticalLine,
         {0, 0},
         RingsPicture({"... ... 2..", "... 1.. ...", "... .3. ..."})},
        {"the numbers booster is not the rings game's",
         BoosterType::ClearNumber,
         {0, 2},
         std::nullopt},
    };
    for (const Case& c : cases) {
        RingsModel& game = Game(board, ".2.");
        const std::string before = game.ToStoredText();
        // The third value is the piece, and -1 names none, because these boosters aim at a cell.
        const auto plan = game.Booster(c.type, {GameMove::kNoCell, c.cell, -1, 0});
        ASSERT_EQ(plan.has_value(), c.after.has_value()) << c.what;
        if (!plan) {
            // An unchanged record is what tells a booster that found nothing from one that was
            // used.
            EXPECT_EQ(game.ToStoredText(), before) << c.what;
            continue;
        }
        EXPECT_EQ(game.Board(), *c.after) << c.what;
        EXPECT_EQ(plan->board, *c.after) << c.what;
        // Only drops save an undo point. An undo after a booster therefore goes back to the
        // position before the last drop.
        EXPECT_TRUE(record->Saves().empty()) << c.what << ": no undo point";
        EXPECT_EQ(game.Next(), Cell(".2.")) << c.what;
    }
    for (const BoosterType type : {BoosterType::ClearHorizontalLine, BoosterType::ClearVerticalLine,
                                   BoosterType::Explosion}) {
        // These three clear whole areas, so they find nothing only when every cell in their area
        // is empty.
        EXPECT_FALSE(Game(kEmpty, ".2.").Booster(type, {GameMove::kNoCell, {1, 1}, -1, 0}))
            << "an empty board";
    }
}

TEST_F(RingsModelTest, RemoveFigureDealsANewSetOnTheSameBoard) {
    const RingValues board = RingsPicture({"012 345 012", "345 .6. 012", "345 012 34."});
    RingsModel& game = Game(board, "..5");
    // A default move does not name piece 0, so the booster refuses it and the waiting set stays.
    EXPECT_FALSE(game.Booster(BoosterType::RemoveFigure, {}))
        << "the target is the waiting set, piece 0";
    // Here the target is given as a piece and the cell is left at its default, the reverse of the
    // boosters that clear cells.
    const auto plan = game.Booster(BoosterType::RemoveFigure, {GameMove::kNoCell, {}, 0, 0});
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->dealt);
    EXPECT_EQ(game.Board(), board);
    EXPECT_EQ(plan->next, game.Next());
    EXPECT_TRUE(game.AnythingFits()) << "the new set fits the only cell with room";
    EXPECT_FALSE(game.IsGameOver());
}

TEST_F(RingsModelTest, UndoStepsBackToTheBoardAndSetBeforeTheDropOrFindsNothing) {
    const RingValues board = RingsPicture({"... ... ...", "... ... ...", "1.. .1. ..."});
    RingsModel& game = Game(board, "..1");
    EXPECT_FALSE(game.Booster(BoosterType::Undo, {})) << "no undo point yet";
    // The drop completes the bottom row, 1.., .1. and ..1, and scores 3. The undo then has three
    // cleared rings, the score and the dealt set to bring back.
    game.Drop({2, 0});
    const auto plan = game.Booster(BoosterType::Undo, {});
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->undone);
    // The plan of an undo carries a start just as Begin returns one, marked as resumed.
    EXPECT_TRUE(plan->start.resumed);
    EXPECT_EQ(game.Board(), board);
    EXPECT_EQ(game.Next(), Cell("..1"));
    EXPECT_EQ(game.Score(), 0);
    EXPECT_EQ(game.ColorsCount(), 3);
    // The undo uses up its save, so a second one would find nothing here.
    EXPECT_TRUE(record->Saves().empty());
}

TEST_F(RingsModelTest, LastChancesClearTheMiddleAndTheGameGoesOnWithoutItsUndoPoints) {
    const RingValues full = RingsPicture({"012 345 012", "345 567 012", "345 012 345"});
    struct Case {
        LastChanceType type;
        RingValues after;
        std::size_t cleared;
    };
    const Case cases[] = {
        {LastChanceType::CrossLines, RingsPicture({"012 ... 012", "... ... ...", "345 ... 345"}),
         6},
        {LastChanceType::LinesHorizontal,
         RingsPicture({"012 345 012", "... ... ...", "345 012 345"}), 3},
        {LastChanceType::LinesVertical, RingsPicture({"012 ... 012", "345 ... 012", "345 ... 345"}),
         3},
        {LastChanceType::Explosion, RingsPicture({"012 345 012", "345 ... 012", "345 012 345"}), 1},
    };
    for (const Case& c : cases) {
        RingsModel& game = Game(full, "..4");
        // The saved point and the lost flag imitate a game that ended after a drop. The last
        // chance has to remove both, or an undo could lead back behind it.
        record->SaveGameState();
        record->SetIsGameOver(true);
        const auto plan = game.LastChanceTaken({c.type, 4, 1});
        ASSERT_TRUE(plan);
        // The cross reports 6 although it empties five cells, because the centre belongs to its
        // row and to its column.
        EXPECT_EQ(plan->cleared.size(), c.cleared);
        EXPECT_EQ(game.Board(), c.after);
        EXPECT_FALSE(game.IsGameOver());
        EXPECT_TRUE(record->Saves().empty());
        // The board was full, so ..4 fitted nowhere. Each of these chances empties at least the
        // centre, which gives the same set a place again.
        EXPECT_EQ(game.Next(), Cell("..4")) << "the set dealt before the loss stays";
    }
    RingsModel& numbers = Game(full, "..4");
    record->SetIsGameOver(true);
    // A chance type the rings game does not support gives no plan and must leave the game lost.
    EXPECT_FALSE(numbers.LastChanceTaken({LastChanceType::Numbers, 4, 1}));
    EXPECT_TRUE(numbers.IsGameOver());
}

TEST_F(RingsModelTest, AStartResumesWhatCanBeShownAndDealsANewGameOtherwise) {
    const RingValues board = RingsPicture({"0.. ... .2.", "... 12. ...", "..1 ... 0.."});
    // The record lists cells column after column: index 5 is x = 5 / 3 = 1 and y = 5 % 3 = 2. The
    // check against 9 keeps the reads on the board if a case asks for more cells than it has.
    const auto put = [&](GameStateRings& r, std::size_t cells,
                         const std::vector<std::int32_t>& next, std::int32_t colors) {
        std::vector<RingState> stored(cells);
        for (std::size_t i = 0; i < cells && i < 9; ++i) {
            const RingCell& c =
                board.at(static_cast<std::int32_t>(i / 3), static_cast<std::int32_t>(i % 3));
            stored[i].State = {c[0], c[1], c[2]};
        }
        r.SetRings(stored);
        r.SetNextRings(next);
        r.SetColors(colors);
        r.SetScore(7);
    };
    struct Case {
        const char* what;
        std::size_t cells;
        std::vector<std::int32_t> next;
        std::int32_t colors;
        bool over;
        bool resumed;
        bool keptBoard;
        bool why;
    };
    // Three outcomes are told apart. A sound record is resumed. A record with a lost game or no
    // colours starts anew without a reason, while a wrong size or an impossible set also gives
    // one. If only the set is missing or empty, the rings stay on the board but the game still
    // counts as new, with score 0 and three colours.
    const Case cases[] = {
        {"a sound record", 9, {-1, 1, -1}, 6, false, true, true, false},
        {"a colour count above the most is clamped", 9, {-1, 1, -1}, 12, false, true, true, false},
        {"a lost game", 9, {-1, 1, -1}, 4, true, false, false, false},
        {"a board of the wrong size", 8, {-1, 1, -1}, 4, false, false, false, true},
        {"no colours", 9, {-1, 1, -1}, 0, false, false, false, false},
        {"a set of colours unknown", 9, {-1, 9, -1}, 4, false, false, false, true},
        {"a set of three rings", 9, {0, 1, 2}, 4, false, false, false, true},
        {"no set: the rings stay", 9, {}, 4, false, false, true, false},
        {"a set without rings: the rings stay", 9, {-1, -1, -1}, 4, false, false, true, false},
    };
    for (const Case& c : cases) {
        record = std::make_shared<GameStateRings>();
        put(*record, c.cells, c.next, c.colors);
        record->SetIsGameOver(c.over);
        RingsModel game(rules, record);
        const RingsModel::Start start = game.Begin();
        EXPECT_EQ(start.resumed, c.resumed) << c.what;
        EXPECT_EQ(!start.unresumable.empty(), c.why) << c.what;
        EXPECT_EQ(game.Board() == board, c.keptBoard) << c.what;
        EXPECT_EQ(game.Score(), c.resumed ? 7 : 0) << c.what;
        // A stored count of 12 comes back as 8, the most there are, and 6 stays 6. A new game
        // starts with 3.
        EXPECT_EQ(game.ColorsCount(), c.resumed ? std::min(c.colors, 8) : 3) << c.what;
        EXPECT_FALSE(game.IsGameOver()) << c.what;
        EXPECT_TRUE(game.AnythingFits()) << c.what;
    }
}

TEST_F(RingsModelTest, TheToolsSeeTheMovesAndBoostersOfTheShownPosition) {
    RingsModel& game = Game(kAlmostFull, ".3.");
    EXPECT_TRUE(game.LegalMoves().empty()) << "no middle slot is free";
    // The reference from the first call is no longer valid after this, so the rest of the test
    // goes through the model member.
    Game(kAlmostFull, "..3");
    const std::vector<GameMove> moves = model->LegalMoves();
    ASSERT_EQ(moves.size(), 1u);
    // The set ..3 needs a free small slot, and (2, 0) has the only one on this board.
    EXPECT_EQ(moves[0].cell, (Coords{2, 0}));
    EXPECT_EQ(moves[0].piece, 0);
    EXPECT_FALSE(model->Play({GameMove::kNoCell, {2, 0}, 1, 0})) << "there is one set only";
    // The explosion has one target, since it hits the centre from anywhere. Clearing a cell has
    // nine, as every cell holds a ring. Undo has none because Arrange leaves no undo point behind.
    EXPECT_EQ(model->BoosterTargets(BoosterType::Explosion).size(), 1u);
    EXPECT_EQ(model->BoosterTargets(BoosterType::ClearBrick).size(), 9u);
    EXPECT_EQ(model->BoosterTargets(BoosterType::Undo).size(), 0u);
    EXPECT_EQ(model->BoosterTargets(BoosterType::ClearNumber).size(), 0u);
    EXPECT_FALSE(model->TakeLastChance()) << "the game is not lost";
    EXPECT_EQ(model->DriverCommands(moves[0]),
              (std::vector<Json>{{{"cmd", "dragToCell"},
                                  {"object", "Canvas/Game/Rings/Board/NextRing/NextRing"},
                                  {"x", 2},
                                  {"y", 0}}}));
    // The drop turns 34. into 343, which is neither one colour nor part of a line, so the board is
    // full and the game is lost. That is the state the last two checks need.
    const auto outcome = model->Play(moves[0]);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->gameOver);
    EXPECT_TRUE(model->BoosterTargets(BoosterType::ClearBrick).empty()) << "lost: no booster";
    // The same call was refused before the loss; the kind of chance comes from the rules, not from
    // the caller.
    EXPECT_TRUE(model->TakeLastChance());
}

TEST_F(RingsModelTest, ARecordReadBackIsTheSameGameAndADamagedOneAFreshOneKeepingTheBest) {
    RingsModel& game = Game(RingsPicture({"0.. ... .2.", "... 12. ...", "..1 ... 0.."}), ".2.", 40);
    // Adding .2. to (0, 0) completes the rising diagonal with colour 2, so the text to read back
    // comes from a game that has just scored 3 points on top of 40 and has an undo point.
    ASSERT_TRUE(game.Drop({0, 0}));
    RingsModel back(rules, RingsModel::ReadRecord(game.ToStoredText(), rules.colorsCount));
    // Begin must run on the read record before the comparison, and it must resume, since a new
    // deal would change the text.
    EXPECT_TRUE(back.Begin().resumed);
    EXPECT_EQ(back.Board(), game.Board());
    EXPECT_EQ(back.Next(), game.Next());
    EXPECT_EQ(back.ToStoredText(), game.ToStoredText());

    Json damaged = Json::parse(game.ToStoredText());
    // A cell has three slots, so two numbers make the rings unusable. The best score is still
    // readable and has to survive, while the board is given up.
    damaged["rings"][0]["State"] = {0, 0};
    const auto fresh = RingsModel::ReadRecord(damaged.dump(), rules.colorsCount);
    EXPECT_EQ(fresh->TopScore(), game.TopScore());
    EXPECT_TRUE(fresh->GetRings().empty());
    // Text that cannot be parsed yields an empty record and no exception.
    EXPECT_TRUE(RingsModel::ReadRecord("not json", rules.colorsCount)->GetRings().empty());
}

// Thousands of random legal moves, boosters and last chances on the model alone, with
// the game's invariants checked after each.
TEST_F(RingsModelTest, RandomPlayKeepsTheRulesInvariants) {
    constexpr int kTurns = 5000;
    rules.coinProbability = 0.1f;
    record = std::make_shared<GameStateRings>();
    model = std::make_unique<RingsModel>(rules, record);
    model->Begin();
    // The player's choices have a generator of their own, so they do not use up numbers from the
    // game's Random. The distribution may differ between standard libraries, so a failing turn
    // repeats only with the same one.
    std::mt19937 bot(3);
    // Needs n of at least 1: with 0 the upper bound n - 1 would wrap round to the largest size.
    // The callers test for an empty list first.
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(bot);
    };
    const BoosterType kinds[] = {BoosterType::Undo,
                                 BoosterType::ClearBrick,
                                 BoosterType::Explosion,
                                 BoosterType::RemoveFigure,
                                 BoosterType::ClearHorizontalLine,
                                 BoosterType::ClearVerticalLine};
    // Kept apart from the model and built from what each turn reports, so it can be compared with
    // the model's own score after every turn.
    std::int32_t scored = 0;
    int losses = 0;
    int lastChances = 0;
    for (int turn = 0; turn < kTurns; ++turn) {
        SCOPED_TRACE(turn);
        if (model->IsGameOver()) {
            ++losses;
            // Odd losses take the last chance and even ones restart, so both ways out of a lost
            // game are walked again and again.
            if (losses % 2 == 1) {
                ASSERT_TRUE(model->TakeLastChance());
                ++lastChances;
            } else {
                // The restart: the record is marked lost and dropped, a new game dealt.
                record->Reset();
                // Begin deals a new game only because the record was reset just before; the
                // running total has to start over with it.
                model->Begin();
                scored = 0;
            }
        } else if (turn % 13 == 0) {
            const BoosterType kind = kinds[pick(std::size(kinds))];
            const std::vector<GameMove> targets = model->BoosterTargets(kind);
            // A kind without a target, such as an undo on turn 0, leaves the position alone, and
            // the invariants below are checked all the same.
            if (!targets.empty()) {
                const std::int32_t before = model->Score();
                ASSERT_TRUE(model->UseBooster(kind, targets[pick(targets.size())]));
                // An undo steps the score back; the other boosters score nothing.
                scored += model->Score() - before;
            }
        } else {
            const std::vector<GameMove> moves = model->LegalMoves();
            ASSERT_FALSE(moves.empty()) << "a game that goes on has a move";
            const GameMove move = moves[pick(moves.size())];
            // Copies, not references: Play changes both the board and the waiting set, and the
            // check after it needs them as they were before.
            const RingCell cell = model->Board().at(move.cell);
            const RingCell set = model->Next();
            const auto outcome = model->Play(move);
            ASSERT_TRUE(outcome);
            ASSERT_TRUE(RingsRules::CanMerge(cell, set)) << "only free slots were filled";
            scored += outcome->points;
        }
        const RingValues& board = model->Board();
        ASSERT_TRUE(RingsRules::CompletedLines(board).empty()) << "a completed line stands";
        for (std::int32_t x = 0; x < 3; ++x) {
            for (std::int32_t y = 0; y < 3; ++y) {
                ASSERT_FALSE(RingsRules::OneColor(board.at(x, y))) << "a one-colour cell stands";
                // The bound is the most colours the rules allow, whereas the waiting set below is
                // held to the colours now in play. An empty slot lies below the bound too.
                for (const std::int32_t c : board.at(x, y)) ASSERT_LT(c, rules.colorsCount);
            }
        }
        const std::vector<std::int32_t> colours = RingsRules::GetColors(model->Next());
        ASSERT_GE(colours.size(), 1u);
        // A set never has three rings; AStartResumesWhatCanBeShownAndDealsANewGameOtherwise
        // refuses such a set in a stored record.
        ASSERT_LE(colours.size(), 2u);
        if (colours.size() == 2) {
            ASSERT_NE(colours[0], colours[1]);
        }
        for (const std::int32_t c : colours) ASSERT_LT(c, model->ColorsCount());
        // Checked in both directions: a lost game must have no place for its set, and a game
        // without a place must be marked lost.
        ASSERT_EQ(model->IsGameOver(), !RingsRules::FitsAnywhere(board, model->Next()));
        ASSERT_EQ(model->Score(), scored);
        // An undo needs an entry from both lists, so they have to grow and shrink together.
        ASSERT_EQ(record->FieldSaves().size(), record->Saves().size());
        // A lost record would not be resumed but dealt anew, so the round trip is tried only while
        // the game goes on.
        if (turn % 97 == 0 && !model->IsGameOver()) {
            RingsModel back(rules,
                            RingsModel::ReadRecord(model->ToStoredText(), rules.colorsCount));
            back.Begin();
            ASSERT_EQ(back.Board(), board);
            ASSERT_EQ(back.Next(), model->Next());
            ASSERT_EQ(back.ToStoredText(), model->ToStoredText());
        }
    }
    // More than two losses guarantee that the run took both branches above: the first and third
    // loss use the last chance, the second restarts.
    EXPECT_GT(losses, 2);
    EXPECT_GT(lastChances, 1);
}

}  // namespace
}  // namespace brickyard
