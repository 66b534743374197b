// Cost of saving a game record with a long undo history: the record is written whole
// (history included) after every turn, and the history only grows until it is cleared.
//
//   scripts/bench.sh GameState
//
// BM_SaveGameState is what a turn pays: serialising through UserProgress and one
// committed write to a file preference store. The others split it up and show the
// launch-time read (once per game and run).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/ProcessState.h"
#include "framework/UserProgress.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace {

using namespace brickyard;

constexpr const char* kGame = "NumberLines";

// A 9 x 9 board with three previews, with `points` undo points of the same size.
std::shared_ptr<GameState> Record(int points) {
    auto record = std::make_shared<GameState>();
    std::vector<std::int32_t> field(81);
    for (std::size_t i = 0; i < field.size(); ++i)
        field[i] = static_cast<std::int32_t>(1 << (i % 9)) % 513;
    record->SetNextBricks({2, 4, 8});
    for (int point = 0; point < points; ++point) {
        field[static_cast<std::size_t>(point % 81)] = point % 64;
        record->SetField(field);
        record->SetScore(point * 3);
        record->SaveGameState();
    }
    record->SetThemeId("NumberLinesNight");
    return record;
}

// The process-wide store on a file in a fresh directory, removed again afterwards.
class ScratchProgress {
public:
    ScratchProgress() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brickyard-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
        dir_ = pattern;
        ProcessState::Reset();
        PreferenceStore::SetInstance(
            std::make_unique<PreferenceStore>(dir_ / PreferenceStore::kFileName));
    }
    ~ScratchProgress() {
        ProcessState::Reset();
        PreferenceStore::SetInstance(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchProgress(const ScratchProgress&) = delete;
    ScratchProgress& operator=(const ScratchProgress&) = delete;

private:
    LogCapture quiet_;
    std::filesystem::path dir_;
};

void BM_SaveGameState(benchmark::State& state) {
    ScratchProgress scratch;
    auto& progress = UserProgress::Current();
    const auto record = Record(static_cast<int>(state.range(0)));
    progress.SetGameState(kGame, record);
    // A turn always changes the record; an unchanged one would not be written again.
    std::int32_t score = 0;
    for (auto _ : state) {
        record->SetScore(++score);
        progress.SaveGameState(kGame);
    }
    const auto bytes = static_cast<std::int64_t>(record->ToStoredText().size());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveGameState)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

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
