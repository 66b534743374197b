// The end of a Get-11 turn: the refill and the game-over test, which run after every
// merging tap.
//
//   scripts/bench.sh Get11
//
// BM_GetRandomNumberWholeBoard draws the numbers of a whole-board refill (each draw reads
// the board's highest number afresh); BM_SpawnNewBricksWholeBoard refills the emptied
// shipped board for real: 25 bricks made, numbered, placed above the board and set
// gliding, and the board stored. BM_HasMergePairless is the rule on a board whose every
// pair of neighbours differs (the worst case: every cell is looked at);
// BM_CheckGameOverLost adds the lost game's store and event.

#include <benchmark/benchmark.h>

#include <memory>

#include "framework/NumberedBrick.h"
#include "framework/ProcessState.h"
#include "framework/UserProgress.h"
#include "games/get11/GameController_Get11.h"
#include "games/get11/Get11Rules.h"
#include "games/get11/Get11Scene.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

using namespace brickyard;

constexpr double kStep = 1.0 / 60.0;

// A started game on the shipped board and an in-memory store; the board is chequered in
// four numbers, so no two neighbours match.
class PairlessGame {
public:
    PairlessGame() {
        ProcessState::Reset();
        PreferenceStore::SetInstance(std::make_unique<PreferenceStore>(":memory:"));
        Time::Reset();
        Random::InitState(1);
        scene_ = std::make_unique<Scene>();
        Get11Scene::Register(Get11Scene::LoadLayout());
        GameObject& root = Instantiate(*Resources::LoadTemplate(Get11Scene::kTemplate), nullptr);
        root.SetName(Get11Scene::kGameId);
        game = root.GetComponent<GameController_Get11>();
        scene_->Frame(kStep);
        Clear();
        for (std::int32_t x = 0; x < game->bricksCount.x; ++x) {
            for (std::int32_t y = 0; y < game->bricksCount.y; ++y)
                game->SpawnBrick({x, y}, 1 + (x + 2 * y) % 4);
        }
        game->SaveGame();
    }
    ~PairlessGame() {
        scene_.reset();
        Resources::ClearTemplates();
        ProcessState::Reset();
        PreferenceStore::SetInstance(nullptr);
    }

    // Every brick gone at once, the board empty.
    void Clear() {
        for (std::int32_t x = 0; x < game->bricksCount.x; ++x) {
            for (std::int32_t y = 0; y < game->bricksCount.y; ++y) {
                if (NumberedBrick* brick = game->field.at(x, y).Get())
                    DestroyImmediate(brick->gameObject());
                game->field.at(x, y) = nullptr;
            }
        }
    }
    void Settle() {
        for (int i = 0; i < 600 && scene_->PendingRoutineCount() > 0; ++i) scene_->Frame(kStep);
        scene_->Frame(kStep);
    }

    GameController_Get11* game = nullptr;

private:
    LogCapture quiet_;
    std::unique_ptr<Scene> scene_;
};

void BM_GetRandomNumberWholeBoard(benchmark::State& state) {
    PairlessGame setup;
    const std::int32_t cells = setup.game->bricksCount.x * setup.game->bricksCount.y;
    for (auto _ : state) {
        std::int32_t sum = 0;
        for (std::int32_t i = 0; i < cells; ++i) sum += setup.game->GetRandomNumber();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_GetRandomNumberWholeBoard);

void BM_SpawnNewBricksWholeBoard(benchmark::State& state) {
    PairlessGame setup;
    for (auto _ : state) {
        state.PauseTiming();
        setup.Clear();
        state.ResumeTiming();
        setup.game->SpawnNewBricks({});
        state.PauseTiming();
        setup.Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpawnNewBricksWholeBoard);

void BM_HasMergePairless(benchmark::State& state) {
    PairlessGame setup;
    const Get11Rules::Board board = setup.game->Numbers();
    const Get11Rules::Neighbours neighbours = [&setup](Coords c) {
        return setup.game->GetAdjacentCoords(c);
    };
    if (Get11Rules::HasMerge(board, neighbours)) state.SkipWithError("the board has a pair");
    for (auto _ : state) benchmark::DoNotOptimize(Get11Rules::HasMerge(board, neighbours));
}
BENCHMARK(BM_HasMergePairless);

void BM_CheckGameOverLost(benchmark::State& state) {
    PairlessGame setup;
    int lost = 0;
    setup.game->GameOver.Subscribe([&lost] { ++lost; });
    for (auto _ : state) {
        setup.game->gameState->SetIsGameOver(false);
        setup.game->CheckGameOver();
    }
    if (lost != static_cast<int>(state.iterations()))
        state.SkipWithError("expected a loss each time");
}
BENCHMARK(BM_CheckGameOverLost);

}  // namespace
