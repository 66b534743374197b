// Cost of saving a game record after a turn, and of a launch, with a long undo history
// (a history lasts until a restart or a last chance clears it, so 10,000 points is a
// player's ordinary lifetime of play).
//
//   scripts/bench.sh GameState
//
// BM_SaveTurn is what a turn pays on the frame thread: before each timed save the turn
// changes the board and pushes one undo point (or steps back over one), so that every save
// writes and syncs; the save goes through UserProgress to a file store, in parts, and is
// handed to the store's writer, which commits and syncs it meanwhile (waited for, untimed,
// at the end). BM_SaveTurnCommitted times the save and its commit, synced, as a kill-safe
// turn costs in all. BM_NaiveSaveTurn is the baseline: the whole record built as a JSON
// document and dumped, one write with the store's journal and sync (WAL, a full sync per
// commit), after the same turns. BM_Launch builds the
// app on a stored record and asks its first answer. The others split the whole-text
// path up (as a record planted whole is read once).

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/DataDirectory.h"
#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "framework/GameState.h"
#include "framework/ProcessState.h"
#include "framework/UserProgress.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace {

using namespace brickyard;

constexpr const char* kGame = "NumberLines";

// A 9 x 9 number-lines board with every other cell taken (2 to 1024), three previews,
// and `points` undo points of the same size, each a number apart.
std::shared_ptr<GameState> Record(int points) {
    auto record = std::make_shared<GameState>();
    std::vector<std::int32_t> field(81);
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y)
            field[static_cast<std::size_t>(x * 9 + y)] =
                (x + y) % 2 == 0 ? 2 << ((x * 3 + y) % 10) : 0;
    }
    record->SetNextBricks({2, 4, 8});
    std::vector<std::size_t> taken;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != 0) taken.push_back(i);
    }
    for (int point = 0; point < points; ++point) {
        // The same cells stay taken, so the stored game is neither full nor lost.
        field[taken[static_cast<std::size_t>(point) % taken.size()]] = 2 << (point % 10);
        record->SetField(field);
        record->SetScore(point * 3);
        record->SaveGameState();
    }
    record->SetField(field);
    record->SetThemeId("NumberLinesNight");
    return record;
}

// One turn: the board changes, and an undo point is pushed on even turns and stepped
// back over on odd ones, so the history keeps its length.
void Turn(GameState& record, std::int64_t turn) {
    if (turn % 2 == 1 && record.UndoGameState()) return;
    record.SaveGameState();
    auto field = record.GetField();
    field[static_cast<std::size_t>(turn % 81)] = 2 << (turn % 7);
    record.SetField(field);
    record.SetScore(record.Score() + 2);
}

std::filesystem::path ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "brickyard-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
    return pattern;
}

