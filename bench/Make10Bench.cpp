// The Make-10 game's model, as the simulator plays it: random legal turns (each one the
// legal moves listed, one played whole: its merges, its deal, its game-over test), and
// the game-over search alone on a nearly full board.
//
//   scripts/bench.sh Make10
//
// The random walk starts new games as it loses them (a restart drops the undo points),
// so its boards are on average about half full; the "bricks" counter says how full.
// The nearly full board is all 1s but for a 2 x 2 hole in the upper right corner; three
// squares wait, and the search reaches the hole, the only fit, near its end.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "games/make10/Make10Model.h"
#include "platform/Random.h"

namespace {

using namespace brickyard;

constexpr std::int32_t kSquare = 4;

std::unique_ptr<Make10Model> NewGame() {
    auto model =
        std::make_unique<Make10Model>(Make10Model::Settings{}, std::make_shared<GameStateMake10>());
    model->Start();
    return model;
}

void BM_RandomTurns(benchmark::State& state) {
    Random::InitState(1);
    std::mt19937 bot(7);
    std::unique_ptr<Make10Model> model = NewGame();
    std::int64_t bricks = 0;
    for (auto _ : state) {
        if (model->IsGameOver()) {
            model->Record()->Reset();
            model->Start();
        }
        const std::vector<GameMove> moves = model->LegalMoves();
        benchmark::DoNotOptimize(model->Play(moves[bot() % moves.size()]));
        for (std::int32_t x = 0; x < 6; ++x) {
            for (std::int32_t y = 0; y < 6; ++y) bricks += model->Cells().at(x, y) != 0 ? 1 : 0;
        }
    }
    state.counters["turns"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bricks"] = static_cast<double>(bricks) /
                               static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(BM_RandomTurns);

void BM_NothingElseFitsSearch(benchmark::State& state) {
    std::vector<std::int32_t> field(36, 1);
    for (std::int32_t x = 4; x < 6; ++x) {
        for (std::int32_t y = 4; y < 6; ++y) field[static_cast<std::size_t>(x * 6 + y)] = 0;
    }
    auto record = std::make_shared<GameStateMake10>();
    record->SetField(field);
    record->SetFigures({kSquare, kSquare, kSquare},
                       {{{1, 2, 3, 4}}, {{1, 2, 3, 4}}, {{1, 2, 3, 4}}}, {0.0f, 0.0f, 0.0f});
    Make10Model model(Make10Model::Settings{}, record);
    model.Start();
    for (auto _ : state) benchmark::DoNotOptimize(model.AnythingFits());
    if (!model.AnythingFits()) state.SkipWithError("a square should have fitted");
}
BENCHMARK(BM_NothingElseFitsSearch);

}  // namespace
