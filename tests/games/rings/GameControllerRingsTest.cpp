/*
 * Drives the rings game through its fixture: a case draws a board, deals a set, drops it or uses a
 * booster, then compares the board, the state and the stored record. An accepted drop updates the
 * board, score, undo points and store at once, with the next set already in the record. After a
 * completed line that set is shown only when the line effects are over, so several cases look at
 * or interrupt the time in between. Pictures list the top row first with y counted from the
 * bottom; a cell's three characters are its big, middle and small slots, a dot being a free one.
 */
#include <gtest/gtest.h>

#include "framework/LastChance.h"
#include "framework/SortingOrderApplier.h"
#include "games/rings/support/RingsFixture.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

using test::Cell;
using test::RingsPicture;

class GameControllerRingsTest : public test::RingsFixture {};

// A whole empty board, unlike RingsRules::kEmpty, which is the value of one free slot.
const RingValues kEmpty = RingsPicture({"... ... ...", "... ... ...", "... ... ..."});

// Every slot taken and no colour in all cells of any line; (2, 0) lacks its small ring.
const RingValues kAlmostFull = RingsPicture({
    "012 345 012",
    "345 567 012",
    "345 012 34.",
});

// Gives a drawn set as the plain vector used by the record, where Cell gives the RingCell that
// Waiting is compared with. "0.2" becomes 0, -1, 2, since a free slot is stored as -1.
std::vector<std::int32_t> Slots(const char* slots) {
    const RingCell cell = Cell(slots);
    return {cell.begin(), cell.end()};
}

// Puts the game's own merge rule to the cells until one takes the set. The slots the set needs
// must be free there, so a free slot of another size doesn't help.
bool FitsSomewhere(const RingValues& board, const RingCell& set) {
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            if (RingsRules::CanMerge(board.at(x, y), set)) return true;
        }
    }
    return false;
}

// Several seeds are tried because the first set is dealt at random. Its colours must lie in 0 to
// 2, and the record must hold it before any move is made.
TEST_F(GameControllerRingsTest, ANewGameHasThreeColoursAndAFittingSetAndIsStored) {
    for (const std::uint64_t seed : {1u, 2u, 3u, 8u}) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        StartGame();
        EXPECT_EQ(game->Model().ColorsCount(), 3);
        EXPECT_EQ(game->Model().ColorIndexes(), (std::vector<std::int32_t>{0, 1, 2}));
        const auto colours = RingsRules::GetColors(Waiting());
        ASSERT_FALSE(colours.empty());
        for (const std::int32_t c : colours) EXPECT_LT(c, 3);
        const Json stored = StoredJson();
        EXPECT_EQ(stored["score"], 0);
        EXPECT_EQ(stored["rings"].size(), 9u);
        // Cells are stored column by column at x * 3 + y, so index 4 is the centre.
        EXPECT_EQ(stored["rings"][4]["State"], Json::array({-1, -1, -1}));
        EXPECT_EQ(stored["nextRing"].get<std::vector<std::int32_t>>(), WaitingSlots());
        EXPECT_EQ(stored["colors"], 3);
        EXPECT_EQ(stored["saves"], Json::array());
        CloseGame();
        Restart();
    }
}

// The 0 and the 2 close around the 1 in the centre. Three different colours clear nothing, so the
// full cell stays on the board.
TEST_F(GameControllerRingsTest, ADropPutsTheSetInPushesOneUndoPointAndDealsTheNext) {
    StartGame();
    SetBoard(RingsPicture({"... ... ...", "... .1. ...", "... ... ..."}));
    Deal("0.2");
    DropOn({1, 1});
    EXPECT_EQ(Board(), RingsPicture({"... ... ...", "... 012 ...", "... ... ..."}));
    // One drop adds one entry to both lists; the undo case further down checks that they still
    // match in length after an undo.
    EXPECT_EQ(State().FieldSaves().size(), 1u);
    EXPECT_EQ(State().Saves().size(), 1u);
    EXPECT_EQ(State().Saves()[0].nextRing, Slots("0.2"))
        << "the undo point holds the set before the drop";
    EXPECT_EQ(SetsShown(), 1);
    EXPECT_TRUE(FitsSomewhere(Board(), Waiting()));
    const Json stored = StoredJson();
    EXPECT_EQ(stored["rings"][1 * 3 + 1]["State"], Json::array({0, 1, 2}));
    EXPECT_EQ(stored["nextRing"].get<std::vector<std::int32_t>>(), WaitingSlots());
}

