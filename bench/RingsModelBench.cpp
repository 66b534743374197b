// The rings game played on its model alone, as a simulator plays it: random legal drops
// on half-full boards, the deal and the record's undo point included, with no scene.
//
//   scripts/bench.sh RingsModel
//
// Goal: at least 20,000 turns a second on one core (items_per_second).

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "games/rings/RingsModel.h"
#include "platform/Random.h"

namespace {

using namespace brickyard;

struct Position {
    RingValues board;
    RingCell next;
};

std::int32_t Rings(const RingValues& board) {
    std::int32_t rings = 0;
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y)
            rings += 3 - RingsRules::FreeStates(board.at(x, y));
    }
    return rings;
}

// Boards about half full (13 to 15 of 27 slots), reached by random play.
std::vector<Position> HalfFull(RingsModel& model, GameStateRings& record, std::mt19937& bot,
                               std::size_t count) {
    std::vector<Position> positions;
    while (positions.size() < count) {
        const std::vector<GameMove> moves = model.LegalMoves();
        if (moves.empty()) {
            // Lost: the next game starts on an empty board.
            record.SetIsGameOver(false);
            model.Arrange(RingValues(3, 3, RingsRules::kEmptyCell), model.Next());
            continue;
        }
        model.Play(moves[bot() % moves.size()]);
        const std::int32_t rings = Rings(model.Board());
        if (rings >= 13 && rings <= 15 && !model.IsGameOver())
            positions.push_back({model.Board(), model.Next()});
    }
    return positions;
}

void BM_RingsModelTurn(benchmark::State& state) {
    Random::InitState(1);
    RingsModel::Rules rules = RingsModel::Rules::Of(RingsLayout{}, LastChance{});
    auto record = std::make_shared<GameStateRings>();
    RingsModel model(rules, record);
    model.Begin();
    std::mt19937 bot(3);
    const std::vector<Position> positions = HalfFull(model, *record, bot, 256);
    std::size_t next = 0;
    std::int64_t turns = 0;
    for (auto _ : state) {
        // Back to a half-full board whenever play has filled this one up.
        if (model.IsGameOver() || Rings(model.Board()) > 17) {
            const Position& position = positions[next++ % positions.size()];
            record->SetIsGameOver(false);
            model.Arrange(position.board, position.next);
        }
        const std::vector<GameMove> moves = model.LegalMoves();
        benchmark::DoNotOptimize(model.Play(moves[bot() % moves.size()]));
        // A simulator drops the history of a game it is done with; so does this one,
        // now and then, so that memory stays flat.
        if (++turns % 1024 == 0) record->ClearSave();
    }
    state.SetItemsProcessed(turns);
}
BENCHMARK(BM_RingsModelTurn);

}  // namespace
