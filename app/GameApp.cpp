#include "app/GameApp.h"

#include <random>

#include "app/DataDirectory.h"
#include "app/MainScene.h"
#include "framework/ProcessState.h"
#include "framework/ReduceMotion.h"
#include "platform/DrawListBuilder.h"
#include "platform/EventSystem.h"
#include "platform/Motion.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace brickyard {

GameApp::GameApp(const Options& options) {
    // The game plays on whatever the store file is like: damaged, it is moved aside; when
    // it cannot be used, the progress lives in memory and the screen says it is not saved.
    records_ = std::make_unique<ProcessState>(
        PreferenceStore::OpenForPlay(DataDirectory::PreferenceFile(options.dataDir)));
    ReduceMotion::SetSystemDefault(options.systemReducesMotion);
    ReduceMotion::Apply();
    Random::InitState(options.seed ? *options.seed : std::random_device{}());
    scene_ = std::make_unique<Scene>();
    events_ = std::make_unique<EventSystem>(*scene_);
    events_->Install();
    MainScene::Register(options.game, options.services, options.dataDir);
    scene_->LoadScene(kMainScene);
}

GameApp::~GameApp() {
    scene_.reset();
    events_.reset();
    records_.reset();
    // The next app in this process starts from full motion and its own store.
    ReduceMotion::SetSystemDefault(false);
    Motion::SetReduced(false);
}

void GameApp::Feed(const InputEvent& input) { events_->Feed(input); }

void GameApp::Frame(double unscaledDelta) { scene_->Frame(unscaledDelta); }

DrawList GameApp::Draw() const { return DrawListBuilder::Build(*scene_); }

bool GameApp::WriteScreenshot(const std::filesystem::path& file) const {
    return screenshotWriter_ && screenshotWriter_(Draw(), file);
}

}  // namespace brickyard