// Covers two misses: a middle ring over a taken middle slot, and a release off the board. Neither
// may change the board, use up the set or add an undo point.
TEST_F(GameControllerRingsTest, ADropOnATakenSlotOrOffTheBoardIsRefusedAndTheSetGoesHome) {
    StartGame();
    SetBoard(RingsPicture({"... ... ...", "... .1. ...", "... ... ..."}));
    Deal(".3.");
    const Vec2 home = game->nextRing->transform().anchoredPosition;
    DropOn({1, 1});
    EXPECT_EQ(Board(), RingsPicture({"... ... ...", "... .1. ...", "... ... ..."}));
    EXPECT_EQ(State().FieldSaves().size(), 0u) << "no undo point for a refused drop";
    EXPECT_EQ(Waiting(), Cell(".3."));
    // The set takes time to travel back, so its position is compared after a wait.
    Advance(0.2);
    EXPECT_EQ(game->nextRing->transform().anchoredPosition, home);

    // Released below the board.
    const Vec2 finger = game->nextRing->transform().position();
    Drag(finger, finger + Vec2{0, -150}, 5);
    Frames(1);
    EXPECT_EQ(Waiting(), Cell(".3."));
    EXPECT_EQ(State().FieldSaves().size(), 0u);
}

TEST_F(GameControllerRingsTest, TheDropCellComesFromTheFingerNotFromWhereTheSetPictureStands) {
    StartGame();
    Deal("..1");
    NextRingController& set = *game->nextRing;
    // The finger that carries the set's pivot over the centre of (2, 2).
    const Vec2 finger = CellWorld({2, 2}) - set.CarriedPosition({0, 0});
    Down(set.transform().position());
    // The moves turn the press into a drag; without one the release would drop nothing, as the
    // next case shows.
    MoveTo(set.transform().position() + Vec2{0, 300});
    MoveTo(finger);
    // The picture lags somewhere over (0, 0) when the finger lets go.
    set.transform().SetPosition(CellWorld({0, 0}));
    Up(finger);
    Frames(1);
    EXPECT_EQ(Board(), RingsPicture({"... ... ..1", "... ... ...", "... ... ..."}));
}

// After the wait the set's picture stands over free cells, so a drop judged by the picture alone
// would land. Without a drag the board must stay empty and the set must stay waiting.
TEST_F(GameControllerRingsTest, APressReleasedWithoutADragCarriesTheSetNowhere) {
    StartGame();
    Deal("..1");
    const Vec2 finger = game->nextRing->transform().position();
    Down(finger);
    Advance(0.2);  // the set has glided up over the bottom row
    Up(finger);
    Frames(1);
    EXPECT_EQ(Board(), kEmpty);
    EXPECT_EQ(Waiting(), Cell("..1"));
    EXPECT_EQ(State().FieldSaves().size(), 0u);
}

// The set needs a free middle slot. (0, 2) has a 1 there and (0, 0) is full, while (1, 1) holds
// 0.2 and (2, 2) is empty, so the last two are outlined until the release.
TEST_F(GameControllerRingsTest, PressingTheSetOutlinesTheCellsItFits) {
    StartGame();
    SetBoard(RingsPicture({".1. ... ...", "... 0.2 ...", "012 ... ..."}));
    Deal(".4.");
    Down(game->nextRing->transform().position());
    EXPECT_FALSE(At({0, 2}).outline->gameObject().activeSelf());
    EXPECT_TRUE(At({1, 1}).outline->gameObject().activeSelf());
    EXPECT_FALSE(At({0, 0}).outline->gameObject().activeSelf());
    EXPECT_TRUE(At({2, 2}).outline->gameObject().activeSelf());
    Up(game->nextRing->transform().position());
    EXPECT_FALSE(At({1, 1}).outline->gameObject().activeSelf());
}

