// A turn on each game's model with a random legal move, from a position some way into the
// game (a board about half full): the simulator's unit of work. The goals: number lines at
// least 100,000 turns a second on one core, every game at least 20,000.
#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <random>

#include "app/GameCatalog.h"
#include "framework/ModelSettings.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace {

using namespace brickyard;

// Turns played before timing starts, so that the board has filled up.
constexpr int kWarmTurns = 40;

// A game dealt and played some way in with random moves; one that ends before that is
// dealt again and played half as far as it lasted, so that the position has moves left.
std::unique_ptr<GameModel> Warmed(const GameEntry& entry, const std::string& id,
                                  const ModelSettings& settings, std::mt19937_64& draws) {
    int turns = kWarmTurns;
    while (true) {
        auto model = entry.makeModel(id, settings, "");
        int played = 0;
        for (; played < turns && !model->IsGameOver(); ++played) {
            const auto moves = model->LegalMoves();
            if (moves.empty()) break;
            model->Play(
                moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(draws)]);
        }
        if (!model->IsGameOver() && !model->LegalMoves().empty()) return model;
        turns = played / 2;
    }
}

void RandomTurn(benchmark::State& state, const GameEntry* entry, std::string id) {
    const std::optional<ModelSettings> settings = ModelSettings::Shipped(id);
    if (!settings) {
        state.SkipWithError("no shipped settings");
        return;
    }
    Random::InitState(1);
    std::mt19937_64 draws(2);
    auto model = Warmed(*entry, id, *settings, draws);
    std::int64_t turns = 0;
    for (auto _ : state) {
        auto moves = model->LegalMoves();
        if (moves.empty() || model->IsGameOver()) {
            state.PauseTiming();
            model = Warmed(*entry, id, *settings, draws);
            state.ResumeTiming();
            continue;
        }
        benchmark::DoNotOptimize(model->Play(
            moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(draws)]));
        ++turns;
    }
    state.counters["turns/s"] =
        benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
}

int Register() {
    int registered = 0;
    for (const GameEntry& entry : GameCatalog::Entries()) {
        if (!entry.makeModel) continue;
        for (const std::string& id : entry.ids) {
            benchmark::RegisterBenchmark(("ModelTurn/" + id).c_str(), RandomTurn, &entry, id);
            ++registered;
        }
    }
    if (registered == 0) std::cerr << "ModelTurnBench: no game has a model yet\n";
    return registered;
}

const int kRegistered = Register();

}  // namespace
