#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "framework/GameState.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "platform/Log.h"
#include "support/ProgressFixture.h"
#include "support/StoreLock.h"

namespace brickyard {
namespace {

using namespace std::chrono_literals;

// The store as another process may leave it: locked for a while, and free again.
class UserProgressStoreFailureTest : public test::ProgressFixture {
protected:
    // A short timeout makes a write to the locked store give up after 10 ms, so the tests do not
    // sit out a long wait for each refusal.
    UserProgressStoreFailureTest() { Store().SetBusyTimeout(10ms); }

    std::string StoredProgress() const { return Store().GetString(UserProgress::kKey); }
    // Registers the record in memory without storing it. The caller gets the same object the
    // progress holds, so a later SetScore on it is what the next save writes.
    static std::shared_ptr<GameState> Register(const std::string& id, int score) {
        auto record = std::make_shared<GameState>();
        record->SetScore(score);
        UserProgress::Current().SetGameState(id, record);
        return record;
    }
};

TEST_F(UserProgressStoreFailureTest, ARefusedWriteIsKeptInMemoryAndTriedAgainWithTheNextWrite) {
    auto& progress = UserProgress::Current();
    const auto record = Register("NumberLines", 40);
    progress.SaveGameState("NumberLines");
    int notified = 0;
    progress.ProgressUpdate.Subscribe([&] { ++notified; });
    LogCapture log;
    {
        test::StoreLock lock(StoreFile());
        record->SetScore(48);
        // Each write is refused once the writer has tried it.
        EXPECT_NO_THROW(progress.SaveGameState("NumberLines"));
        progress.SettleWrites();
        EXPECT_NO_THROW(progress.SetCoins(5));
        progress.SettleWrites();
        EXPECT_EQ(progress.Coins(), 5);
        EXPECT_EQ(notified, 1) << "the change is announced all the same";
        EXPECT_TRUE(progress.IsSaveFailing());
        EXPECT_EQ(log.Errors().size(), 2u);
        EXPECT_EQ(StoredProgress(), "");
    }
    // The next write takes everything still unwritten with it.
    progress.OnItemPurchased("NumberLinesUndo");
    progress.SettleWrites();
    EXPECT_FALSE(progress.IsSaveFailing());
    EXPECT_EQ(StoredProgress(), StoredRecord::Text(progress));
    EXPECT_EQ(Store().GetString("NumberLines"), record->ToStoredText());
}

TEST_F(UserProgressStoreFailureTest, ACoinWonWithAGameIsStoredWithItsRecordOnly) {
    auto& progress = UserProgress::Current();
    const auto record = Register("Block1010", 0);
    progress.SaveGameState("Block1010");
    // Stores the progress with zero coins, which gives the comparisons below a text that really
    // exists.
    progress.Save();
    const std::string before = StoredProgress();
    // Changes the coins in memory and leaves the write to the next save of a game. Stored at once,
    // the coin would survive a crash that loses the board it was won with.
    progress.SetCoinsWithNextGameSave(1);
    EXPECT_EQ(progress.Coins(), 1);
    EXPECT_EQ(StoredProgress(), before) << "no coin without its board";
    record->SetScore(3);
    {
        test::StoreLock lock(StoreFile());
        progress.SaveGameState("Block1010");
        EXPECT_EQ(StoredProgress(), before) << "neither, when the store refuses";
    }
    // The same call again, now with the store free, writes the coin and the record with score 3.
    progress.SaveGameState("Block1010");
    EXPECT_NE(StoredProgress().find("\"coins\":1"), std::string::npos);
    EXPECT_EQ(Store().GetString("Block1010"), record->ToStoredText());
}

TEST_F(UserProgressStoreFailureTest, ATextEqualToWhatTheKeyHoldsIsNotWrittenAgain) {
    auto& progress = UserProgress::Current();
    const auto record = Register("NumberLines", 8);
    progress.SaveGameState("NumberLines");
    // Changed behind the progress's back, so that a second write would show.
    Store().SetString("NumberLines", "marker");
    // The record still gives the text that was last written, so the save is skipped and the marker
    // stays. The comparison is with the text the progress remembers; comparing with the store's
    // present content would find a difference and overwrite the marker.
    progress.SaveGameState("NumberLines");
    EXPECT_EQ(Store().GetString("NumberLines"), "marker");
    // A new score changes the text, so the next save does write and replaces the marker.
    record->SetScore(9);
    progress.SaveGameState("NumberLines");
    EXPECT_EQ(Store().GetString("NumberLines"), record->ToStoredText());
}

// The screen retries refused writes now and then, without waiting for the next move; a
// retry never stores coins apart from the board they wait for.
TEST_F(UserProgressStoreFailureTest, ARetryStoresWhatWasRefusedOnceTheStoreIsFree) {
    auto& progress = UserProgress::Current();
    const auto record = Register("Make10", 2);
    progress.SaveGameState("Make10");
    {
        test::StoreLock lock(StoreFile());
        record->SetScore(12);
        progress.SaveGameState("Make10");
        progress.SetCoins(9);
        progress.SettleWrites();
        progress.RetryRefusedWrites();
        progress.SettleWrites();
        EXPECT_TRUE(progress.IsSaveFailing()) << "still locked";
    }
    progress.RetryRefusedWrites();
    progress.SettleWrites();
    EXPECT_FALSE(progress.IsSaveFailing());
    EXPECT_EQ(Store().GetString("Make10"), record->ToStoredText());
    EXPECT_EQ(StoredProgress(), StoredRecord::Text(progress));

    {
        test::StoreLock lock(StoreFile());
        progress.SetCoins(10);
        progress.SettleWrites();
    }
    const std::string before = StoredProgress();
    progress.SetCoinsWithNextGameSave(11);
    progress.RetryRefusedWrites();
    EXPECT_EQ(StoredProgress(), before) << "the coin waits for its board";
    record->SetScore(20);
    progress.SaveGameState("Make10");
    EXPECT_NE(StoredProgress().find("\"coins\":11"), std::string::npos);
}

// A store that may only be read (OpenForPlay's stand-in here) shows the save notice from
// the start, before any write was tried.
TEST_F(UserProgressStoreFailureTest, AStoreThatRefusesEveryWriteIsReportedAtOnce) {
    PreferenceStore::SetInstance(
        std::make_unique<PreferenceStore>(StoreFile(), PreferenceStore::Standin{"a test"}));
    EXPECT_TRUE(UserProgress::Current().IsSaveFailing());
    UserProgress::Current().SetCoins(4);
    EXPECT_EQ(UserProgress::Current().Coins(), 4);
    EXPECT_FALSE(Store().HasKey(UserProgress::kKey));
}

// Damaged stored text that a locked (or read-only) store will not let be kept aside stays
// where it is: the game plays a fresh record and never writes it over in this run.
TEST_F(UserProgressStoreFailureTest, DamagedTextThatCannotBeKeptAsideIsNotWrittenOver) {
    Store().SetString(UserProgress::kKey, "{\"coins\":");
    Store().SetString("Get11", "[not a record");
    Restart();
    Store().SetBusyTimeout(10ms);
    {
        test::StoreLock lock(StoreFile());
        EXPECT_EQ(UserProgress::Current().Coins(), 0);
        EXPECT_NE(UserProgress::Current().GetGameState("Get11"), nullptr);
        EXPECT_TRUE(UserProgress::Current().IsSaveFailing());
    }
    UserProgress::Current().SetCoins(3);
    UserProgress::Current().SaveGameState("Get11");
    EXPECT_EQ(StoredProgress(), "{\"coins\":");
    EXPECT_EQ(Store().GetString("Get11"), "[not a record");
}

}  // namespace
}  // namespace brickyard