// The small 1 dropped on (2, 0) completes the bottom row in colour 1. The score is its rings, 2 +
// 1 + 1 = 4, for one line; the 2 at (2, 1) lies off the line and stays.
TEST_F(GameControllerRingsTest, ACompletedLineScoresClearsAtOnceAndTheNextSetComesAfterItsEffects) {
    StartGame();
    SetBoard(RingsPicture({"... ... ...", "... ... 2..", "1.1 .1. ..."}));
    Deal("..1");
    DropOn({2, 0});
    EXPECT_EQ(State().Score(), 4) << "two rings in the first cell, one in each other";
    EXPECT_EQ(Board(), RingsPicture({"... ... ...", "... ... 2..", "... ... ..."}));
    EXPECT_EQ(game->nextRing.Get(), nullptr);
    EXPECT_EQ(SetsShown(), 0);
    // The next set is already chosen and stored although none is on screen yet.
    const std::vector<std::int32_t> dealt = StoredJson()["nextRing"];
    EXPECT_EQ(game->lineParent->gameObject().Children().size(), 0u);
    Advance(0.15);
    EXPECT_EQ(game->lineParent->gameObject().Children().size(), 1u) << "one line effect";
    // Together with the first wait this makes 0.8 seconds since the drop, by which time the next
    // set must be shown.
    Advance(0.65);
    ASSERT_EQ(SetsShown(), 1);
    EXPECT_EQ(WaitingSlots(), dealt) << "the set stored at the drop is the one shown";
    EXPECT_EQ(StoredJson()["score"], 4);
}

// The drop itself stores the cleared board, the score, the coin and the next set. A restart during
// the effects therefore resumes from the finished turn and doesn't hand out the dropped set again.
TEST_F(GameControllerRingsTest,
       AKillBetweenTheDropAndTheDealResumesWithTheDealtSetNotTheDroppedOneAndKeepsItsCoin) {
    StartGame();
    // Probability 1 makes the coin certain, so its count can be checked.
    game->Model().rules().coinProbability = 1.0f;
    SetBoard(RingsPicture({"... ... ...", "... ... ...", "1.. .1. ..."}));
    Deal("..1");
    DropOn({2, 0});
    Advance(0.3);
    const std::vector<std::int32_t> dealt = StoredJson()["nextRing"];
    RestartProcess();
    EXPECT_EQ(WaitingSlots(), dealt);
    EXPECT_TRUE(FitsSomewhere(Board(), Waiting()));
    EXPECT_EQ(Board(), kEmpty);
    EXPECT_EQ(State().Score(), 3);
    EXPECT_EQ(UserProgress::Current().Coins(), 1) << "the lines' coin is stored with the drop";
}

// The 1 at (0, 0) completes both the left column and the bottom row. Five rings take part and two
// lines double them, giving 10; counting the shared ring once per line would give 12.
TEST_F(GameControllerRingsTest, TwoLinesAtOnceScoreTwiceAndTheSharedCellCountsOnce) {
    StartGame();
    SetBoard(RingsPicture({"1.. ... ...", ".1. ... ...", "... 1.. .1."}));
    Deal("..1");
    DropOn({0, 0});
    EXPECT_EQ(State().Score(), (3 + 2) * 2);
    EXPECT_EQ(Board(), kEmpty);
    EXPECT_EQ(game->lines.size(), 2u);
}

// The drop makes 222 in the centre, which removes colour 2 from the whole board: (2, 2) becomes
// empty and 2.1 at (0, 0) keeps its 1. This goes before the diagonal, so no line is recorded and
// nothing is scored.
TEST_F(GameControllerRingsTest, AOneColourCellClearsItsColourEverywhereAndScoresNothing) {
    // The full cell would also complete the rising diagonal in colour 2.
    StartGame();
    SetBoard(RingsPicture({"... ... 2..", "... 22. .0.", "2.1 ... ..."}));
    Deal("..2");
    DropOn({1, 1});
    EXPECT_EQ(State().Score(), 0);
    EXPECT_EQ(Board(), RingsPicture({"... ... ...", "... ... .0.", "..1 ... ..."}));
    EXPECT_TRUE(game->lines.empty());
    EXPECT_EQ(SetsShown(), 1) << "no lines: the next set comes at once";
    EXPECT_EQ(game->currentRing.Get(), &At({1, 1}));
}

