// Cost of crediting one booster purchase on the real screen: a count to buy of 3 means
// three entries, each announced to every listener of the progress (coin and score
// counters, price labels, the inventory) and all stored in one committed write; then the
// booster row redraws and the host arms the booster. The progress already holds 1,000
// purchased entries, as after a long time of play.
//
//   scripts/bench.sh Purchase

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/GameApp.h"
#include "framework/BoosterPreset.h"
#include "framework/BoostersController.h"
#include "framework/ProcessState.h"
#include "framework/UserProgress.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "services/AdsManager.h"

namespace {

using namespace brickyard;

class ScratchApp {
public:
    ScratchApp() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brickyard-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
        dir_ = pattern;
        Time::Reset();
        ProcessState::Reset();
        AdsManager::Reset();
        GameApp::Options options;
        options.dataDir = dir_;
        options.seed = 1;
        options.game = "NumberLines";
        app_ = std::make_unique<GameApp>(options);
        for (int i = 0; i < 2; ++i) app_->Frame(1.0 / 60.0);
    }
    ~ScratchApp() {
        AdsManager::Reset();
        app_.reset();
        ProcessState::Reset();
        std::filesystem::remove_all(dir_);
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<GameApp> app_;
};

void BM_CreditCountToBuy3(benchmark::State& state) {
    LogCapture quiet;
    ScratchApp app;
    UserProgress& progress = UserProgress::Current();
    for (int i = 0; i < 1000; ++i) progress.OnItemPurchased("Item" + std::to_string(i % 50));
    const auto preset = BoosterPreset::Load("Undo");
    if (!preset || preset->CountToBuy != 3)
        return state.SkipWithError("the shipped Undo preset changed");
    BoostersController& inventory = BoostersController::Instance();
    const std::string item = inventory.ItemName(*preset);
    for (auto _ : state) {
        inventory.OnBoosterPurchased(*preset);
        state.PauseTiming();
        progress.RemoveAllItemPurchase(item);
        // Stored, so the next purchase writes a text the store does not hold yet.
        progress.Save();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreditCountToBuy3)->Unit(benchmark::kMicrosecond);

}  // namespace
