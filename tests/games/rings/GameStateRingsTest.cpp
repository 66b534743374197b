/*
 * Exercises the stored record of a rings game: its JSON text, its undo history and how it takes in
 * and hands out arrays. The history lives in two lists, one for the rings and one for the base
 * fields, so one save must push to both and one undo must pop from both. An undo that finds no
 * rings snapshot returns false and leaves the record as it was.
 */
#include <gtest/gtest.h>

#include "framework/StoredRecord.h"
#include "games/rings/GameStateRings.h"
#include "platform/Json.h"

namespace brickyard {
namespace {

std::vector<RingState> Board(std::int32_t colour) {
    // Nine equal cells fill a 3 by 3 board. Each holds one ring in slot 0, and -1 marks an empty
    // slot.
    return std::vector<RingState>(9, RingState{{colour, -1, -1}});
}

TEST(GameStateRingsTest, AFreshRecordListsItsMembersAfterTheBase) {
    const GameStateRings record;
    const std::string text = record.ToStoredText();
    EXPECT_NE(text.find(R"("themeId":"","saves":[],"rings":[],"nextRing":[],"colors":0})"),
              std::string::npos)
        << text;
}

TEST(GameStateRingsTest, PushStepBackAndClearKeepBothListsEquallyLong) {
    GameStateRings record;
    record.SetRings(Board(1));
    record.SetNextRings({2, -1, -1});
    record.SetColors(4);
    record.SaveGameState();
    record.SetRings(Board(3));
    record.SetNextRings({-1, 5, -1});
    record.SetColors(6);
    record.SaveGameState();
    ASSERT_EQ(record.Saves().size(), 2u);
    ASSERT_EQ(record.FieldSaves().size(), 2u);

    // Board(7) is never saved, so the first undo has to bring back Board(3), the newest snapshot.
    record.SetRings(Board(7));
    EXPECT_TRUE(record.UndoGameState());
    EXPECT_EQ(record.GetRings(), Board(3));
    EXPECT_EQ(record.GetNextRings(), (std::vector<std::int32_t>{-1, 5, -1}));
    EXPECT_EQ(record.Colors(), 6) << "the colour count is in no snapshot";
    EXPECT_TRUE(record.UndoGameState());
    EXPECT_EQ(record.GetRings(), Board(1));
    EXPECT_FALSE(record.UndoGameState());
    EXPECT_EQ(record.Saves().size(), record.FieldSaves().size());

    record.SaveGameState();
    record.ClearSave();
    EXPECT_TRUE(record.Saves().empty());
    EXPECT_TRUE(record.FieldSaves().empty());
}

TEST(GameStateRingsTest, StepBackWithoutItsOwnSnapshotChangesNothing) {
    // A hand-edited record: a base undo point but no rings snapshot beside it.
    GameStateRings record;
    // Undoing the base on its own would turn the score from 9 into 2 and use up the only field
    // snapshot, so the checks below would notice a half-done undo.
    FromJsonText(
        R"({"score":9,"fieldSaves":[{"score":2,"field":[],"nextBricks":[]}],"isGameOver":true,
                     "saves":[],"rings":[{"State":[1,1,-1]}],"colors":3})",
        record);
    EXPECT_FALSE(record.UndoGameState());
    EXPECT_EQ(record.Score(), 9);
    EXPECT_TRUE(record.IsGameOver());
    EXPECT_EQ(record.FieldSaves().size(), 1u);
}

TEST(GameStateRingsTest, ArraysAreHandedOutAndTakenInAsCopies) {
    GameStateRings record;
    std::vector<std::int32_t> next = {0, -1, -1};
    record.SetNextRings(next);
    next[0] = 5;
    EXPECT_EQ(record.GetNextRings()[0], 0);
    std::vector<RingState> rings = record.GetRings();
    EXPECT_TRUE(rings.empty()) << "a missing array stays missing";
}

}  // namespace
}  // namespace brickyard
