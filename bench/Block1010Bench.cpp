// The 1010 game's model, which a tool plays with no screen: a random turn on a half-full
// board, and the game-over test on a nearly full one.
//
//   scripts/bench.sh Block1010
//
// BM_RandomTurn plays one random legal move per iteration: the legal moves listed, one
// picked, the turn played whole (its line clears, the new deal, the game-over test and
// the record written). A lost game starts again on the next of a set of half-full boards.
// The goal is at least 20,000 turns a second on one core (items_per_second).
//
// BM_AnythingFits is the game-over test after a placement on a nearly full board: only
// isolated single cells and one 2 x 2 hole in the upper right corner are free. Two large
// figures (T and S) fit nowhere; the square fits only in the hole, which the search
// reaches last.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "games/block1010/Block1010Model.h"
#include "games/block1010/Figures1010.h"
#include "platform/Random.h"

namespace {

using namespace brickyard;
using Figure = Block1010Model::Figure;

constexpr std::int32_t kT = 10;
constexpr std::int32_t kS = 8;
constexpr std::int32_t kSquare = 5;

Block1010Model::Settings Rules() {
    Block1010Model::Settings rules;
    rules.coinProbability = 0.1f;
    return rules;
}

// A board with about half its cells taken and no full line, and three dealt figures.
struct Position {
    Block1010Model::Board board{10, 10};
    std::vector<Figure> figures;
};

Position HalfFull(std::mt19937& pick) {
    Position position;
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> colour(1, 5);
    for (std::int32_t x = 0; x < 10; ++x) {
        for (std::int32_t y = 0; y < 10; ++y) {
            // The diagonal stays free, so no line is full.
            if (x != y && coin(pick)) position.board.at(x, y) = colour(pick);
        }
    }
    std::uniform_int_distribution<int> shape(0, Figures1010::kCount - 1);
    std::uniform_int_distribution<int> turn(0, 3);
    for (int slot = 0; slot < 3; ++slot)
        position.figures.push_back({shape(pick), static_cast<float>(turn(pick) * 90), 1});
    return position;
}

void BM_RandomTurn(benchmark::State& state) {
    Random::InitState(1);
    std::mt19937 pick(7);
    std::vector<Position> positions;
    for (int i = 0; i < 64; ++i) positions.push_back(HalfFull(pick));
    Block1010Model model(std::make_shared<GameState1010>(), Rules());
    std::size_t next = 0;
    const auto restart = [&] {
        const Position& position = positions[next++ % positions.size()];
        model.record().ClearSave();
        model.record().SetIsGameOver(false);
        model.Put(position.board, position.figures);
    };
    restart();
    std::int64_t turns = 0;
    for (auto _ : state) {
        std::vector<GameMove> moves = model.LegalMoves();
        if (moves.empty()) {
            restart();
            continue;
        }
        const GameMove move =
            moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(pick)];
        benchmark::DoNotOptimize(model.Play(move));
        ++turns;
    }
    state.SetItemsProcessed(turns);
}
BENCHMARK(BM_RandomTurn);

void BM_AnythingFits(benchmark::State& state) {
    Block1010Model::Board board(10, 10);
    for (std::int32_t x = 0; x < 10; ++x) {
        for (std::int32_t y = 0; y < 10; ++y) {
            const bool isolated = (x + 2 * y) % 5 == 0 && !(x == 7 && y == 9);
            const bool hole = x >= 8 && y >= 8;
            if (!isolated && !hole) board.at(x, y) = 3;
        }
    }
    Block1010Model model(std::make_shared<GameState1010>(), Rules());
    model.Put(board, {{kT, 0, 1}, {kS, 0, 1}, {kSquare, 0, 1}});
    if (model.LegalMoves().size() != 1) state.SkipWithError("board not as described");
    for (auto _ : state) benchmark::DoNotOptimize(model.AnythingFits());
}
BENCHMARK(BM_AnythingFits);

}  // namespace
