/*
 * Checks that a ProcessState in scope gives the process fresh records, along with its own store if
 * it was handed one, and that the previous ones come back when it is destroyed. The tests look
 * through the static accessors, so a change of owner shows in what these return. Coin counts serve
 * as markers that tell one set of records from another.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/BoostersController.h"
#include "framework/ProcessState.h"
#include "framework/ThemeController.h"
#include "framework/UserProgress.h"
#include "platform/PreferenceStore.h"
#include "support/ProgressFixture.h"

namespace brickyard {
namespace {

using ProcessStateTest = test::ProgressFixture;

// Every record built, each subscribed to the one below it.
void BuildAll() {
    ThemeController::Instance();
    BoostersController::Instance();
    // Writing back the present number of coins goes through the setter while leaving the value the
    // tests compare unchanged.
    UserProgress::Current().SetCoins(UserProgress::Current().Coins());
}

TEST_F(ProcessStateTest, AnOwnerStandsInForThePreviousRecordsUntilItGoes) {
    UserProgress::Current().SetCoins(3);
    BuildAll();
    PreferenceStore* outer = &Store();
    {
        // An in-memory SQLite database starts empty, so the coins below read 0 and not the 3 set
        // outside.
        ProcessState owner(std::make_unique<PreferenceStore>(":memory:"));
        EXPECT_NE(&Store(), outer);
        EXPECT_FALSE(UserProgress::HasCurrent());
        EXPECT_EQ(UserProgress::Current().Coins(), 0) << "read from the owner's own store";
        BuildAll();
        UserProgress::Current().SetCoins(9);
        EXPECT_EQ(BoostersController::Instance().CurrentGameId(), "");
    }
    // The owner's records and store went with it (in order: ASan reports a controller
    // reaching a destroyed progress); the previous ones are back untouched.
    EXPECT_EQ(&Store(), outer);
    EXPECT_EQ(UserProgress::Current().Coins(), 3);
    // The change is made on the restored progress and read from the controller, so it arrives only
    // if their link outlived the inner owner.
    UserProgress::Current().SetCurrentGameId("Block1010");
    EXPECT_EQ(BoostersController::Instance().CurrentGameId(), "Block1010") << "still subscribed";
}

TEST_F(ProcessStateTest, AnOwnerWithoutAStoreLeavesTheStoreInPlace) {
    PreferenceStore* store = &Store();
    {
        ProcessState owner;
        BuildAll();
        EXPECT_EQ(&Store(), store);
    }
    EXPECT_TRUE(PreferenceStore::HasInstance());
    EXPECT_EQ(&Store(), store);
}

TEST_F(ProcessStateTest, ResetDropsTheRecordsOfTheOwnerInPlace) {
    ProcessState owner(std::make_unique<PreferenceStore>(StoreFile()));
    UserProgress::Current().SetCoins(4);
    BuildAll();
    // Writes past the loaded progress, straight into the store. The loaded record keeps its 4
    // coins; the 7 appears only once Reset has dropped it and the next access loads again.
    Store().SetString(UserProgress::kKey, R"({"coins":7})");
    EXPECT_EQ(UserProgress::Current().Coins(), 4) << "read once";
    ProcessState::Reset();
    EXPECT_FALSE(UserProgress::HasCurrent());
    EXPECT_EQ(UserProgress::Current().Coins(), 7) << "read afresh";
}

}  // namespace
}  // namespace brickyard
