// The merged game's model playing random legal turns with no scene, as the simulator does.
//
//   scripts/bench.sh MergedModel
//
// Each turn asks for the legal moves, picks one and plays it whole (merges, chains,
// blasts, coins, the next deal and the record kept up to date). Play starts from a
// half-full board and starts over from it once the board is two-thirds full or lost, so
// the turns measured are those of a half-full board. Goal: at least 20,000 turns a
// second on one core.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "games/merged/MergedModel.h"
#include "platform/Random.h"

namespace {

using namespace brickyard;

// Twelve bricks, no group of three equal numbers touching.
const std::vector<std::int32_t> kHalfFull = {1, 2, 0, 4, 0, 3, 0, 5, 0, 6, 0, 4, 1,
                                             0, 2, 5, 0, 6, 0, 1, 0, 3, 0, 2, 4};

std::unique_ptr<MergedModel> HalfFullGame() {
    auto record = std::make_shared<GameState>();
    record->SetField(kHalfFull);
    record->SetNextBricks({3, 5});
    MergedModel::Rules rules;
    rules.coinProbability = 0.1f;
    auto model = std::make_unique<MergedModel>(rules, record);
    model->Begin();
    return model;
}

int Bricks(const MergedModel& model) {
    int count = 0;
    for (const std::int32_t cell : MergedModel::Flat(model.board())) count += cell > 0 ? 1 : 0;
    return count;
}

void BM_RandomTurnsHalfFull(benchmark::State& state) {
    Random::InitState(2027);
    std::mt19937 bot(7);
    std::unique_ptr<MergedModel> model = HalfFullGame();
    std::int64_t points = 0;
    for (auto _ : state) {
        if (model->IsGameOver() || Bricks(*model) > 16) model = HalfFullGame();
        const std::vector<GameMove> moves = model->LegalMoves();
        const GameMove& move =
            moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(bot)];
        points += model->Play(move)->points;
    }
    benchmark::DoNotOptimize(points);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomTurnsHalfFull);

}  // namespace
