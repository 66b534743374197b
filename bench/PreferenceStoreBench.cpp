// Cost of one committed write of a whole text to the preference store on a real file
// (what the progress record and a planted record pay; a game record's turn writes its
// head and changed undo points, see the GameState benchmark).
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build/rel
//   build/rel/bench/PreferenceStoreBench

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/PreferenceStore.h"

namespace {

using brickyard::PreferenceStore;

// A store in a fresh directory, removed again afterwards.
class ScratchStore {
  public:
    ScratchStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brickyard-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create " + pattern);
        dir_ = pattern;
        store_ = std::make_unique<PreferenceStore>(dir_ / PreferenceStore::kFileName);
    }
    ~ScratchStore() {
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    PreferenceStore& Store() { return *store_; }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<PreferenceStore> store_;
};

std::string Text(std::size_t size) {
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

void BM_SetString(benchmark::State& state) {
    ScratchStore scratch;
    std::string value = Text(static_cast<std::size_t>(state.range(0)));
    char mark = 'a';
    for (auto _ : state) {
        value[0] = mark = mark == 'z' ? 'a' : static_cast<char>(mark + 1);
        scratch.Store().SetString("NumberLines", value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SetString)->Arg(16)->Arg(300 * 1024)->Unit(benchmark::kMicrosecond);

void BM_GetString(benchmark::State& state) {
    ScratchStore scratch;
    scratch.Store().SetString("NumberLines", Text(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(scratch.Store().GetString("NumberLines"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_GetString)->Arg(16)->Arg(300 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace
