// The Make-10 game's end of turn after a placement that merges nothing: the board-wide
// look for lines of ten (every occupied cell's row and column added up), then the
// counters, the save and the game-over test.
//
//   scripts/bench.sh Make10
//
// The board is full of 1s but for a 2 x 2 hole in the upper right corner; three squares
// wait, and the game-over search reaches the hole, the only fit, near its end.

#include <benchmark/benchmark.h>

#include <memory>

#include "framework/ProcessState.h"
#include "framework/boosters/RemoveFigure.h"
#include "games/make10/GameController_Make10.h"
#include "games/make10/Make10Scene.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

using namespace brickyard;

constexpr std::int32_t kSquare = 4;

// A started game on an in-memory store, with the board and figures described above.
class NearlyFullGame {
public:
    NearlyFullGame() {
        ProcessState::Reset();
        PreferenceStore::SetInstance(std::make_unique<PreferenceStore>(":memory:"));
        Time::Reset();
        Random::InitState(1);
        scene_ = std::make_unique<Scene>();
        Make10Scene::Register(Make10Scene::LoadLayout());
        GameObject& root = Instantiate(*Resources::LoadTemplate(Make10Scene::kTemplate), nullptr);
        root.SetName(Make10Scene::kGameId);
        game = root.GetComponent<GameController_Make10>();
        scene_->Frame(1.0 / 60.0);

        for (std::int32_t x = 0; x < 6; ++x) {
            for (std::int32_t y = 0; y < 6; ++y) {
                if (x < 4 || y < 4) game->SpawnBrick({x, y}, 1);
            }
        }
        for (std::size_t slot = 0; slot < game->figureControllers.size(); ++slot) {
            FigureController& figure = *game->figureControllers[slot];
            RemoveFigure::Execute(figure);
            game->SpawnFigure(figure, kSquare, 0, {1, 2, 3, 4});
            game->figures.at(slot) = kSquare;
        }
    }
    ~NearlyFullGame() {
        scene_.reset();
        Resources::ClearTemplates();
        ProcessState::Reset();
        PreferenceStore::SetInstance(nullptr);
    }

    GameController_Make10* game = nullptr;

private:
    LogCapture quiet_;
    std::unique_ptr<Scene> scene_;
};

void BM_EndOfTurn(benchmark::State& state) {
    NearlyFullGame setup;
    int lost = 0;
    int ended = 0;
    setup.game->GameOver.Subscribe([&lost] { ++lost; });
    for (auto _ : state) {
        setup.game->CheckLines([&] { ++ended; });
        setup.game->EndTurn();
    }
    if (ended != static_cast<int>(state.iterations())) state.SkipWithError("a line merged");
    if (lost != 0) state.SkipWithError("a square should have fitted");
}
BENCHMARK(BM_EndOfTurn);

}  // namespace
