// Resuming the rings game from what earlier runs stored, sound or not.
#include <gtest/gtest.h>

#include "games/rings/support/RingsFixture.h"

namespace brickyard {
namespace {

using test::Cell;
using test::RingsPicture;

// The top row of the picture is y = 2, so "0.." at its top left is cell (0, 2) and "..1" at its
// bottom left is cell (0, 0). Five rings of three colours make a board that cannot be mistaken for
// a new game's.
const RingValues kBoard = RingsPicture({"0.. ... .2.", "... 12. ...", "..1 ... 0.."});
const RingValues kEmpty = RingsPicture({"... ... ...", "... ... ...", "... ... ..."});

// Cells go out column by column, so cell (x, y) lands at index x * 3 + y: index 3 is (1, 0), index
// 4 the centre and index 8 the top right. The damaged cases below pick their cell by this index.
Json Rings(const RingValues& board) {
    Json rings = Json::array();
    for (std::int32_t x = 0; x < 3; ++x) {
        for (std::int32_t y = 0; y < 3; ++y) {
            const RingCell& c = board.at(x, y);
            rings.push_back({{"State", {c[0], c[1], c[2]}}});
        }
    }
    return rings;
}

// The defaults differ from what a new game starts with (score 7 against 0, four colours against
// three), so a test can tell a resumed value from a fresh one. In a set or a cell, -1 is an empty
// slot.
Json Record(const RingValues& board, Json next = {-1, 1, -1}, int colors = 4) {
    return {{"score", 7},
            {"topScore", 30},
            {"field", Json::array()},
            {"nextBricks", Json::array()},
            {"fieldSaves", Json::array()},
            {"isGameOver", false},
            {"themeId", ""},
            {"saves", Json::array()},
            {"rings", Rings(board)},
            {"nextRing", std::move(next)},
            {"colors", colors}};
}

class RingsResumeTest : public test::RingsFixture {
protected:
    // Writes straight to the store, past the running game, so it has to come before the StartGame
    // that should read it.
    void Put(const Json& record) { Store().SetString(RingsScene::kGameId, record.dump()); }
    // The text put aside for a damaged record, or nullopt when nothing was. A kept value of
    // another type than string makes std::get throw and fails the test.
    std::optional<std::string> Kept() const {
        const auto kept = Store().Get(StoredRecord::DamagedKey(RingsScene::kGameId));
        if (!kept) return std::nullopt;
        return std::get<std::string>(*kept);
    }
};

TEST_F(RingsResumeTest, ASoundRecordResumesWithItsColourCountAndIsWrittenBackUnchanged) {
    // Six colours with a score of 7 and a set of colour 5: each value has to come from the record.
    const std::string text = Record(kBoard, {-1, 5, -1}, 6).dump();
    Store().SetString(RingsScene::kGameId, text);
    StartGame();
    EXPECT_EQ(Board(), kBoard);
    EXPECT_EQ(Waiting(), Cell(".5."));
    EXPECT_EQ(State().Score(), 7);
    EXPECT_EQ(game->Model().ColorsCount(), 6) << "the stored count, not one from the score";
    game->SaveGame();
    // Compares text, not parsed values, so Record has to hold the very fields the game writes. A
    // field added to the stored form has to be added there too.
    EXPECT_EQ(Stored(), text);
}

TEST_F(RingsResumeTest, RecordsThatCannotBeResumedStartANewGame) {
    Json over = Record(kBoard);
    over["isGameOver"] = true;
    Json noColours = Record(kBoard, {-1, 1, -1}, 0);
    // An empty object has no topScore, so the expectation below falls back to 0, while the other
    // two cases carry their 30 into the new game.
    Json fresh = Json::object();
    struct Case {
        const char* what;
        Json record;
    };
    const Case cases[] = {{"over", over}, {"colors 0", noColours}, {"fresh", fresh}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.record);
        StartGame();
        EXPECT_EQ(Board(), kEmpty);
        EXPECT_EQ(State().Score(), 0);
        EXPECT_EQ(State().TopScore(), c.record.value("topScore", 0));
        EXPECT_FALSE(State().IsGameOver());
        EXPECT_EQ(game->Model().ColorsCount(), 3);
        // Nothing here calls SaveGame: starting the new game must itself have replaced the old
        // record.
        EXPECT_EQ(StoredJson()["colors"], 3);
        EXPECT_FALSE(Kept()) << "nothing damaged to keep";
        CloseGame();
        Restart();
    }
}

// A missing set, as an empty array or as three empty slots, is not damage. The rings stay and a
// new set is dealt, but the stored score 7 and count 4 give way to 0 and 3.
TEST_F(RingsResumeTest, ARecordWithoutASetKeepsItsRingsAndStartsAtScoreZero) {
    for (const Json& none : {Json::array(), Json::array({-1, -1, -1})}) {
        SCOPED_TRACE(none.dump());
        Put(Record(kBoard, none));
        StartGame();
        EXPECT_EQ(Board(), kBoard);
        EXPECT_EQ(State().Score(), 0);
        EXPECT_EQ(SetsShown(), 1);
        EXPECT_NE(Waiting(), RingsRules::kEmptyCell);
        EXPECT_EQ(game->Model().ColorsCount(), 3);
        EXPECT_FALSE(Kept());
        CloseGame();
        Restart();
    }
}

TEST_F(RingsResumeTest, AFullBoardWithoutASetIsOverAtOnceRatherThanStuck) {
    // Every slot is taken, so no set that could be dealt fits. Rings reach colour 7 although the
    // record counts four colours, and the board must still be accepted for the game to be over.
    Put(Record(RingsPicture({"012 345 012", "345 567 012", "345 012 345"}), Json::array()));
    StartGame();
    EXPECT_EQ(gameOvers, 1);
    EXPECT_TRUE(State().IsGameOver());
}

TEST_F(RingsResumeTest, DamagedArraysAreKeptAsideAndANewGameStartsOnAnEmptyBoard) {
    const auto withCell = [](std::size_t index, Json state) {
        Json record = Record(kBoard);
        record["rings"][index]["State"] = std::move(state);
        return record;
    };
    Json fourCells = Record(kBoard);
    // Four of the nine cells, each sound in itself, so only the length of the array is wrong.
    fourCells["rings"] =
        Json(std::vector<Json>(fourCells["rings"].begin(), fourCells["rings"].begin() + 4));
    struct Case {
        const char* what;
        Json record;
    };
    // Each record has one fault and is otherwise the sound one. The set of three, for example,
    // uses colours 0 to 2, all within the count of four, so it can only be refused for filling all
    // its slots.
    const Case cases[] = {
        {"colour beyond the count", withCell(4, {8, -1, -1})},
        {"invisible ring", withCell(0, {-2, -1, -1})},
        {"four slots", withCell(8, {0, 1, 2, 3})},
        {"two slots", withCell(3, {0, 1})},
        {"long set", Record(kBoard, {0, 1, 2, 3})},
        {"set colour beyond the count", Record(kBoard, {-1, 9, -1})},
        {"set of three rings", Record(kBoard, {0, 1, 2})},
        {"four cells", fourCells},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.record);
        StartGame();
        EXPECT_EQ(Board(), kEmpty);
        EXPECT_EQ(State().Score(), 0);
        EXPECT_EQ(Kept(), c.record.dump());
        ASSERT_EQ(quiet.Errors().size(), 1u);
        EXPECT_NE(quiet.Errors()[0].find("cannot be resumed"), std::string::npos);
        // The fixture's TearDown fails on leftover error lines, and the next case expects exactly
        // one of its own.
        quiet.Clear();
        CloseGame();
        Restart();
        // Kept() in the next case has to see the copy made there, not this one.
        Store().DeleteKey(StoredRecord::DamagedKey(RingsScene::kGameId));
    }
}

