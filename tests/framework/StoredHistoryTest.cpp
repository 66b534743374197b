// A game record saved in parts (its undo points as items of their own) and read back at
// launch without its undo points: what the store holds must be, byte for byte, the text
// of the record as a whole, whatever sequence of pushes, step backs, clears, launches and
// kills led there.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "framework/DerivedGameState.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "support/ProgressFixture.h"

namespace brickyard {
namespace {

constexpr const char* kGame = "NumberLines";

struct FallSave {
    std::int32_t falling = 0;
    template <class V>
    void Visit(V& v) {
        v("falling", falling);
    }
};

// A derived record, as the games keep theirs: two undo lists in step.
class FallState : public DerivedGameState<FallState, FallSave> {
public:
    std::int32_t falling = 0;

    template <class V>
    void Visit(V& v) {
        GameState::Visit(v);
        v("saves", saves);
        v("falling", falling);
    }

protected:
    FallSave MakeSave() const override { return FallSave{falling}; }
    void ApplySave(FallSave save) override { falling = save.falling; }
};

// One step of play on a record: P a move (an undo point, then a new board), U a step
// back, C a clear.
void Play(FallState& record, char step, int n) {
    switch (step) {
        case 'P':
            record.SaveGameState();
            record.SetField({n, n + 1, 0, n * 2});
            record.SetNextBricks({n % 3});
            record.SetScore(record.Score() + n);
            record.falling = n * 10;
            break;
        case 'U':
            record.UndoGameState();
            break;
        case 'C':
            record.ClearSave();
            break;
    }
}

class StoredHistoryTest : public test::ProgressFixture {
protected:
    // The record this "process" plays: read from the store (undo points left there) or,
    // when none is stored, a new one.
    std::shared_ptr<FallState> Launch() {
        auto& progress = UserProgress::Current();
        auto record = progress.GetGameState<FallState>(kGame);
        if (!record) {
            record = std::make_shared<FallState>();
            progress.SetGameState(kGame, record);
        }
        return record;
    }

