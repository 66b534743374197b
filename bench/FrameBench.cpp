// One frame of the real screen: the app built on a stored, half-full number-lines board,
// then its update, draw list, a hit test and the software render into an offscreen
// target, each measured alone and all together; and the software render of every game on
// an almost-full board (the position before a random game's losing move) and lost under
// the game-over panel, beside the cost of copying one full-screen texture, the yardstick
// of the render goals. Run: scripts/bench.sh Frame
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "app/DataDirectory.h"
#include "app/GameApp.h"
#include "app/GameCatalog.h"
#include "app/HeadlessDriver.h"
#include "framework/ModelSettings.h"
#include "platform/Random.h"
#include "frontend/sdl/SdlOffscreen.h"
#include "frontend/sdl/SdlPtr.h"
#include "platform/Camera.h"
#include "platform/DrawListBuilder.h"
#include "platform/Json.h"
#include "platform/Log.h"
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

// Service settings with no launch cover and no app-open advertisement over the board.
constexpr const char* kQuietServices =
    R"({"loadingPanelSeconds":0,"simulation":{"formats":{"appOpen":{"fill":0}}}})";

// A brick of the board: the middle one of the brick-sized rounded rectangles.
std::size_t SomeBrick(const DrawList& list) {
    std::vector<std::size_t> bricks;
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.kind == DrawCommand::Kind::RoundedRect && c.size.x > 30 && c.size.x < 140 &&
            c.size.y > 30 && c.size.y < 140)
            bricks.push_back(i);
    }
    return bricks.empty() ? list.commands.size() / 2 : bricks[bricks.size() / 2];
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
        // No launch cover over the board (as after the first seconds of a launch).
        const std::filesystem::path quiet = dir_ / "services.json";
        std::ofstream(quiet) << kQuietServices;
        app_ = std::make_unique<GameApp>(GameApp::Options{dir_, 7, "NumberLines", quiet});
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
    const std::size_t brick = SomeBrick(list);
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

// A random game of `gameId` played on its model to its loss: the stored record before the
// losing move, the move's driver commands and the seed the move was drawn with.
struct Ending {
    std::string before;
    std::vector<Json> losingMove;
    std::uint64_t seed = 0;
};

std::optional<Ending> PlayToTheEnd(const std::string& gameId) {
    // The quiet settings leave the app-open advertisement unfilled, which is logged as an
    // error each time.
    Log::SetThreshold(LogLevel::Warning);
    const GameEntry* entry = GameCatalog::Find(gameId);
    const auto settings = ModelSettings::Shipped(gameId);
    if (!entry || !entry->makeModel || !settings) return std::nullopt;
    Random::InitState(20270104);
    auto model = entry->makeModel(gameId, *settings, "");
    for (std::uint64_t turn = 1; turn < 20000 && !model->IsGameOver(); ++turn) {
        const std::vector<GameMove> moves = model->LegalMoves();
        if (moves.empty()) break;
        const GameMove move = moves[static_cast<std::size_t>(
            Random::Range(0, static_cast<std::int32_t>(moves.size())))];
        Ending ending{model->ToStoredText(), model->DriverCommands(move), 1000 + turn};
        Random::InitState(ending.seed);
        model->Play(move);
        if (model->IsGameOver()) return ending;
    }
    return std::nullopt;
}

// The shown game on the position before its loss (every game owned, so none is locked);
// Lose() then plays the losing move, seeded as the model drew it.
class GameScreen {
public:
    GameScreen(const std::string& gameId, const Ending& ending)
        : dir_(std::filesystem::temp_directory_path() /
               ("brickyard-screen-" + gameId + "-" + std::to_string(getpid()))),
          ending_(ending) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        {
            PreferenceStore store(DataDirectory::PreferenceFile(dir_));
            store.SetString(gameId, ending.before);
            store.SetString("UserProgress", Json{{"coins", 0},
                                                 {"purchasedItems", GameCatalog::Ids()},
                                                 {"purchaseInProgress", Json::array()},
                                                 {"currentGameId", gameId}}
                                                .dump());
        }
        // No launch cover and no app-open advertisement over the board, and no long wait
        // in which a falling brick would land by itself.
        const std::filesystem::path quiet = dir_ / "services.json";
        std::ofstream(quiet) << kQuietServices;
        app_ = std::make_unique<GameApp>(GameApp::Options{dir_, 7, gameId, quiet});
        driver_ = std::make_unique<HeadlessDriver>(*app_, sink_);
        driver_->HandleLine(R"({"cmd":"frames","n":30})");
    }
    ~GameScreen() {
        driver_.reset();
        app_.reset();
        std::filesystem::remove_all(dir_);
    }
    // Whether the game-over panel is up afterwards.
    bool Lose() {
        Random::InitState(ending_.seed);
        for (const Json& command : ending_.losingMove) driver_->HandleLine(command.dump());
        driver_->HandleLine(R"({"cmd":"settle","max":12})");
        const Json state = driver_->HandleLine(R"({"cmd":"state"})");
        return state.value("isGameOver", false);
    }
    // Whether the board is in play with nothing over it but the banner.
    bool Playing() {
        const Json state = driver_->HandleLine(R"({"cmd":"state"})");
        for (const Json& panel : state["panels"]) {
            if (panel != "Banner") return false;
        }
        return !state.value("isGameOver", true);
    }
    DrawList Draw() { return app_->Draw(); }

private:
    std::filesystem::path dir_;
    Ending ending_;
    std::ostringstream sink_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<HeadlessDriver> driver_;
};

// Renders the list, every other frame with one brick of the board changed (as while it
// blinks) when `blinking`.
void RenderRepeatedly(benchmark::State& state, DrawList list, bool blinking) {
    SdlOffscreen target(720, 1280);
    const std::size_t brick = SomeBrick(list);
    const float alpha = list.commands.empty() ? 1.0f : list.commands[brick].color.a;
    int frame = 0;
    for (auto _ : state) {
        if (blinking && !list.commands.empty())
            list.commands[brick].color.a = (++frame % 2 == 0) ? alpha : alpha * 0.5f;
        target.Render(list);
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
}

enum class Shown { AlmostFull, AlmostFullBlinking, LostUnderPanel };

void BM_GameScreen(benchmark::State& state, const std::string& gameId, Shown shown) {
    const std::optional<Ending> ending = PlayToTheEnd(gameId);
    if (!ending) {
        state.SkipWithError("no model game ended");
        return;
    }
    GameScreen screen(gameId, *ending);
    if (shown == Shown::LostUnderPanel && !screen.Lose()) {
        state.SkipWithError("the losing move did not lose the shown game");
        return;
    }
    if (shown != Shown::LostUnderPanel && !screen.Playing()) {
        state.SkipWithError("the almost-full board is not in play");
        return;
    }
    RenderRepeatedly(state, screen.Draw(), shown == Shown::AlmostFullBlinking);
}

const bool kGameScreens = [] {
    for (const std::string& id : GameCatalog::Ids()) {
        benchmark::RegisterBenchmark(("BM_AlmostFull/" + id).c_str(), BM_GameScreen, id, Shown::AlmostFull)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_AlmostFullBlinking/" + id).c_str(), BM_GameScreen, id,
                                     Shown::AlmostFullBlinking)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_LostUnderPanel/" + id).c_str(), BM_GameScreen, id,
                                     Shown::LostUnderPanel)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
}  // namespace brickyard
