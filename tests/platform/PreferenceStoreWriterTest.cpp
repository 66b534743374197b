#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "support/StoreLock.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

using namespace std::chrono_literals;
using Texts = std::vector<std::pair<std::string, PreferenceStore::Text>>;

// Turn i as a game hands it over: two keys that belong together, and a history kept in
// parts that gains item i, built on the parts of turn i - 1 being stored.
Texts Turn(int i) {
    const std::string n = std::to_string(i);
    PreferenceStore::PartedText parts{"{\"h\":[],\"n\":" + n + "}",
                                      {{6, static_cast<std::size_t>(i), {"\"" + n + "\""}}}};
    return {{"a", n}, {"b", n}, {"history", std::move(parts)}};
}

std::string History(int i) {
    std::string items;
    for (int item = 0; item <= i; ++item) {
        items += (item > 0 ? ",\"" : "\"") + std::to_string(item) + "\"";
    }
    return "{\"h\":[" + items + "],\"n\":" + std::to_string(i) + "}";
}

// Which turn the store holds, checking that it holds it whole: nullopt when none.
std::optional<int> WholeTurn(const PreferenceStore& store) {
    if (!store.HasKey("a")) {
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_FALSE(store.HasKey("history"));
        return std::nullopt;
    }
    const int a = std::stoi(store.GetString("a"));
    EXPECT_EQ(store.GetString("b"), store.GetString("a"));
    EXPECT_EQ(store.GetString("history"), History(a));
    return a;
}

class PreferenceStoreWriterTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::filesystem::path file = dir / PreferenceStore::kFileName;
};

TEST_F(PreferenceStoreWriterTest, HandOversLandInOrderAndEveryReadSeesThem) {
    PreferenceStore store(file);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(store.Submit(Turn(i)), static_cast<std::uint64_t>(i) + 1);
        if (i % 50 == 7) {
            EXPECT_EQ(store.GetString("a"), std::to_string(i)) << "a read waits for the writer";
            EXPECT_EQ(store.GetItems("history", 0).size(), static_cast<std::size_t>(i) + 1);
            EXPECT_EQ(store.LastCommitted(), static_cast<std::uint64_t>(i) + 1);
        }
    }
    // A write of the caller's own goes after them, and so does a whole text over parts.
    store.SetString("b", "mine");
    EXPECT_EQ(store.GetString("b"), "mine");
    store.Submit({{"history", std::string("whole")}});
    EXPECT_EQ(store.Get("history"), PreferenceStore::Value(std::string("whole")));
    EXPECT_TRUE(store.GetItems("history", 0).empty());
    EXPECT_FALSE(store.HasCommitFailure());
}

TEST_F(PreferenceStoreWriterTest, AnObserverOfEveryCommitSeesWholeHandOversOnly) {
    PreferenceStore store(file);
    std::vector<int> seen;
    const Subscription watch = store.Committed.Subscribe([&] {
        // The first commit takes its time, so that the hand-overs after it queue up.
        if (seen.empty()) std::this_thread::sleep_for(50ms);
        const auto turn = WholeTurn(store);
        seen.push_back(turn ? *turn : -1);
    });
    constexpr int kTurns = 300;
    for (int i = 0; i < kTurns; ++i) store.Submit(Turn(i));
    store.Drain();
    store.Committed.Unsubscribe(watch);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), kTurns - 1);
    EXPECT_LT(seen.size(), static_cast<std::size_t>(kTurns)) << "queued turns share a commit";
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]) << i;
}

TEST_F(PreferenceStoreWriterTest, ARefusedCommitRefusesTheHandOversAfterItUntilItIsTaken) {
    PreferenceStore store(file);
    store.SetBusyTimeout(10ms);
    store.Submit(Turn(0));
    store.Drain();
    {
        test::StoreLock lock(file);
        store.Submit(Turn(1));
        store.Submit(Turn(2));
        store.Drain();
    }
    EXPECT_TRUE(store.HasCommitFailure());
    EXPECT_GE(store.Failures(), 1u);
    // Free again, but turn 3 builds on turns 1 and 2: it must not land.
    store.Submit(Turn(3));
    EXPECT_EQ(WholeTurn(store), 0);
    EXPECT_EQ(store.LastCommitted(), 1u);

    const auto why = store.TakeCommitFailure();
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("cannot begin writing \"a\""), std::string::npos) << *why;
    EXPECT_FALSE(store.HasCommitFailure());
    EXPECT_FALSE(store.TakeCommitFailure());
    // Built again on what the store holds, turn 1 lands.
    EXPECT_EQ(store.Submit(Turn(1)), 5u);
    EXPECT_EQ(WholeTurn(store), 1);
    EXPECT_EQ(store.LastCommitted(), 5u);
}

TEST_F(PreferenceStoreWriterTest, AStoreThatRefusesEveryWriteRefusesAHandOverAtOnce) {
    PreferenceStore store(file, PreferenceStore::Standin{"a test"});
    EXPECT_THROW(store.Submit(Turn(0)), PreferenceStoreError);
    EXPECT_FALSE(store.HasCommitFailure());
    EXPECT_FALSE(store.HasKey("a"));
}

TEST_F(PreferenceStoreWriterTest, TheStoreClosesOnlyOnceEveryHandOverIsCommitted) {
    {
        PreferenceStore store(file);
        for (int i = 0; i < 100; ++i) store.Submit(Turn(i));
    }
    const PreferenceStore reopened(file);
    EXPECT_EQ(WholeTurn(reopened), 99);
}

TEST_F(PreferenceStoreWriterTest, AHandOverAfterTheFolderWasDeletedWritesTheStoreBackWhole) {
    const auto folder = dir / "data";
    std::filesystem::create_directory(folder);
    const auto path = folder / PreferenceStore::kFileName;
    {
        const LogCapture log;
        PreferenceStore store(path);
        store.Submit(Turn(0));
        store.Drain();
        std::filesystem::remove_all(folder);
        // The writer finds the file gone and copies the store back before it commits.
        store.Submit(Turn(1));
        store.Drain();
        EXPECT_FALSE(store.HasCommitFailure());
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    const PreferenceStore reopened(path);
    EXPECT_EQ(WholeTurn(reopened), 1);
}

TEST_F(PreferenceStoreWriterTest, AKillLosesTheLastHandOversWholeAndNeverPartOfOne) {
    for (const int killAfter : {1, 5, 40, 400}) {
        test::TempDir round;
        const auto path = round / PreferenceStore::kFileName;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            try {
                PreferenceStore store(path);
                store.Submit(Turn(0));
                store.Drain();
                for (int i = 1; i <= killAfter; ++i) store.Submit(Turn(i));
            } catch (...) {
                ::_exit(1);
            }
            // Killed with hand-overs in flight, perhaps in the middle of a sync.
            ::kill(::getpid(), SIGKILL);
            ::_exit(2);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << killAfter;
        const PreferenceStore store(path);
        const auto turn = WholeTurn(store);
        ASSERT_TRUE(turn) << "the turn waited for survives";
        EXPECT_GE(*turn, 0);
        EXPECT_LE(*turn, killAfter);
    }
}

}  // namespace
}  // namespace brickyard