// The undo comes while the deal after the line is still pending. It has to restore board, set and
// score and also stop that deal, or a second set would appear beside the restored one.
TEST_F(GameControllerRingsTest, AnUndoBetweenTheDropAndTheDealLeavesOneSetTheOneBeforeTheDrop) {
    StartGame();
    SetBoard(RingsPicture({"... ... ...", "... ... ...", "1.. .1. ..."}));
    Deal("..1");
    DropOn({2, 0});
    Advance(0.3);
    EXPECT_TRUE(UseBooster(BoosterType::Undo, nullptr));
    Frames(1);
    EXPECT_EQ(Board(), RingsPicture({"... ... ...", "... ... ...", "1.. .1. ..."}));
    EXPECT_EQ(Waiting(), Cell("..1"));
    EXPECT_EQ(SetsShown(), 1);
    Advance(1.0);
    EXPECT_EQ(SetsShown(), 1) << "the effects' deal was stopped with the old board";
    EXPECT_EQ(Waiting(), Cell("..1"));
    EXPECT_EQ(State().Score(), 0);
    EXPECT_EQ(State().FieldSaves().size(), State().Saves().size());
    EXPECT_EQ(StoredJson()["nextRing"].get<std::vector<std::int32_t>>(), Slots("..1"));
}

TEST_F(GameControllerRingsTest, TheGameIsOverOnlyWhenEverySlotIsTaken) {
    StartGame();
    SetBoard(kAlmostFull);
    Deal(".3.");
    DropOn({2, 2});
    EXPECT_EQ(gameOvers, 0) << "the middle slot of (2, 2) was free";
    SetBoard(kAlmostFull);
    Deal("..5");
    // The 5 takes the last free slot, turning 34. into 345. It meets the 5 in the centre, but (0,
    // 2) at the end of that diagonal holds 012, so no line clears and the full board ends the
    // game.
    DropOn({2, 0});
    EXPECT_EQ(gameOvers, 1);
    EXPECT_TRUE(State().IsGameOver());
    EXPECT_TRUE(StoredJson()["isGameOver"].get<bool>());
    // Nothing fits a full board, so the dealt set is judged by its shape: two free slots mean a
    // single ring.
    const RingCell lone = Waiting();
    EXPECT_EQ(RingsRules::FreeStates(lone), 2);
    EXPECT_EQ(lone[1], RingsRules::kEmpty) << "a lone big or small ring";
}

// The last chances clear the centre cell, or the row, the column or both through it. Each round
// needs the closing drop again, because the last chance before it has revived the game. The undo
// points go too, so an undo can't lead back to before the revival.
TEST_F(GameControllerRingsTest, LastChancesClearTheirCellsAndTheGameGoesOn) {
    const RingValues full = RingsPicture({"012 345 012", "345 567 012", "345 012 345"});
    struct Case {
        LastChanceType type;
        RingValues after;
    };
    const Case cases[] = {
        {LastChanceType::CrossLines, RingsPicture({"012 ... 012", "... ... ...", "345 ... 345"})},
        {LastChanceType::LinesHorizontal,
         RingsPicture({"012 345 012", "... ... ...", "345 012 345"})},
        {LastChanceType::LinesVertical,
         RingsPicture({"012 ... 012", "345 ... 012", "345 ... 345"})},
        {LastChanceType::Explosion, RingsPicture({"012 345 012", "345 ... 012", "345 012 345"})},
    };
    StartGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SetBoard(kAlmostFull);
        Deal("..5");
        DropOn({2, 0});
        ASSERT_TRUE(State().IsGameOver());
        const RingCell waiting = Waiting();
        game->LastChance({c.type, 4, 1});
        EXPECT_EQ(Board(), c.after);
        EXPECT_FALSE(State().IsGameOver());
        EXPECT_TRUE(State().FieldSaves().empty());
        EXPECT_TRUE(State().Saves().empty());
        EXPECT_EQ(Waiting(), waiting) << "the set dealt before the end stays";
        EXPECT_FALSE(StoredJson()["isGameOver"].get<bool>());
        // Index 4 is the centre, which is among the cleared cells in all four cases.
        EXPECT_EQ(StoredJson()["rings"][4]["State"],
                  Json::array({c.after.at(1, 1)[0], c.after.at(1, 1)[1], c.after.at(1, 1)[2]}));
        Frames(30);
    }
}

