#include "app/GameHost.h"

#include <algorithm>

#include "framework/BaseGameController.h"
#include "framework/BoostersController.h"
#include "framework/UserProgress.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "shell/GameOverAds.h"

namespace brickyard {

void GameHost::Awake() { presets_ = GamePresetsList::Load(); }

bool GameHost::CanShow(const std::string& gameId) const {
    if (!presets_) return false;
    const int index = presets_->IndexOf(gameId);
    return index >= 0 && Resources::HasTemplate(presets_->presets[static_cast<std::size_t>(index)].gamePrefab);
}

void GameHost::Show(const std::string& requested) {
    if (!requested.empty()) {
        if (ShowGame(requested)) return;
        Log::Error("GameHost: cannot show the game '" + requested + "'");
    }
    if (ShowGame(UserProgress::Current().CurrentGameId())) return;
    if (!presets_) return;
    for (const GamePreset& preset : presets_->presets) {
        if (CanShow(preset.name) && ShowGame(preset.name)) return;
    }
    Log::Error("GameHost: no game can be shown");
}

bool GameHost::ShowGame(const std::string& gameId) {
    if (gameId.empty() || !CanShow(gameId)) return false;
    const GamePreset& preset = presets_->presets[static_cast<std::size_t>(presets_->IndexOf(gameId))];
    if (GameObject* old = controller_.Get()) DestroyImmediate(*old);
    if (GameObject* panel = gameOverPanel.Get()) panel->SetActive(false);

    GameObject& made = Instantiate(*preset.GamePrefab(), &gameArea->gameObject());
    made.SetName(preset.name);
    made.rectTransform().Stretch();
    controller_ = made;
    shown_ = preset.name;
    if (Text* label = title.Get()) label->text = preset.Title();
    BoostersController::Instance().SetBoostersConfig(preset.BoosterConfigs());
    if (auto* controller = made.GetComponent<BaseGameController<>>()) {
        controller->SetHighlightSortingOrder(highlightSortingOrder);
        controller->GameOver.Subscribe([this] { OnGameOver(); }, *this);
    }
    return true;
}

void GameHost::Flip(int direction) {
    if (!presets_ || presets_->presets.empty()) return;
    const int count = static_cast<int>(presets_->presets.size());
    const int from = std::max(presets_->IndexOf(shown_), 0);
    for (int step = 1; step <= count; ++step) {
        const int index = ((from + direction * step) % count + count) % count;
        const std::string& id = presets_->presets[static_cast<std::size_t>(index)].name;
        if (id != shown_ && ShowGame(id)) return;
    }
}

void GameHost::NewGame() {
    // The lost record is marked over, so a fresh controller starts a new game.
    if (!shown_.empty()) ShowGame(shown_);
}

void GameHost::SetGameOver(GameObject& panel, GameOverAds& ads) {
    gameOverPanel = panel;
    gameOver = ads;
    ads.LastChanceComplete.Subscribe([this] { OnLastChance(); }, *this);
}

GamePreset* GameHost::Preset(const std::string& gameId) {
    const int index = presets_ ? presets_->IndexOf(gameId) : -1;
    return index < 0 ? nullptr : &presets_->presets[static_cast<std::size_t>(index)];
}

void GameHost::SetFieldTrigger(const char* trigger) {
    auto* controller = controller_ ? controller_->GetComponent<BaseGameController<>>() : nullptr;
    Animator* animator = controller ? controller->fieldAnimator.Get() : nullptr;
    if (!animator) return;
    for (const char* name : {"Big", "Middle", "Small"}) animator->ResetTrigger(name);
    animator->SetTrigger(trigger);
}

void GameHost::OnGameOver() {
    SetFieldTrigger("Middle");
    if (GameObject* panel = gameOverPanel.Get()) panel->SetActive(true);
    if (GameOverAds* ads = gameOver.Get()) ads->LastChance();
}

void GameHost::OnLastChance() {
    // A reward that comes once the panel has gone (a new game was started) is not the
    // shown game's to take.
    GameObject* panel = gameOverPanel.Get();
    if (!panel || !panel->activeSelf()) {
        Log::Info("GameHost: a last chance came with no lost game shown; ignored");
        return;
    }
    panel->SetActive(false);
    const GamePreset* preset = Preset(shown_);
    auto* controller = controller_ ? controller_->GetComponent<BaseGameController<>>() : nullptr;
    if (preset && controller) controller->LastChance(preset->lastChance);
    SetFieldTrigger("Big");
}

}  // namespace brickyard
