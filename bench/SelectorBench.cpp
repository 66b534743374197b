// The carousel's costly moments: a flip onto each game whose stored board is full (the
// old controller dies, the new one is built and loads its record), and a live theme
// switch over a full 10 x 10 board. Run: scripts/bench.sh Selector
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/DataDirectory.h"
#include "app/GameApp.h"
#include "framework/ThemeController.h"
#include "platform/Camera.h"
#include "platform/InputEvent.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "shell/GameSelector.h"

namespace brickyard {
namespace {

struct Board {
    const char* game;
    int columns;
    int rows;
};
// In carousel order.
constexpr Board kBoards[] = {{"NumberLines", 9, 9}, {"NumberLinesHex", 7, 8}, {"Get11", 5, 5},
                             {"Block1010", 10, 10}, {"Make10", 6, 6},         {"Merged", 5, 5},
                             {"Bricks2048", 5, 7},  {"Rings", 3, 3}};

// Every cell taken, neighbours differing so that nothing merges on load, with the
// members each game adds: the figures waiting in their slots, the waiting group, the
// falling brick.
std::string FullRecord(const Board& board) {
    const std::string game = board.game;
    const bool powers = game == "Bricks2048" || game == "NumberLines" || game == "NumberLinesHex";
    Json field = Json::array();
    for (int x = 0; x < board.columns; ++x) {
        for (int y = 0; y < board.rows; ++y) {
            const int step = (x + 2 * y) % 4;
            field.push_back(powers ? 2 << step : 1 + step);
        }
    }
    Json record{{"score", 1200},
                {"topScore", 5000},
                {"field", field},
                {"nextBricks", Json::array()},
                {"fieldSaves", Json::array()},
                {"isGameOver", false},
                {"themeId", ""},
                {"saves", Json::array()}};
    if (game == "Block1010" || game == "Make10") {
        record["figureRotations"] = {0, 0, 0};
        record["figures"] = {0, 1, 2};
        record["figureIndexes"] = {0, 1, 2};
        record["figureStates"] =
            Json::array({{{"State", {1}}}, {{"State", {1, 1}}}, {{"State", {1, 1, 1}}}});
    }
    if (game == "Merged") record["nextBricks"] = {1, 4};
    if (game == "Bricks2048") {
        // The top row stays free for the falling brick.
        for (int x = 0; x < board.columns; ++x)
            record["field"][x * board.rows + board.rows - 1] = 0;
        record["currentBrickCoordsCoords"] = {{"x", board.columns / 2}, {"y", board.rows - 1}};
        record["currentBrick"] = 4;
        record["nextBrick"] = 2;
    }
    return record.dump();
}

class Carousel {
public:
    explicit Carousel(const char* first)
        : dir_(std::filesystem::temp_directory_path() /
               ("brickyard-selector-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        {
            PreferenceStore store(DataDirectory::PreferenceFile(dir_));
            Json owned = Json::array();
            for (const Board& board : kBoards) {
                store.SetString(board.game, FullRecord(board));
                owned.push_back(board.game);
            }
            store.SetString("UserProgress", Json{{"coins", 0},
                                                 {"purchasedItems", owned},
                                                 {"purchaseInProgress", Json::array()},
                                                 {"currentGameId", ""}}
                                                .dump());
        }
        // No launch cover and no full-screen advertisement over the carousel: a flip asks for
        // an interstitial, which would take the next taps.
        std::ofstream(dir_ / "services.json")
            << Json{{"loadingPanelSeconds", 0},
                    {"simulation",
                     {{"formats", {{"appOpen", {{"fill", 0}}}, {"interstitial", {{"fill", 0}}}}}}}}
                   .dump();
        GameApp::Options options;
        options.services = dir_ / "services.json";
        options.dataDir = dir_;
        options.seed = 7;
        options.game = first;
        app_ = std::make_unique<GameApp>(options);
        Frames(3);
    }
    // The arrows' own handlers, then the frame that shows the new game.
    void Next() {
        app_->scene().Find("GameSelector")->GetComponent<GameSelector>()->OnNextClick();
        Frames(1);
    }
    void Previous() {
        app_->scene().Find("GameSelector")->GetComponent<GameSelector>()->OnPreviousClick();
        Frames(1);
    }
    bool Shows(const std::string& game) {
        return app_->scene().Find("Canvas/Game/" + game) != nullptr;
    }
    ~Carousel() {
        app_.reset();
        std::filesystem::remove_all(dir_);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_->Frame(1.0 / 60.0);
    }
    void Tap(const std::string& path) {
        const auto corners = app_->scene().Find(path)->rectTransform().GetWorldCorners();
        const Vec2 point = Camera::main().WorldToScreen((corners[0] + corners[2]) * 0.5f);
        app_->Feed(PointerInput{PointerInput::Phase::Down, point});
        app_->Feed(PointerInput{PointerInput::Phase::Up, point});
        Frames(1);
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<GameApp> app_;
};

// From the game before it onto game `range(0)`, its first frame included.
void BM_FlipOnto(benchmark::State& state) {
    const auto index = static_cast<std::size_t>(state.range(0));
    constexpr std::size_t kCount = std::size(kBoards);
    Carousel carousel(kBoards[(index + kCount - 1) % kCount].game);
    state.SetLabel(kBoards[index].game);
    carousel.Next();
    if (!carousel.Shows(kBoards[index].game)) return state.SkipWithError("the flip did not land");
    carousel.Previous();
    for (auto _ : state) {
        carousel.Next();
        state.PauseTiming();
        carousel.Previous();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FlipOnto)
    ->DenseRange(0, static_cast<int>(std::size(kBoards)) - 1)
    ->Unit(benchmark::kMillisecond);

// A preview tapped over a full 10 x 10 board: every brick recoloured, then one frame.
void BM_LiveThemeSwitchFullBlock1010(benchmark::State& state) {
    Carousel carousel("Block1010");
    const auto themes = ThemeController::Instance().GetThemes();
    std::size_t next = 0;
    for (auto _ : state) {
        ThemeController::Instance().SetCurrentTheme(themes[next++ % themes.size()]);
        carousel.Frames(1);
    }
    state.counters["themes"] = static_cast<double>(themes.size());
}
BENCHMARK(BM_LiveThemeSwitchFullBlock1010)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brickyard