    static std::string Stored() { return Store().GetString(kGame, "(absent)"); }
};

// Each step: P, U, C as above; R a new launch on the same file; a save after every play
// step. The mirror plays the same steps in memory, never stored.
TEST_F(StoredHistoryTest, TheStoredTextIsTheWholeRecordAfterEverySequenceAndKill) {
    const std::vector<std::string> sequences = {
        "PPP",    "PPUP",  "PPUUUP", "PPCP",      "PCUPU",
        "PPRUUP", "PPRCP", "PRPRUU", "PPPRUPRUU", "PPUPCPPRU",
    };
    for (const std::string& steps : sequences) {
        // Killed after the save of step `cut` (before any step when 0), then resumed.
        for (std::size_t cut = 0; cut <= steps.size(); ++cut) {
            Restart();
            Store().DeleteAll();
            // The child opens the file itself: a connection is not shared across a fork.
            ProcessState::Reset();
            PreferenceStore::SetInstance(nullptr);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                Open();
                auto record = Launch();
                for (std::size_t i = 0; i < cut; ++i) {
                    if (steps[i] == 'R') {
                        Restart();
                        record = Launch();
                        continue;
                    }
                    Play(*record, steps[i], static_cast<int>(i) + 1);
                    UserProgress::Current().SaveGameState(kGame);
                }
                // Killed once the saves are in the file: what a kill in flight loses is
                // another test's.
                UserProgress::Current().SettleWrites();
                ::kill(::getpid(), SIGKILL);
                ::_exit(3);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << steps << " cut " << cut;

            Restart();
            FallState mirror;
            const auto expect = [&](std::size_t done) {
                const std::string where =
                    steps + " cut " + std::to_string(cut) + " after " + std::to_string(done);
                if (done == 0 || steps.find_first_not_of('R') >= done) {
                    ASSERT_EQ(Stored(), "(absent)") << where;
                    return;
                }
                ASSERT_EQ(Stored(), mirror.ToStoredText()) << where;
                const auto all = Store().All();
                ASSERT_EQ(all.size(), 1u);
                EXPECT_EQ(all[0].second, PreferenceStore::Value(mirror.ToStoredText())) << where;
            };
            for (std::size_t i = 0; i < cut; ++i) {
                if (steps[i] != 'R') Play(mirror, steps[i], static_cast<int>(i) + 1);
            }
            expect(cut);
            auto record = Launch();
            for (std::size_t i = cut; i < steps.size(); ++i) {
                if (steps[i] == 'R') {
                    Restart();
                    record = Launch();
                } else {
                    Play(mirror, steps[i], static_cast<int>(i) + 1);
                    Play(*record, steps[i], static_cast<int>(i) + 1);
                    UserProgress::Current().SaveGameState(kGame);
                }
                expect(i + 1);
                EXPECT_EQ(record->UndoCount(), mirror.UndoCount()) << steps;
            }
            EXPECT_EQ(record->ToStoredText(), mirror.ToStoredText()) << steps << " cut " << cut;
        }
    }
}

// 40 moves, as play leaves them.
std::shared_ptr<FallState> Played(int moves) {
    auto record = std::make_shared<FallState>();
    for (int n = 1; n <= moves; ++n) Play(*record, n % 7 == 0 ? 'U' : 'P', n);
    return record;
}

TEST_F(StoredHistoryTest, ARecordPlantedWholeAndOneWrittenByPlayReadTheSame) {
    const auto played = Played(40);
    UserProgress::Current().SetGameState(kGame, played);
    UserProgress::Current().SaveGameState(kGame);
    const std::string whole = played->ToStoredText();
    ASSERT_EQ(Stored(), whole);
    Store().SetString("Get11", whole);  // as `prefs set` plants it
    EXPECT_EQ(Store().GetString("Get11"), whole);

    Restart();
    auto& progress = UserProgress::Current();
    const auto fromPlay = progress.GetGameState<FallState>(kGame);
    const auto planted = progress.GetGameState<FallState>("Get11");
    ASSERT_TRUE(fromPlay && planted);
    EXPECT_EQ(fromPlay->UndoCount(), planted->UndoCount());
    EXPECT_EQ(fromPlay->ToStoredText(), whole);
    EXPECT_EQ(planted->ToStoredText(), whole);
    for (auto* record : {fromPlay.get(), planted.get()}) {
        ASSERT_TRUE(record->UndoGameState());
        EXPECT_EQ(record->Score(), played->FieldSaves().back().score);
        EXPECT_EQ(record->falling, played->Saves().back().falling);
    }
    // The planted one, written by play from now on, stores the same text as the other.
    progress.SaveGameState(kGame);
    progress.SaveGameState("Get11");
    EXPECT_EQ(Stored(), Store().GetString("Get11"));
}

TEST_F(StoredHistoryTest, AnUndoAfterALaunchRestoresExactlyTheStoredPoint) {
    const auto played = Played(12);
    UserProgress::Current().SetGameState(kGame, played);
    UserProgress::Current().SaveGameState(kGame);
    const GameSave last = played->FieldSaves().back();
    const FallSave lastOwn = played->Saves().back();

    Restart();
    const auto record = Launch();
    EXPECT_EQ(record->UndoCount(), played->UndoCount());
    EXPECT_EQ(record->Score(), played->Score());
    // A move of this run and its step back never read the stored points.
    Play(*record, 'P', 99);
    UserProgress::Current().SaveGameState(kGame);
    ASSERT_TRUE(record->UndoGameState());
    EXPECT_EQ(record->GetField(), played->GetField());
    ASSERT_TRUE(record->UndoGameState());
    EXPECT_EQ(record->Score(), last.score);
    EXPECT_EQ(record->GetField(), last.field);
    EXPECT_EQ(record->GetNextBricks(), last.nextBricks);
    EXPECT_EQ(record->falling, lastOwn.falling);
    UserProgress::Current().SaveGameState(kGame);
    Play(*played, 'P', 99);
    played->UndoGameState();
    played->UndoGameState();
    EXPECT_EQ(Stored(), played->ToStoredText());
}

// Rewrites stored item `position` of list `list` behind the store's back.
void DamageItem(const std::filesystem::path& file, int list, int position, const char* text) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string sql = "UPDATE prefs_items SET value = '" + std::string(text) +
                            "' WHERE list = " + std::to_string(list) +
                            " AND position = " + std::to_string(position);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);
}

TEST_F(StoredHistoryTest, ADamagedUndoPointIsKeptAsideWithTheWholeTextAndTheHistoryStartsAfresh) {
    const struct {
        const char* name;
        int list;
        const char* text;
    } cases[] = {
        {"not JSON", 0, "{\"score\":"},
        {"a member of the wrong type", 0, "{\"score\":\"many\"}"},
        {"the game's own list", 1, "[1]"},
    };
    for (const auto& c : cases) {
        Restart();
        Store().DeleteAll();
        Restart();
        const auto played = Played(5);
        UserProgress::Current().SetGameState(kGame, played);
        UserProgress::Current().SaveGameState(kGame);
        UserProgress::Current().SettleWrites();
        DamageItem(StoreFile(), c.list, 1, c.text);
        const std::string damaged = Stored();
        ASSERT_NE(damaged, played->ToStoredText());

        Restart();
        const auto record = Launch();
        // The launch reads the board only: the damage is not seen yet.
        EXPECT_EQ(record->Score(), played->Score()) << c.name;
        EXPECT_FALSE(Store().HasKey(StoredRecord::DamagedKey(kGame))) << c.name;
        EXPECT_FALSE(record->UndoGameState()) << c.name;
        EXPECT_EQ(Store().GetString(StoredRecord::DamagedKey(kGame)), damaged) << c.name;
        EXPECT_EQ(record->UndoCount(), 0u) << c.name;
        EXPECT_TRUE(record->Saves().empty()) << c.name;
        EXPECT_EQ(record->GetField(), played->GetField()) << c.name;
        UserProgress::Current().SaveGameState(kGame);
        played->ClearSave();
        EXPECT_EQ(Stored(), played->ToStoredText()) << c.name;
    }
}

}  // namespace
}  // namespace brickyard