// Unlike a count of 0, which starts a new game, 99 is brought down to 8 and the board survives.
// The weights have to follow the clamped count, one for each colour.
TEST_F(RingsResumeTest, AColourCountAboveTheMostIsClamped) {
    Put(Record(kBoard, {-1, 1, -1}, 99));
    StartGame();
    EXPECT_EQ(game->Model().ColorsCount(), 8);
    EXPECT_EQ(game->Model().Weights().size(), 8u);
    EXPECT_EQ(Board(), kBoard);
}

TEST_F(RingsResumeTest, ThreeUndoPointsStepBackThreeTimesAfterARestart) {
    StartGame();
    SetBoard(kEmpty);
    const char* sets[] = {"0..", ".1.", "..2"};
    // The cell's x also picks the set, so drop number x goes to column x. The sets differ in slot
    // and colour, which lets each undo below be recognised by the set it brings back.
    for (const Coords c : {Coords{0, 0}, Coords{1, 0}, Coords{2, 0}}) {
        Deal(sets[c.x]);
        DropOn(c);
        ASSERT_EQ(Board().at(c), Cell(sets[c.x]));
    }
    ASSERT_EQ(State().Saves().size(), 3u);
    // From here the undo history can only come from the stored record.
    RestartProcess();
    // Newest first: step 2 brings back "..2" and empties cell (2, 0), and step 0 ends with "0.."
    // waiting. Both save lists have to shrink together.
    for (int step = 2; step >= 0; --step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(UseBooster(BoosterType::Undo, nullptr));
        Frames(1);
        EXPECT_EQ(Waiting(), Cell(sets[step]));
        EXPECT_EQ(Board().at(step, 0), RingsRules::kEmptyCell);
        EXPECT_EQ(State().Saves().size(), State().FieldSaves().size());
    }
    EXPECT_FALSE(UseBooster(BoosterType::Undo, nullptr)) << "the history is used up";
    EXPECT_EQ(Waiting(), Cell(sets[0]));
}

}  // namespace
}  // namespace brickyard
