// Get-11 played on its model alone, as the simulator and the bots play it: no scene, no
// store.
//
//   scripts/bench.sh Get11
//
// BM_ModelRandomTurns plays a random legal tap per iteration on the shipped board (goal:
// at least 20,000 turns a second on one core), dealing a new game when one is lost;
// BM_ModelLegalMoves lists the taps of a board in play; BM_HasMergePairless is the loss
// test on a board whose every pair of neighbours differs (every cell is looked at).

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "framework/GameState.h"
#include "games/get11/Get11Model.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace {

using namespace brickyard;

Get11Model::Settings Shipped() {
    const LogCapture quiet;
    const std::optional<ModelSettings> settings = ModelSettings::Shipped("Get11");
    return settings ? Get11Model::Settings::From(*settings) : Get11Model::Settings{};
}

std::unique_ptr<Get11Model> NewGame(const Get11Model::Settings& settings) {
    auto model = std::make_unique<Get11Model>(settings, std::make_shared<GameState>());
    model->Deal();
    return model;
}

void BM_ModelRandomTurns(benchmark::State& state) {
    Random::InitState(1);
    const Get11Model::Settings settings = Shipped();
    std::unique_ptr<Get11Model> model = NewGame(settings);
    std::int64_t games = 0;
    for (auto _ : state) {
        // A dealt board may already be lost; a fresh record keeps the undo list short.
        std::vector<GameMove> moves = model->LegalMoves();
        while (moves.empty()) {
            model = NewGame(settings);
            ++games;
            moves = model->LegalMoves();
        }
        const GameMove& move = moves[static_cast<std::size_t>(
            Random::Range(0, static_cast<std::int32_t>(moves.size())))];
        benchmark::DoNotOptimize(model->Play(move));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_ModelRandomTurns);

void BM_ModelLegalMoves(benchmark::State& state) {
    Random::InitState(2);
    const std::unique_ptr<Get11Model> model = NewGame(Shipped());
    for (auto _ : state) benchmark::DoNotOptimize(model->LegalMoves());
}
BENCHMARK(BM_ModelLegalMoves);

void BM_HasMergePairless(benchmark::State& state) {
    const Get11Model::Settings settings = Shipped();
    auto record = std::make_shared<GameState>();
    std::vector<std::int32_t> field;
    for (std::int32_t x = 0; x < settings.size.x; ++x) {
        for (std::int32_t y = 0; y < settings.size.y; ++y) field.push_back(1 + (x + 2 * y) % 4);
    }
    record->SetField(field);
    Get11Model model(settings, record);
    if (!model.Resume() || model.HasMerge()) state.SkipWithError("the board has a pair");
    for (auto _ : state) benchmark::DoNotOptimize(model.HasMerge());
}
BENCHMARK(BM_HasMergePairless);

}  // namespace
