// One frame of the real screen: the app built on a stored, half-full number-lines board,
// then its update, draw list, a hit test and the software render into an offscreen
// target, each measured alone and all together. Run: scripts/bench.sh Frame
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/DataDirectory.h"
#include "app/GameApp.h"
#include "frontend/sdl/SdlOffscreen.h"
#include "platform/DrawListBuilder.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"

namespace brickyard {
namespace {

// A 9 x 9 board with every other cell taken, numbers from 2 to 1024.
std::string HalfFullBoard() {
    Json field = Json::array();
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) field.push_back((x + y) % 2 == 0 ? 2 << ((x * 3 + y) % 10) : 0);
    }
    return Json{{"score", 1200}, {"topScore", 5000}, {"field", field}, {"nextBricks", {2, 4, 8}},
                {"fieldSaves", Json::array()}, {"isGameOver", false}, {"themeId", ""}}
        .dump();
}

class Screen {
public:
    Screen() : dir_(std::filesystem::temp_directory_path() / ("brickyard-frame-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        {
            PreferenceStore store(DataDirectory::PreferenceFile(dir_));
            store.SetString("NumberLines", HalfFullBoard());
        }
        app_ = std::make_unique<GameApp>(GameApp::Options{dir_, 7, "NumberLines", {}});
        for (int i = 0; i < 3; ++i) app_->Frame(1.0 / 60.0);
    }
    ~Screen() {
        app_.reset();
        std::filesystem::remove_all(dir_);
    }
    GameApp& app() { return *app_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<GameApp> app_;
};

void BM_FrameUpdate(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) screen.app().Frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_FrameDrawList(benchmark::State& state) {
    Screen screen;
    std::size_t commands = 0;
    for (auto _ : state) {
        DrawList list = screen.app().Draw();
        commands = list.commands.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_FrameDrawList)->Unit(benchmark::kMicrosecond);

void BM_FrameSoftwareRender(benchmark::State& state) {
    Screen screen;
    SdlOffscreen target(720, 1280);
    const DrawList list = screen.app().Draw();
    for (auto _ : state) target.Render(list);
}
BENCHMARK(BM_FrameSoftwareRender)->Unit(benchmark::kMillisecond);

// Update, draw list, the hit test of a tap on the board and the render, as the window
// does them for a frame in which something moves.
void BM_WholeFrame(benchmark::State& state) {
    Screen screen;
    SdlOffscreen target(720, 1280);
    for (auto _ : state) {
        screen.app().Frame(1.0 / 60.0);
        const DrawList list = screen.app().Draw();
        benchmark::DoNotOptimize(DrawListBuilder::HitTest(screen.app().scene(), {360, 640}));
        target.Render(list);
    }
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brickyard