// A kind that isn't supported must leave the board alone. The last chance reports the end a second
// time, now without offering another chance, and the booster stays in stock; both calls log an
// error.
TEST_F(GameControllerRingsTest, TheNumbersLastChanceAndTheNumberBoosterAreNotImplemented) {
    StartGame();
    SetBoard(kAlmostFull);
    Deal("..5");
    DropOn({2, 0});
    const RingValues before = Board();
    const std::string stored = Stored();
    ASSERT_EQ(gameOvers, 1);
    game->LastChance({LastChanceType::Numbers, 4, 1});
    EXPECT_TRUE(State().IsGameOver()) << "the game stays over";
    EXPECT_EQ(gameOvers, 2) << "its panel comes back";
    EXPECT_FALSE(game->IsLastChanceOffered()) << "with the restart controls only";
    std::int32_t left = 0;
    EXPECT_FALSE(UseBooster(BoosterType::ClearNumber, &At({0, 0}), &left));
    EXPECT_EQ(left, 1) << "not used up";
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(StoredJson()["rings"], Json::parse(stored)["rings"]);
    EXPECT_EQ(quiet.Errors(), (std::vector<std::string>{"Not implemented!", "Not implemented!"}));
    quiet.Clear();
}

// The line boosters clear the row or column of their target, while Explosion hits the centre
// whichever cell is chosen: aimed at (0, 0), it empties (1, 1) and leaves (0, 0) as it was.
TEST_F(GameControllerRingsTest, EachBoosterClearsItsCellsTakesNoUndoPointAndIsStored) {
    const RingValues board = RingsPicture({"01. 2.. .3.", "1.. .12 ..0", "..2 0.. 1.."});
    struct Case {
        BoosterType type;
        Coords target;
        RingValues after;
    };
    const Case cases[] = {
        {BoosterType::ClearBrick,
         {1, 1},
         RingsPicture({"01. 2.. .3.", "1.. ... ..0", "..2 0.. 1.."})},
        {BoosterType::ClearHorizontalLine,
         {0, 2},
         RingsPicture({"... ... ...", "1.. .12 ..0", "..2 0.. 1.."})},
        {BoosterType::ClearVerticalLine,
         {2, 0},
         RingsPicture({"01. 2.. ...", "1.. .12 ...", "..2 0.. ..."})},
        {BoosterType::Explosion,
         {0, 0},
         RingsPicture({"01. 2.. .3.", "1.. ... ..0", "..2 0.. 1.."})},
    };
    StartGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SetBoard(board);
        const std::size_t undoPoints = State().FieldSaves().size();
        // Starts at -1 so that the 0 expected below has to come from the call.
        std::int32_t left = -1;
        EXPECT_TRUE(UseBooster(c.type, &At(c.target), &left));
        EXPECT_EQ(left, 0);
        EXPECT_EQ(Board(), c.after);
        EXPECT_EQ(State().FieldSaves().size(), undoPoints);
        const Json stored = StoredJson();
        for (std::int32_t x = 0; x < 3; ++x) {
            for (std::int32_t y = 0; y < 3; ++y) {
                const RingCell cell = c.after.at(x, y);
                EXPECT_EQ(stored["rings"][x * 3 + y]["State"].get<std::vector<std::int32_t>>(),
                          std::vector<std::int32_t>(cell.begin(), cell.end()));
            }
        }
        Frames(30);
    }
}

// The target here is the set, not a cell. Throwing it away adds no undo point, but the newly dealt
// set is stored.
TEST_F(GameControllerRingsTest, RemoveFigureThrowsTheSetAwayAndDealsANewOne) {
    StartGame();
    SetBoard(RingsPicture({"... ... ...", "... 012 ...", "... ... ..."}));
    Deal(".5.");
    NextRingController* old = game->nextRing.Get();
    std::int32_t left = -1;
    EXPECT_TRUE(UseBooster(BoosterType::RemoveFigure, old, &left));
    EXPECT_EQ(left, 0);
    EXPECT_NE(game->nextRing.Get(), old);
    // The frame lets the thrown-away set disappear before the sets are counted.
    Frames(1);
    EXPECT_EQ(SetsShown(), 1);
    EXPECT_EQ(StoredJson()["nextRing"].get<std::vector<std::int32_t>>(), WaitingSlots());
    EXPECT_EQ(State().FieldSaves().size(), 0u);
}

