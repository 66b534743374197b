// The 1010 game's game-over test, which runs after every placement: every waiting figure
// is tried at every cell of the board until one fits.
//
//   scripts/bench.sh Block1010
//
// The board is nearly full: only isolated single cells and one 2 x 2 hole in the upper
// right corner are free. Two large figures (T and S) fit nowhere; the square fits only in
// the hole, which the search reaches last. BM_CheckGameOver is what a placement pays
// for the test; BM_CheckGameOverLost adds the lost game's store and event (nothing fits);
// BM_IsCanPlaceFigureSweep asks IsCanPlaceFigure at every cell, reading the figure's
// layout again each time, for comparison.

#include <benchmark/benchmark.h>

#include <memory>

#include "framework/ProcessState.h"
#include "framework/boosters/RemoveFigure.h"
#include "games/block1010/Block1010Scene.h"
#include "games/block1010/GameController1010.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

using namespace brickyard;

constexpr std::int32_t kT = 10;
constexpr std::int32_t kS = 8;
constexpr std::int32_t kSquare = 5;

// A started game on an in-memory store, with the board and figures described above.
class NearlyFullGame {
public:
    NearlyFullGame() {
        ProcessState::Reset();
        PreferenceStore::SetInstance(std::make_unique<PreferenceStore>(":memory:"));
        Time::Reset();
        Random::InitState(1);
        scene_ = std::make_unique<Scene>();
        Block1010Scene::Register(Block1010Scene::LoadLayout());
        GameObject& root =
            Instantiate(*Resources::LoadTemplate(Block1010Scene::kTemplate), nullptr);
        root.SetName(Block1010Scene::kGameId);
        game = root.GetComponent<GameController1010>();
        scene_->Frame(1.0 / 60.0);

        for (std::int32_t x = 0; x < 10; ++x) {
            for (std::int32_t y = 0; y < 10; ++y) {
                if (NumberedBrick* brick = game->field.at(x, y).Get()) brick->Destroy();
                game->field.at(x, y) = nullptr;
                const bool isolated = (x + 2 * y) % 5 == 0 && !(x == 7 && y == 9);
                const bool hole = x >= 8 && y >= 8;
                if (!isolated && !hole) game->SpawnBrick({x, y}, 3);
            }
        }
        Deal(0, kT);
        Deal(1, kS);
        Deal(2, kSquare);
    }
    ~NearlyFullGame() {
        scene_.reset();
        Resources::ClearTemplates();
        ProcessState::Reset();
        PreferenceStore::SetInstance(nullptr);
    }

    void Deal(int slot, std::int32_t shape) {
        FigureController& figure = *game->figureControllers.at(static_cast<std::size_t>(slot));
        RemoveFigure::Execute(figure);
        game->SpawnFigure(figure, shape, 0, 1);
        game->figures.at(static_cast<std::size_t>(slot)) = shape;
    }

    // The square fits only in the hole, the others nowhere.
    bool AsDescribed() const {
        for (std::int32_t x = 0; x < 10; ++x) {
            for (std::int32_t y = 0; y < 10; ++y) {
                if (game->IsCanPlaceFigure(x, y, *game->figureControllers[0])) return false;
                if (game->IsCanPlaceFigure(x, y, *game->figureControllers[1])) return false;
                const bool fits = game->IsCanPlaceFigure(x, y, *game->figureControllers[2]);
                if (fits != (x == 8 && y == 8)) return false;
            }
        }
        return true;
    }

    GameController1010* game = nullptr;

private:
    LogCapture quiet_;
    std::unique_ptr<Scene> scene_;
};

void BM_CheckGameOver(benchmark::State& state) {
    NearlyFullGame setup;
    if (!setup.AsDescribed()) state.SkipWithError("board not as described");
    int lost = 0;
    setup.game->GameOver.Subscribe([&lost] { ++lost; });
    for (auto _ : state) {
        setup.game->CheckGameOver();
    }
    if (lost != 0) state.SkipWithError("the square should have fitted");
}
BENCHMARK(BM_CheckGameOver);

void BM_CheckGameOverLost(benchmark::State& state) {
    NearlyFullGame setup;
    setup.Deal(2, kT);  // now nothing fits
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

void BM_IsCanPlaceFigureSweep(benchmark::State& state) {
    NearlyFullGame setup;
    for (auto _ : state) {
        int fits = 0;
        for (const auto& figure : setup.game->figureControllers) {
            for (std::int32_t x = 0; x < 10; ++x) {
                for (std::int32_t y = 0; y < 10; ++y)
                    fits += setup.game->IsCanPlaceFigure(x, y, *figure);
            }
        }
        benchmark::DoNotOptimize(fits);
    }
}
BENCHMARK(BM_IsCanPlaceFigureSweep);

}  // namespace
