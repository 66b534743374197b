#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "framework/GameState.h"
#include "framework/UserProgress.h"
#include "support/ProgressFixture.h"
#include "support/StoreLock.h"

namespace brickyard {
namespace {

using namespace std::chrono_literals;

constexpr const char* kGame = "NumberLines";

// Saves are handed to the store's writer: the frame goes on while they commit, and later
// saves are built on earlier ones as if they had landed.
class UserProgressHandOverTest : public test::ProgressFixture {
protected:
    UserProgressHandOverTest() { Store().SetBusyTimeout(10ms); }

    // One turn: an undo point, then the board it leads to, saved.
    static void Turn(GameState& record, int n) {
        record.SaveGameState();
        record.SetField({n, n + 1, 0, 2 * n});
        record.SetScore(record.Score() + n);
        UserProgress::Current().SaveGameState(kGame);
    }
    static void Undo(GameState& record) {
        ASSERT_TRUE(record.UndoGameState());
        UserProgress::Current().SaveGameState(kGame);
    }
};

TEST_F(UserProgressHandOverTest, ARefusedSaveIsWrittenAgainFromWhatTheStoreHolds) {
    const struct {
        const char* name;
        bool deferred;   // the history as a launch leaves it: still in the store
        bool landFirst;  // the first save of the window lands, the ones after it do not
    } cases[] = {
        {"all refused", false, false},
        {"the first landed", false, true},
        {"read at launch, all refused", true, false},
        {"read at launch, the first landed", true, true},
    };
    for (const auto& c : cases) {
        Restart();
        Store().DeleteAll();
        Restart();
        Store().SetBusyTimeout(10ms);
        auto record = std::make_shared<GameState>();
        UserProgress::Current().SetGameState(kGame, record);
        for (int n = 1; n <= 3; ++n) Turn(*record, n);
        if (c.deferred) {
            Restart();
            Store().SetBusyTimeout(10ms);
            record = UserProgress::Current().GetGameState(kGame);
            ASSERT_TRUE(record);
        }
        auto& progress = UserProgress::Current();

        std::unique_ptr<test::StoreLock> lock;
        if (c.landFirst) {
            // Locked from the writer itself, right after the first commit.
            const Subscription watch = Store().Committed.Subscribe([&] {
                if (!lock) lock = std::make_unique<test::StoreLock>(StoreFile());
            });
            Turn(*record, 4);
            Store().Drain();
            Store().Committed.Unsubscribe(watch);
            ASSERT_TRUE(lock) << c.name;
        } else {
            lock = std::make_unique<test::StoreLock>(StoreFile());
            Turn(*record, 4);
        }
        // Built while the save before is in flight, each on the one before.
        Turn(*record, 5);
        Undo(*record);
        Undo(*record);
        Turn(*record, 6);
        progress.SettleWrites();
        EXPECT_TRUE(progress.IsSaveFailing()) << c.name;
        lock.reset();

        Turn(*record, 7);
        progress.SettleWrites();
        EXPECT_FALSE(progress.IsSaveFailing()) << c.name;
        const std::string expected = record->ToStoredText();
        EXPECT_EQ(Store().GetString(kGame), expected) << c.name;

        // A launch reads the same record back, undo points and all.
        Restart();
        const auto resumed = UserProgress::Current().GetGameState(kGame);
        ASSERT_TRUE(resumed);
        EXPECT_EQ(resumed->UndoCount(), record->UndoCount()) << c.name;
        EXPECT_EQ(resumed->ToStoredText(), expected) << c.name;
    }
}

TEST_F(UserProgressHandOverTest, TheCoinsOfARefusedTurnGoAgainWithItsBoard) {
    auto record = std::make_shared<GameState>();
    auto& progress = UserProgress::Current();
    progress.SetGameState(kGame, record);
    Turn(*record, 1);
    {
        test::StoreLock lock(StoreFile());
        progress.SetCoinsWithNextGameSave(7);
        Turn(*record, 2);
        progress.SettleWrites();
    }
    EXPECT_EQ(Store().GetString(UserProgress::kKey).find("\"coins\":7"), std::string::npos);
    Turn(*record, 3);
    progress.SettleWrites();
    EXPECT_NE(Store().GetString(UserProgress::kKey).find("\"coins\":7"), std::string::npos);
    EXPECT_EQ(Store().GetString(kGame), record->ToStoredText());
}

}  // namespace
}  // namespace brickyard
