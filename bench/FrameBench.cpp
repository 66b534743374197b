// One frame of the real screen: the app built on a stored, half-full number-lines board,
// then its update, draw list, a hit test and the software render into an offscreen
// target, each measured alone and all together. Run: scripts/bench.sh Frame
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "app/DataDirectory.h"
#include "app/GameApp.h"
#include "frontend/sdl/SdlOffscreen.h"
#include "frontend/sdl/SdlPtr.h"
#include "platform/Camera.h"
#include "platform/DrawListBuilder.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiDrawOrder.h"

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

// A tap's hit test on the board as the event system makes it, between frames in which
// nothing moved; and the same tap answered by a walk of the whole tree.
void BM_FrameHitTest(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawListBuilder::HitTest(screen.app().scene(), {360, 640}));
    }
}
BENCHMARK(BM_FrameHitTest)->Unit(benchmark::kMicrosecond);

void BM_FrameHitTestWalk(benchmark::State& state) {
    Screen screen;
    const Vec2 world = Camera::main().ScreenToWorld({360, 640});
    for (auto _ : state) {
        benchmark::DoNotOptimize(UiDrawOrder::RaycastWalk(screen.app().scene(), world));
    }
    state.counters["objects"] = static_cast<double>(screen.app().scene().ObjectCount());
}
BENCHMARK(BM_FrameHitTestWalk)->Unit(benchmark::kMicrosecond);

// A tap after something on screen moved, as in every frame in which bricks slide.
void BM_FrameHitTestAfterAMove(benchmark::State& state) {
    Screen screen;
    RectTransform& toggle = screen.app().scene().Find("Canvas/OptionsToggle")->rectTransform();
    const Vec2 home = toggle.anchoredPosition;
    int frame = 0;
    for (auto _ : state) {
        toggle.anchoredPosition = home + Vec2{static_cast<float>(++frame % 2), 0};
        benchmark::DoNotOptimize(DrawListBuilder::HitTest(screen.app().scene(), {360, 640}));
    }
}
BENCHMARK(BM_FrameHitTestAfterAMove)->Unit(benchmark::kMicrosecond);

// What a restart costs on this screen: the scene rebuilt from its builder, as the restart
// button has it rebuilt, and the first frame after it.
void BM_FrameSceneReload(benchmark::State& state) {
    Screen screen;
    Scene& scene = screen.app().scene();
    for (auto _ : state) {
        scene.LoadScene(scene.sceneName());
        screen.app().Frame(1.0 / 60.0);
    }
    state.counters["objects"] = static_cast<double>(scene.ObjectCount());
}
BENCHMARK(BM_FrameSceneReload)->Unit(benchmark::kMillisecond);

void BM_FrameSoftwareRender(benchmark::State& state) {
    Screen screen;
    SdlOffscreen target(720, 1280);
    const DrawList list = screen.app().Draw();
    for (auto _ : state) target.Render(list);
}
BENCHMARK(BM_FrameSoftwareRender)->Unit(benchmark::kMillisecond);

// The yardstick of the render goals: one opaque full-screen texture copied onto the
// same software target.
void BM_FullScreenCopy(benchmark::State& state) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    TexturePtr texture(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, 720, 1280));
    std::vector<std::uint32_t> pixels(720 * 1280, 0xff336699u);
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), 720 * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
        SDL_RenderFlush(renderer.get());
    }
}
BENCHMARK(BM_FullScreenCopy)->Unit(benchmark::kMillisecond);

// The board with one brick blinking: every frame differs from the one before it in the
// middle of the list, as while a selected brick blinks.
void BM_FrameOneBrickBlinking(benchmark::State& state) {
    Screen screen;
    SdlOffscreen target(720, 1280);
    DrawList list = screen.app().Draw();
    const std::size_t brick = list.commands.size() / 2;
    const float alpha = list.commands[brick].color.a;
    int frame = 0;
    for (auto _ : state) {
        list.commands[brick].color.a = (++frame % 2 == 0) ? alpha : alpha * 0.5f;
        target.Render(list);
    }
}
BENCHMARK(BM_FrameOneBrickBlinking)->Unit(benchmark::kMillisecond);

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
