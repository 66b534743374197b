/*
 * Exercises the record of a running game: scores, board, next bricks, undo points, end flag and
 * theme, and the JSON text it is stored as. SaveGameState puts a copy of score, board and next
 * bricks on a history; UndoGameState takes the newest copy back and returns false when there is
 * none. A derived record keeps a second history of its own values in step with the first, through
 * MakeSave and ApplySave, and its Visit names the members to store. The last tests give the values
 * ranges, name the first one outside, and read undo points from a store when an undo needs them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/DerivedGameState.h"
#include "framework/GameState.h"
#include "platform/Json.h"

namespace brickyard {
namespace {

using Ints = std::vector<std::int32_t>;

// Compared character by character, so the order of the members and the missing spaces count.
constexpr const char* kFreshText =
    R"({"score":0,"topScore":0,"field":[],"nextBricks":[],"fieldSaves":[],"isGameOver":false,"themeId":""})";

// The handler holds this and is not unsubscribed, so a Counter must stay where it was built and
// outlive the last notification of its record.
struct Counter {
    int updates = 0;
    explicit Counter(GameState& state) {
        state.StateUpdate.Subscribe([this] { ++updates; });
    }
};

TEST(GameStateTest, ScoreRaisesTheBestScoreAndNotifiesOncePerAssignment) {
    GameState state;
    Counter counter(state);
    // After 120 the lower 50 leaves the best score alone, a second 50 still notifies although
    // nothing changes, -5 is accepted as it is, and 121 lifts the best score again by one.
    const struct {
        std::int32_t set;
        std::int32_t score;
        std::int32_t topScore;
    } steps[] = {
        {100, 100, 100}, {120, 120, 120}, {50, 50, 120},
        {50, 50, 120},   {-5, -5, 120},   {121, 121, 121},
    };
    int expectedUpdates = 0;
    for (const auto& step : steps) {
        state.SetScore(step.set);
        ++expectedUpdates;
        EXPECT_EQ(state.Score(), step.score) << "after setting " << step.set;
        EXPECT_EQ(state.TopScore(), step.topScore) << "after setting " << step.set;
        EXPECT_EQ(counter.updates, expectedUpdates) << "after setting " << step.set;
    }
}

TEST(GameStateTest, StepBackOnAnEmptyHistoryChangesNothing) {
    GameState state;
    state.SetScore(7);
    state.SetField({1, 2, 3});
    state.SetNextBricks({4});
    state.SetIsGameOver(true);
    // Subscribed after the setters, so their notifications are not counted and the zero below
    // speaks for the undo alone.
    Counter counter(state);

    EXPECT_FALSE(state.UndoGameState());
    EXPECT_EQ(state.Score(), 7);
    EXPECT_EQ(state.GetField(), (Ints{1, 2, 3}));
    EXPECT_EQ(state.GetNextBricks(), (Ints{4}));
    EXPECT_TRUE(state.IsGameOver());
    EXPECT_EQ(counter.updates, 0);
}

TEST(GameStateTest, StepsBackNewestFirstAndRestoresALowerScoreQuietly) {
    GameState state;
    state.SetScore(10);
    state.SetField({1, 0});
    state.SetNextBricks({2});
    state.SaveGameState();  // point A
    state.SetScore(30);
    state.SetField({1, 2});
    state.SetNextBricks({4});
    state.SaveGameState();  // point B
    state.SetScore(80);     // best score reached after both points
    state.SetField({8, 8});
    state.SetIsGameOver(true);
    Counter counter(state);

    // Point B comes back first (30), then point A (10); the third call finds nothing, returns
    // false and leaves A's values in place. The member left is the number of undo points remaining
    // after the call.
    const struct {
        bool result;
        std::int32_t score;
        Ints field;
        Ints next;
        std::size_t left;
    } steps[] = {
        {true, 30, {1, 2}, {4}, 1},
        {true, 10, {1, 0}, {2}, 0},
        {false, 10, {1, 0}, {2}, 0},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const auto& step = steps[i];
        EXPECT_EQ(state.UndoGameState(), step.result) << "step " << i;
        EXPECT_EQ(state.Score(), step.score) << "step " << i;
        EXPECT_EQ(state.GetField(), step.field) << "step " << i;
        EXPECT_EQ(state.GetNextBricks(), step.next) << "step " << i;
        EXPECT_EQ(state.FieldSaves().size(), step.left) << "step " << i;
        EXPECT_FALSE(state.IsGameOver()) << "step " << i;
        // The best score is not part of an undo point, so the 80 reached after both points
        // survives.
        EXPECT_EQ(state.TopScore(), 80) << "step " << i;
    }
    // Undo changes the score without raising StateUpdate, unlike SetScore.
    EXPECT_EQ(counter.updates, 0);
}

TEST(GameStateTest, ArraysAreCopiedInAndOut) {
    GameState state;
    Ints board = {1, 2, 3};
    state.SetField(board);
    board[0] = 99;
    EXPECT_EQ(state.GetField(), (Ints{1, 2, 3}));
    Ints out = state.GetField();
    out[1] = 99;
    EXPECT_EQ(state.GetField(), (Ints{1, 2, 3}));

    Ints next = {5};
    state.SetNextBricks(next);
    next.push_back(6);
    auto nextOut = state.GetNextBricks();
    nextOut[0] = 0;
    EXPECT_EQ(state.GetNextBricks(), (Ints{5}));

    // An undo point holds the board as it was, not the caller's later edits.
    state.SaveGameState();
    state.SetField({7, 7, 7});
    ASSERT_TRUE(state.UndoGameState());
    EXPECT_EQ(state.GetField(), (Ints{1, 2, 3}));
}

// Reset ends the game rather than starting a new one: the flag is set and both undo points go, but
// the score of 5 remains.
TEST(GameStateTest, ResetMarksTheGameLostAndDropsTheHistory) {
    GameState state;
    state.SetScore(5);
    state.SaveGameState();
    state.SaveGameState();
    state.Reset();
    EXPECT_TRUE(state.IsGameOver());
    EXPECT_TRUE(state.FieldSaves().empty());
    EXPECT_EQ(state.Score(), 5);
    EXPECT_FALSE(state.UndoGameState());
}

TEST(GameStateTest, FreshRecordIsStoredInTheKnownForm) {
    GameState state;
    EXPECT_EQ(state.ToStoredText(), kFreshText);
}

// An undo point holds score, field and nextBricks; the best score, the end flag and the theme are
// stored once for the record. The later score of 4 leaves topScore at 12.
TEST(GameStateTest, StoredFormListsMembersInOrderWithTheWholeHistory) {
    GameState state;
    state.SetScore(12);
    state.SetField({1, 0, 2});
    state.SetNextBricks({3});
    state.SaveGameState();
    state.SetScore(4);
    state.SetThemeId("Get11Night");
    EXPECT_EQ(state.ToStoredText(),
              R"({"score":4,"topScore":12,"field":[1,0,2],"nextBricks":[3],)"
              R"("fieldSaves":[{"score":12,"field":[1,0,2],"nextBricks":[3]}],)"
              R"("isGameOver":false,"themeId":"Get11Night"})");
}

// Reads a hand-written stored record the way the progress store does.
std::string ReadAndWriteAgain(const std::string& text, GameState& state) {
    FromJsonText(text, state);
    return state.ToStoredText();
}

TEST(GameStateTest, RecordsWrittenByHandReadBackAndWriteTheSameText) {
    const std::string full =
        R"({"score":8,"topScore":40,"field":[0,2,4,0],"nextBricks":[1,2],)"
        R"("fieldSaves":[{"score":4,"field":[0,2,0,0],"nextBricks":[2,2]},{"score":6,"field":[0,2,4,4],"nextBricks":[]}],)"
        R"("isGameOver":true,"themeId":"NumberLinesNight"})";
    // Members are found by name and written in a fixed order, and unknown ones are dropped, inside
    // undo points too. With only a score of 3, topScore stays 0: reading does not raise the best
    // score as SetScore does.
    const struct {
        const char* name;
        std::string text;
        std::string expected;  // written again
    } cases[] = {
        {"every member", full, full},
        {"unknown members",
         R"({"version":3,"score":8,"topScore":40,"field":[0,2,4,0],"nextBricks":[1,2],"extra":{"a":[1]},)"
         R"("fieldSaves":[{"score":4,"field":[0,2,0,0],"nextBricks":[2,2],"note":"x"},{"score":6,"field":[0,2,4,4],"nextBricks":[]}],)"
         R"("isGameOver":true,"themeId":"NumberLinesNight","later":null})",
         full},
        {"members in another order",
         R"({"themeId":"NumberLinesNight","isGameOver":true,"fieldSaves":[{"nextBricks":[2,2],"field":[0,2,0,0],"score":4},)"
         R"({"score":6,"field":[0,2,4,4]}],"nextBricks":[1,2],"field":[0,2,4,0],"topScore":40,"score":8})",
         full},
        {"only a score", R"({"score":3})",
         R"({"score":3,"topScore":0,"field":[],"nextBricks":[],"fieldSaves":[],"isGameOver":false,"themeId":""})"},
        {"empty object", "{}", kFreshText},
    };
    for (const auto& c : cases) {
        GameState state;
        EXPECT_EQ(ReadAndWriteAgain(c.text, state), c.expected) << c.name;
        GameState again;
        EXPECT_EQ(ReadAndWriteAgain(c.expected, again), c.expected) << c.name;
    }

    // A text could survive the round trip with its values in the wrong members, so they are
    // checked through the getters as well.
    GameState state;
    FromJsonText(full, state);
    EXPECT_EQ(state.Score(), 8);
    EXPECT_EQ(state.TopScore(), 40);
    EXPECT_EQ(state.GetField(), (Ints{0, 2, 4, 0}));
    EXPECT_EQ(state.GetNextBricks(), (Ints{1, 2}));
    ASSERT_EQ(state.FieldSaves().size(), 2u);
    EXPECT_EQ(state.FieldSaves()[0], (GameSave{4, {0, 2, 0, 0}, {2, 2}}));
    EXPECT_EQ(state.FieldSaves()[1], (GameSave{6, {0, 2, 4, 4}, {}}));
    EXPECT_TRUE(state.IsGameOver());
    EXPECT_EQ(state.ThemeId(), "NumberLinesNight");
}

TEST(GameStateTest, MembersOfTheWrongTypeAreReadErrors) {
    // One wrong type in each text, down to a cell of an undo point. 4294967296 is 2 to the power
    // 32, too large for the 32-bit score, and the last text is an array where the record's object
    // belongs.
    const char* texts[] = {
        R"({"score":"8"})",
        R"({"field":{"0":1}})",
        R"({"fieldSaves":[{"score":1,"field":[true]}]})",
        R"({"isGameOver":0})",
        R"({"themeId":5})",
        R"({"score":4294967296})",
        R"([])",
    };
    for (const char* text : texts) {
        GameState state;
        EXPECT_THROW(FromJsonText(text, state), JsonReadError) << text;
    }
}

// A game's own record, as the games derive theirs: one extra value per undo point.
struct TestSave {
    std::int32_t falling = 0;
    template <class V>
    void Visit(V& v) {
        v("falling", falling);
    }
};

class TestGameState : public DerivedGameState<TestGameState, TestSave> {
public:
    std::int32_t falling = 0;

    template <class V>
    void Visit(V& v) {
        // The base goes first, so its members lead the stored text; saves and falling follow in
        // the order of these calls.
        GameState::Visit(v);
        v("saves", saves);
        v("falling", falling);
    }

protected:
    // Called when an undo point is made, it copies the value of that moment; ApplySave gives it
    // back when the point is undone.
    TestSave MakeSave() const override { return TestSave{falling}; }
    void ApplySave(TestSave save) override { falling = save.falling; }
};

TEST(GameStateTest, DerivedRecordKeepsItsOwnListInStep) {
    TestGameState state;
    // Saving, undoing and resetting through the base reference must still reach the derived
    // record's own list.
    GameState& base = state;
    state.falling = 2;
    state.SetScore(1);
    base.SaveGameState();
    state.falling = 4;
    state.SetScore(2);
    base.SaveGameState();
    state.falling = 8;
    ASSERT_EQ(state.Saves().size(), 2u);
    ASSERT_EQ(state.FieldSaves().size(), 2u);

    EXPECT_TRUE(base.UndoGameState());
    EXPECT_EQ(state.falling, 4);
    EXPECT_EQ(state.Score(), 2);
    EXPECT_EQ(state.Saves().size(), 1u);
    EXPECT_TRUE(base.UndoGameState());
    EXPECT_EQ(state.falling, 2);
    // An empty base history is not stepped back, so the own value stays.
    state.falling = 16;
    EXPECT_FALSE(base.UndoGameState());
    EXPECT_EQ(state.falling, 16);

    base.SaveGameState();
    base.Reset();
    EXPECT_TRUE(state.Saves().empty());
    EXPECT_TRUE(state.FieldSaves().empty());
}

TEST(GameStateTest, DerivedRecordIsStoredWholeThroughTheBase) {
    TestGameState state;
    state.falling = 3;
    state.SaveGameState();
    // Even through a const base reference the text holds the derived members, so the code that
    // stores a record need not know its type.
    const GameState& base = state;
    const std::string text = base.ToStoredText();
    EXPECT_EQ(
        text,
        R"({"score":0,"topScore":0,"field":[],"nextBricks":[],)"
        R"("fieldSaves":[{"score":0,"field":[],"nextBricks":[]}],"isGameOver":false,"themeId":"",)"
        R"("saves":[{"falling":3}],"falling":3})");
    TestGameState read;
    FromJsonText(text, read);
    EXPECT_EQ(read.falling, 3);
    ASSERT_EQ(read.Saves().size(), 1u);
    EXPECT_EQ(read.ToStoredText(), text);
}

TEST(GameStateTest, DerivedRecordWithListsOutOfStepStepsBackSafely) {
    // Written by hand: two base points, one own point.
    TestGameState state;
    // The first undo takes score 2 and the single own point, 5. The second finds the own list
    // empty: it takes score 1 and leaves falling at 5. The base history alone decides whether a
    // step back succeeds.
    FromJsonText(R"({"fieldSaves":[{"score":1},{"score":2}],"saves":[{"falling":5}],"falling":9})",
                 state);
    EXPECT_TRUE(state.UndoGameState());
    EXPECT_EQ(state.falling, 5);
    EXPECT_TRUE(state.UndoGameState());
    EXPECT_EQ(state.falling, 5);
    EXPECT_EQ(state.Score(), 1);
    EXPECT_FALSE(state.UndoGameState());
}

// ---- stored values out of the game's range ----

// A game whose cells hold 0 to 10, previews 1 to 3, and its own `falling` 0 to 9.
class RangedGameState : public DerivedGameState<RangedGameState, TestSave> {
public:
    std::int32_t falling = 0;

    // An empty type, as these limits have no parameters. This SetRange hides the base's, so a call
    // with {} can only mean this one.
    struct Range {};
    void SetRange(Range) {
        GameState::SetRange(
            {RangeCheck::Values::Between(0, 10), RangeCheck::Values::Between(1, 3)});
    }

    template <class V>
    void Visit(V& v) {
        GameState::Visit(v);
        v("saves", saves);
        v("falling", falling);
    }

protected:
    TestSave MakeSave() const override { return TestSave{falling}; }
    void ApplySave(TestSave save) override { falling = save.falling; }
    // Only the first fault is reported, so the order of the checks matters: the base's values come
    // before falling.
    void CheckHead(RangeCheck& check) const override {
        GameState::CheckHead(check);
        check.Check("falling", falling, RangeCheck::Values::Between(0, 9));
    }
    // Names the member alone; the place of the point is put in front by the caller, giving
    // "saves[1].falling is 10, not 0 to 9".
    void CheckSave(RangeCheck& check, const TestSave& save) const override {
        check.Check("falling", save.falling, RangeCheck::Values::Between(0, 9));
    }
};

TEST(GameStateTest, TheFirstValueOutOfRangeIsNamedByItsPlace) {
    // Checking stops at the first fault: [0,11,99] names the 11 at index 1, and topScore -7 comes
    // before the cell 12. The current values and the history are asked for separately, so the last
    // text has one fault for each. The empty objects in saves keep both histories equally long.
    const struct {
        const char* text;
        const char* head;     // OutOfRange(), empty: in range
        const char* history;  // HistoryOutOfRange()
    } cases[] = {
        {R"({"score":5,"topScore":9,"field":[0,10,3],"nextBricks":[1,3],"falling":9})", "", ""},
        {"{}", "", ""},
        {R"({"field":[0,11,99]})", "field[1] is 11, not 0 to 10", ""},
        {R"({"field":[0,-1]})", "field[1] is -1, not 0 to 10", ""},
        {R"({"nextBricks":[2,0]})", "nextBricks[1] is 0, not 1 to 3", ""},
        {R"({"score":-1})", "score is -1, not 0 or more", ""},
        {R"({"topScore":-7,"field":[12]})", "topScore is -7, not 0 or more", ""},
        {R"({"falling":2147483647})", "falling is 2147483647, not 0 to 9", ""},
        {R"({"fieldSaves":[{"field":[1]},{"field":[2,65536]}],"saves":[{},{}]})", "",
         "fieldSaves[1].field[1] is 65536, not 0 to 10"},
        {R"({"fieldSaves":[{"score":-3}],"saves":[{}]})", "",
         "fieldSaves[0].score is -3, not 0 or more"},
        {R"({"fieldSaves":[{},{}],"saves":[{"falling":1},{"falling":10}]})", "",
         "saves[1].falling is 10, not 0 to 9"},
        {R"({"field":[11],"fieldSaves":[{"nextBricks":[4]}],"saves":[{}]})",
         "field[0] is 11, not 0 to 10", "fieldSaves[0].nextBricks[0] is 4, not 1 to 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RangedGameState record;
        FromJsonText(c.text, record);
        const std::string head = c.head;
        // rfind with position 0 tests for a prefix. Cells and next bricks have no limits until
        // SetRange is called; falling is checked without it, so its case is left out here.
        if (head.rfind("field", 0) == 0 || head.rfind("nextBricks", 0) == 0) {
            EXPECT_EQ(record.OutOfRange(), "") << "no range given: the board takes any number";
        }
        record.SetRange({});
        EXPECT_EQ(record.OutOfRange(), c.head);
        EXPECT_EQ(record.HistoryOutOfRange(), c.history);
    }
}

TEST(GameStateTest, StoredUndoPointsOutOfRangeAreDamagedWhenReadAndDropped) {
    // base and own hold the stored undo points, oldest first, as one JSON text each.
    const struct {
        const char* name;
        std::vector<std::string> base;
        std::vector<std::string> own;
        std::string damaged;  // empty: the points read
    } cases[] = {
        {"in range",
         {R"({"score":1,"field":[2]})", R"({"score":2,"field":[10]})"},
         {R"({"falling":1})", R"({"falling":9})"},
         ""},
        {"a cell",
         {R"({"score":1,"field":[2]})", R"({"score":2,"field":[99999]})"},
         {R"({"falling":1})", R"({"falling":2})"},
         "fieldSaves[1].field[0] is 99999, not 0 to 10"},
        {"its own part",
         {R"({"score":1})", R"({"score":2})"},
         {R"({"falling":-1})", R"({"falling":2})"},
         "saves[0].falling is -1, not 0 to 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RangedGameState record;
        FromJsonText(R"({"score":5,"topScore":9,"field":[3],"falling":4})", record);
        record.SetRange({});
        std::vector<std::string> damaged;
        GameState::HistorySource source;
        source.read = [&c](std::size_t list) -> std::optional<std::vector<std::string>> {
            return list == 0 ? c.base : c.own;
        };
        source.damaged = [&damaged](const std::string& why) { damaged.push_back(why); };
        // Announces two points in each list, so UndoCount can answer 2 before any point is read.
        record.DeferHistory({2, 2}, source);
        ASSERT_EQ(record.UndoCount(), 2u);
        ASSERT_EQ(record.OutOfRange(), "") << "the points wait in the store";

        // Now the points are read and checked, all of them before the step back. In the third case
        // the fault is in saves[0], not in the newest point that this step needs, and the undo is
        // still refused.
        const bool stepped = record.UndoGameState();
        if (c.damaged.empty()) {
            EXPECT_TRUE(stepped);
            EXPECT_TRUE(damaged.empty());
            EXPECT_EQ(record.Score(), 2);
            EXPECT_EQ(record.falling, 9);
            EXPECT_EQ(record.UndoCount(), 1u);
            continue;
        }
        EXPECT_FALSE(stepped);
        EXPECT_EQ(damaged, std::vector<std::string>{c.damaged});
        EXPECT_EQ(record.UndoCount(), 0u);
        EXPECT_TRUE(record.Saves().empty()) << "both lists dropped";
        EXPECT_EQ(record.Score(), 5) << "the board plays on";
        EXPECT_EQ(record.GetField(), Ints{3});
        EXPECT_EQ(record.falling, 4);
    }
}

TEST(GameStateTest, AFreshRecordKeepsTheBestScoreAndThemeOfADamagedOne) {
    const struct {
        const char* damaged;
        std::int32_t topScore;
    } cases[] = {
        {R"({"score":12,"topScore":40,"field":[99],"themeId":"Dark"})", 40},
        {R"({"score":12,"topScore":-40,"themeId":"Dark"})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damaged);
        GameState damaged;
        FromJsonText(c.damaged, damaged);
        GameState fresh;
        // Takes over the best score and the theme and nothing of the game itself: the score 12 and
        // the cell 99 stay behind. A best score of -40 does not lower the fresh record's 0.
        fresh.KeepBestOf(damaged);
        EXPECT_EQ(fresh.Score(), 0);
        EXPECT_EQ(fresh.TopScore(), c.topScore);
        EXPECT_EQ(fresh.ThemeId(), "Dark");
        EXPECT_TRUE(fresh.GetField().empty());
    }
}

}  // namespace
}  // namespace brickyard