// In the Explosion case the chosen cell is the one that has rings, yet nothing happens, because
// the booster acts on the empty centre.
TEST_F(GameControllerRingsTest, ABoosterWithNothingToActOnIsNotSpentAndStaysArmed) {
    const RingValues board = RingsPicture({"... ... ...", "... ... 12.", "... ... ..."});
    StartGame();
    SetBoard(board);
    struct Case {
        BoosterType type;
        Coords cell;
    };
    const Case cases[] = {
        {BoosterType::ClearBrick, {0, 0}},           // a cell without rings
        {BoosterType::ClearHorizontalLine, {1, 0}},  // an empty row
        {BoosterType::ClearVerticalLine, {0, 2}},    // an empty column
        {BoosterType::Explosion, {2, 1}},            // the centre holds nothing
        {BoosterType::RemoveFigure, {2, 1}},         // a cell is no set
        {BoosterType::Undo, {0, 0}},                 // no undo point yet
    };
    const std::string stored = Stored();
    BoostersController& boosters = BoostersController::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto preset = std::make_shared<BoosterPreset>();
        preset->name = "Idle" + std::to_string(static_cast<int>(c.type));
        preset->Type = c.type;
        boosters.OnBoosterPurchased(*preset);
        boosters.SetCurrentBooster(preset);
        int reported = 0;
        const Subscription listening =
            boosters.BoosterProceeded.Subscribe([&](const BoosterPreset&, bool) { ++reported; });
        game->HighlightBoosterTarget(c.type, true);
        game->OnHighlightedTargetClick(&At(c.cell));
        EXPECT_EQ(reported, 0);
        EXPECT_TRUE(game->isBoosterSelected);
        EXPECT_EQ(boosters.GetBoosterPurchaseCount(*preset), 1);
        // The booster is still selected after the refused use, so it is disarmed by hand before
        // the next round.
        game->HighlightBoosterTarget(c.type, false);
        // The listener captures reported by reference, so it has to be removed before that
        // variable goes out of scope at the end of the round.
        boosters.BoosterProceeded.Unsubscribe(listening);
        EXPECT_EQ(Board(), board);
        EXPECT_EQ(Stored(), stored);
        Frames(1);
    }
}

// The press chooses the set as the booster's target and gets it replaced. The release that follows
// belongs to the old set and must not put the new one on the board.
TEST_F(GameControllerRingsTest, PressingTheSetWhileABoosterIsArmedMakesItTheTarget) {
    StartGame();
    Deal("1..");
    NextRingController* old = game->nextRing.Get();
    auto preset = std::make_shared<BoosterPreset>();
    preset->Type = BoosterType::RemoveFigure;
    // Arming takes two steps: the boosters controller gets the preset, then the game highlights
    // what can be chosen.
    BoostersController::Instance().SetCurrentBooster(preset);
    game->HighlightBoosterTarget(BoosterType::RemoveFigure, true);
    const Vec2 at = old->transform().position();
    Tap(at);
    game->HighlightBoosterTarget(BoosterType::RemoveFigure, false);
    Frames(1);
    EXPECT_NE(game->nextRing.Get(), nullptr);
    EXPECT_EQ(SetsShown(), 1);
    EXPECT_EQ(Board(), kEmpty) << "the release of the thrown-away set drops nothing";
}

TEST_F(GameControllerRingsTest, ATapOnACellWhileABoosterIsArmedMakesItTheTarget) {
    StartGame();
    SetBoard(RingsPicture({"... ... ...", "... ... 12.", "... ... ..."}));
    auto preset = std::make_shared<BoosterPreset>();
    preset->Type = BoosterType::ClearBrick;
    BoostersController::Instance().SetCurrentBooster(preset);
    game->HighlightBoosterTarget(BoosterType::ClearBrick, true);
    Tap(CellWorld({2, 1}));
    game->HighlightBoosterTarget(BoosterType::ClearBrick, false);
    // (2, 1) was the one cell with rings, so clearing it leaves an empty board; its stored index
    // is 2 * 3 + 1 = 7.
    EXPECT_EQ(Board(), kEmpty);
    EXPECT_EQ(StoredJson()["rings"][2 * 3 + 1]["State"], Json::array({-1, -1, -1}));
}