// The process-wide store on a file in a fresh directory, removed again afterwards.
class ScratchProgress {
public:
    ScratchProgress() : dir_(ScratchDir()) { Open(); }
    ~ScratchProgress() {
        Close();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchProgress(const ScratchProgress&) = delete;
    ScratchProgress& operator=(const ScratchProgress&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    void Open() {
        ProcessState::Reset();
        PreferenceStore::SetInstance(
            std::make_unique<PreferenceStore>(DataDirectory::PreferenceFile(dir_)));
    }
    void Close() {
        ProcessState::Reset();
        PreferenceStore::SetInstance(nullptr);
    }

private:
    LogCapture quiet_;
    std::filesystem::path dir_;
};

void SaveTurns(benchmark::State& state, bool committed) {
    ScratchProgress scratch;
    auto& progress = UserProgress::Current();
    const auto record = Record(static_cast<int>(state.range(0)));
    progress.SetGameState(kGame, record);
    progress.SaveGameState(kGame);
    progress.SettleWrites();
    const auto failuresBefore = PreferenceStore::Instance().Failures();
    std::int64_t turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Turn(*record, turn++);
        state.ResumeTiming();
        progress.SaveGameState(kGame);
        if (committed) PreferenceStore::Instance().Drain();
    }
    progress.SettleWrites();
    if (PreferenceStore::Instance().Failures() != failuresBefore || progress.IsSaveFailing())
        state.SkipWithError("a save failed");
    state.counters["points"] = static_cast<double>(record->UndoCount());
}

void BM_SaveTurn(benchmark::State& state) {
    SaveTurns(state, false);
}
BENCHMARK(BM_SaveTurn)->Arg(0)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_SaveTurnCommitted(benchmark::State& state) {
    SaveTurns(state, true);
}
BENCHMARK(BM_SaveTurnCommitted)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

// The baseline: the whole text, as a document, with the store's journal and sync.
class NaiveStore {
public:
    explicit NaiveStore(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open");
        Exec(
            "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);");
        if (sqlite3_prepare_v2(db_,
                               "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                               -1, &upsert_, nullptr) != SQLITE_OK) {
            throw std::runtime_error("cannot prepare");
        }
    }
    ~NaiveStore() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    NaiveStore(const NaiveStore&) = delete;
    NaiveStore& operator=(const NaiveStore&) = delete;

    void Set(const std::string& key, const std::string& value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        if (rc != SQLITE_DONE) throw std::runtime_error("cannot write");
    }

private:
    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

void BM_NaiveSaveTurn(benchmark::State& state) {
    const auto dir = ScratchDir();
    {
        NaiveStore store(dir / "naive.sqlite3");
        const auto record = Record(static_cast<int>(state.range(0)));
        std::int64_t turn = 0;
        for (auto _ : state) {
            state.PauseTiming();
            Turn(*record, turn++);
            state.ResumeTiming();
            store.Set(kGame, ToJson(*record).dump());
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_NaiveSaveTurn)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

// Bytes the allocator has handed out and not had back.
double HeapInUse() {
    return static_cast<double>(mallinfo2().uordblks);
}

// From an app-less process to the first answer of the app built on a record with that
// many points, as play stored it. The heap the app holds then is counted too.
void BM_Launch(benchmark::State& state) {
    ScratchProgress scratch;
    {
        auto& progress = UserProgress::Current();
        progress.SetGameState(kGame, Record(static_cast<int>(state.range(0))));
        progress.SaveGameState(kGame);
        progress.SetCurrentGameId(kGame);
    }
    scratch.Close();
    double heap = 0;
    std::string answer;
    for (auto _ : state) {
        const double before = HeapInUse();
        auto app = std::make_unique<GameApp>(GameApp::Options{scratch.Dir(), 7, kGame, {}});
        std::ostringstream sink;
        HeadlessDriver driver(*app, sink);
        answer = driver.HandleLine(R"({"cmd":"state"})").dump();
        state.PauseTiming();
        heap = HeapInUse() - before;
        app.reset();
        state.ResumeTiming();
    }
    if (answer.find("\"board\"") == std::string::npos)
        state.SkipWithError(("no board: " + answer).c_str());
    state.counters["heap_MB"] = heap / (1024.0 * 1024.0);
}
BENCHMARK(BM_Launch)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SerialiseGameState(benchmark::State& state) {
    const auto record = Record(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(record->ToStoredText());
}
BENCHMARK(BM_SerialiseGameState)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadGameState(benchmark::State& state) {
    const std::string text = Record(static_cast<int>(state.range(0)))->ToStoredText();
    for (auto _ : state) {
        GameState read;
        FromJsonText(text, read);
        benchmark::DoNotOptimize(read.FieldSaves().size());
    }
}
BENCHMARK(BM_ReadGameState)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Only the parsing part of the read, for comparison.
void BM_ParseGameState(benchmark::State& state) {
    const std::string text = Record(static_cast<int>(state.range(0)))->ToStoredText();
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
}
BENCHMARK(BM_ParseGameState)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
