// Random turns on the number-lines model alone, as a simulator plays it: the legal moves
// of a half-full board and one of them played to the turn's end.
// Run: build/<release dir>/bench/NumberLinesModelBench
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "games/number_lines/NumberLinesModel.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

// A board about half full of small numbers with no group ready to merge, and its record.
std::unique_ptr<NumberLinesModel> HalfFull(bool hexagonal, std::mt19937& rng) {
    NumberLinesModel::Settings rules;
    rules.hexagonal = hexagonal;
    rules.size = hexagonal ? Coords{7, 8} : Coords{9, 9};
    rules.coinProbability = 0.1f;
    std::vector<std::int32_t> field(static_cast<std::size_t>(rules.size.x * rules.size.y), 0);
    // Numbers that differ from the cell below and the one to the left never form a group
    // of four on squares, nor on hexagons where only two more neighbours touch.
    for (std::int32_t x = 0; x < rules.size.x; ++x) {
        for (std::int32_t y = 0; y < rules.size.y; ++y) {
            if (rng() % 2 != 0) continue;
            field[static_cast<std::size_t>(x * rules.size.y + y)] = 1 << ((x + 2 * y) % 6);
        }
    }
    auto record = std::make_shared<GameState>();
    record->SetField(field);
    record->SetNextBricks({1, 2, 4});
    auto model = std::make_unique<NumberLinesModel>(rules, record);
    model->Begin();
    return model;
}

void BM_RandomTurn(benchmark::State& state) {
    const bool hexagonal = state.range(0) != 0;
    std::mt19937 rng(1);
    Random::InitState(1);
    std::unique_ptr<NumberLinesModel> model = HalfFull(hexagonal, rng);
    int turns = 0;
    for (auto _ : state) {
        std::vector<GameMove> moves = model->LegalMoves();
        // Back to a half-full board now and then, and whenever the game is lost.
        if (moves.empty() || ++turns % 20 == 0) {
            state.PauseTiming();
            model = HalfFull(hexagonal, rng);
            moves = model->LegalMoves();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(model->Play(moves[rng() % moves.size()]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomTurn)->Arg(0)->Arg(1)->ArgName("hexagonal");

}  // namespace
}  // namespace brickyard
