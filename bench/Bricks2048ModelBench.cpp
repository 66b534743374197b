// Turns of the 2048-bricks model with no scene, as a simulator plays them.
//
//   scripts/bench.sh Bricks2048Model
//
// BM_RandomTurnHalfFull plays random legal moves (the falling brick steered to a random
// reachable column and dropped: landing, merges, falls, the next brick) from a half-full
// board, starting that board afresh whenever the game is lost; items per second is turns
// per second on one core. Goal: at least 20,000.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "games/bricks2048/Bricks2048Model.h"
#include "games/bricks2048/GameState2048Bricks.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace {

using namespace brickyard;

// The lower half of the 5 x 7 board (rows 0 to 2) in numbers no two neighbours share.
std::vector<std::int32_t> HalfFullField() {
    const std::int32_t numbers[] = {2, 4, 8, 16, 32, 64};
    std::vector<std::int32_t> field(35, 0);
    for (std::int32_t x = 0; x < 5; ++x) {
        for (std::int32_t y = 0; y < 3; ++y)
            field[static_cast<std::size_t>(x * 7 + y)] = numbers[(x + 2 * y) % 6];
    }
    return field;
}

std::unique_ptr<Bricks2048Model> HalfFullGame() {
    auto record = std::make_shared<GameState2048Bricks>();
    record->SetField(HalfFullField());
    record->SetCurrentBrick(2);
    record->SetNextBrick(4);
    auto model = std::make_unique<Bricks2048Model>(Bricks2048Model::Settings{}, record);
    model->StartGame();
    return model;
}

void BM_RandomTurnHalfFull(benchmark::State& state) {
    Random::InitState(1);
    std::mt19937 pick(3);
    std::unique_ptr<Bricks2048Model> model = HalfFullGame();
    std::int64_t games = 0;
    for (auto _ : state) {
        if (model->IsGameOver()) {
            model = HalfFullGame();
            ++games;
        }
        const std::vector<GameMove> moves = model->LegalMoves();
        const GameMove& move =
            moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(pick)];
        benchmark::DoNotOptimize(model->Play(move));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_RandomTurnHalfFull);

}  // namespace
