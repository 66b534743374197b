// Saving the rings game: SaveGame writes the whole record, its undo history included, as
// one JSON text into the preference store after every drop, booster and deal, and the
// history only grows until the game ends.
//
//   scripts/bench.sh Rings
//
// BM_RingsSaveGame is what one save costs with that many undo points: the record turned
// into text and one committed write to a file preference store; BM_RingsStoredText is the
// JSON text alone.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/ProcessState.h"
#include "games/rings/GameController_Rings.h"
#include "games/rings/RingsScene.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

using namespace brickyard;

// A started game on a file store in a fresh directory whose record holds `undoPoints`
// undo points, each a different board.
class GameWithHistory {
public:
    explicit GameWithHistory(std::int64_t undoPoints) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brickyard-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
        dir_ = pattern;
        ProcessState::Reset();
        PreferenceStore::SetInstance(
            std::make_unique<PreferenceStore>(dir_ / PreferenceStore::kFileName));
        Time::Reset();
        Random::InitState(1);
        scene_ = std::make_unique<Scene>();
        RingsScene::Register(RingsScene::LoadLayout());
        GameObject& root = Instantiate(*Resources::LoadTemplate(RingsScene::kTemplate), nullptr);
        root.SetName(RingsScene::kGameId);
        game = root.GetComponent<GameController_Rings>();
        scene_->Frame(1.0 / 60.0);
        GameStateRings& record = *game->gameState;
        for (std::int64_t i = 0; i < undoPoints; ++i) {
            std::vector<RingState> rings(9);
            for (std::size_t c = 0; c < rings.size(); ++c) {
                const auto colour =
                    static_cast<std::int32_t>((i + static_cast<std::int64_t>(c)) % 8);
                rings[c].State = {colour, c % 2 == 0 ? -1 : colour, -1};
            }
            record.SetRings(rings);
            record.SetScore(static_cast<std::int32_t>(i));
            record.SaveGameState();
        }
    }
    ~GameWithHistory() {
        scene_.reset();
        Resources::ClearTemplates();
        ProcessState::Reset();
        PreferenceStore::SetInstance(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    GameWithHistory(const GameWithHistory&) = delete;
    GameWithHistory& operator=(const GameWithHistory&) = delete;

    GameController_Rings* game = nullptr;

private:
    LogCapture quiet_;
    std::filesystem::path dir_;
    std::unique_ptr<Scene> scene_;
};

void BM_RingsSaveGame(benchmark::State& state) {
    GameWithHistory fixture(state.range(0));
    for (auto _ : state) fixture.game->SaveGame();
    state.SetLabel(std::to_string(fixture.game->gameState->ToStoredText().size() / 1024) + " KiB");
}
BENCHMARK(BM_RingsSaveGame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RingsStoredText(benchmark::State& state) {
    GameWithHistory fixture(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(fixture.game->gameState->ToStoredText());
}
BENCHMARK(BM_RingsStoredText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