TEST_F(GameControllerRingsTest, TheCellBoostersLiftOnlyCellsWithRingsAndTheFigureBoosterTheSet) {
    StartGame();
    SetBoard(RingsPicture({"... ... ...", "... 1.. ...", "..2 ... ..."}));
    // Takes a component as lifted when its object has a SortingOrderApplier whose canvas sorts
    // above 0; a missing applier or canvas means not lifted.
    const auto lifted = [](const Component& c) {
        const auto* applier = c.gameObject().GetComponent<SortingOrderApplier>();
        return applier && applier->canvas && applier->canvas->sortingOrder > 0;
    };
    game->HighlightBoosterTarget(BoosterType::ClearBrick, true);
    std::vector<Coords> up;
    for (std::int32_t x = 0; x < 3; ++x) {
        for (std::int32_t y = 0; y < 3; ++y) {
            if (lifted(At({x, y}))) up.push_back({x, y});
        }
    }
    EXPECT_EQ(up, (std::vector<Coords>{{0, 0}, {1, 1}}));
    EXPECT_FALSE(lifted(*game->nextRing));
    game->HighlightBoosterTarget(BoosterType::ClearBrick, false);
    Frames(1);
    EXPECT_FALSE(lifted(At({1, 1})));

    game->HighlightBoosterTarget(BoosterType::RemoveFigure, true);
    EXPECT_TRUE(lifted(*game->nextRing));
    EXPECT_FALSE(lifted(At({1, 1})));
    game->HighlightBoosterTarget(BoosterType::RemoveFigure, false);
    Frames(1);
    EXPECT_FALSE(lifted(*game->nextRing));
}

// No set is waiting while the line effects run, so nextRing is null. Switching the highlight on
// and off must cope with that, and the pending deal must still bring one set.
TEST_F(GameControllerRingsTest, LiftingTheSetWithNoneWaitingDoesNothing) {
    StartGame();
    SetBoard(RingsPicture({"... ... ...", "... ... ...", "1.. .1. ..."}));
    Deal("..1");
    DropOn({2, 0});
    ASSERT_EQ(game->nextRing.Get(), nullptr);
    game->HighlightBoosterTarget(BoosterType::RemoveFigure, true);
    game->HighlightBoosterTarget(BoosterType::RemoveFigure, false);
    Advance(1.0);
    EXPECT_EQ(SetsShown(), 1);
}

// Two drops worth 4 points each take the score from 45 to 49 and then 53, where there are 5
// colours and as many weights. Undoing the second drop brings back 49 points but leaves 5 colours,
// because the count is read from the record.
TEST_F(GameControllerRingsTest, TheColourCountGrowsWithTheScoreAndFollowsTheRecordAfterAnUndo) {
    StartGame();
    State().SetScore(45);
    game->Model().UpdateColors();
    EXPECT_EQ(game->Model().ColorsCount(), 4);
    SetBoard(RingsPicture({"... ... ...", "... ... ...", "1.1 .1. ..."}));
    Deal("..1");
    DropOn({2, 0});
    EXPECT_EQ(State().Score(), 49);
    SetBoard(RingsPicture({"... ... ...", "... ... ...", "1.1 .1. ..."}));
    // Lets the set due after the first line arrive, so that it can't come in place of the one
    // dealt by hand next.
    Advance(1.0);
    Deal("..1");
    DropOn({2, 0});
    EXPECT_EQ(State().Score(), 53);
    EXPECT_EQ(game->Model().ColorsCount(), 5);
    Advance(1.0);
    EXPECT_EQ(StoredJson()["colors"], 5);
    EXPECT_EQ(game->Model().Weights().size(), 5u);

    EXPECT_TRUE(UseBooster(BoosterType::Undo, nullptr));
    EXPECT_EQ(State().Score(), 49);
    EXPECT_EQ(game->Model().ColorsCount(), 5) << "the stored count, not one from the score";
}

}  // namespace
}  // namespace brickyard
