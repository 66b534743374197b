/*
 * Swaps board controllers in and out of the game area and keeps the booster row, the board's size,
 * the game clock and the game-over panel in step with the shown game. Start, flipping and
 * restarting all end in the same swap, which rebuilds the buttons and subscribes to the loss.
 * Booster taps, purchases and cancellations come back as events. Their handlers share the global
 * time scale: one that stops it relies on a later step, such as maximising or deselecting, to
 * start it again.
 */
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
#include "platform/Button.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "services/AdsManager.h"
#include "shell/BoosterButton.h"
#include "shell/BoostersPanel.h"
#include "shell/GameOverAds.h"

namespace brickyard {
namespace {

constexpr float kBoosterSpacing = 132.0f;

}  // namespace

void GameHost::Awake() {
    presets_ = GamePresetsList::Load();
    BoostersController& inventory = BoostersController::Instance();
    // A used booster is disarmed by the same path as a cancelled one, so the blocker, the
    // highlight and the clock are reset in one place.
    inventory.BoosterProceeded.Subscribe([this](const BoosterPreset& p, bool) { OnBoosterDeselected(p); },
                                         *this);
    inventory.BoosterPurchased.Subscribe([this](const BoosterPreset& p) { OnBoosterPurchased(p); }, *this);
}

void GameHost::Start() {
    if (Button* blocker = boostersBlocker.Get()) {
        blocker->onClick.Subscribe(
            [this] {
                // Nothing may be armed when the tap comes; then there is nothing to cancel.
                if (const auto& current = BoostersController::Instance().CurrentBooster())
                    OnBoosterDeselected(*current);
            },
            *this);
    }
}

bool GameHost::CanShow(const std::string& gameId) const {
    if (!presets_) return false;
    const int index = presets_->IndexOf(gameId);
    // An unknown id gives a negative index, and the test on the left keeps it from being used as a
    // subscript. A preset whose template was not registered is known but cannot be shown.
    return index >= 0 && Resources::HasTemplate(presets_->presets[static_cast<std::size_t>(index)].gamePrefab);
}

void GameHost::Show(const std::string& requested) {
    if (!requested.empty()) {
        if (ShowGame(requested)) return;
        Log::Error("GameHost: cannot show the game '" + requested + "'");
    }
    // Reached with no request or after a failed one, so a wrong name still ends with a game on
    // screen.
    if (ShowGame(UserProgress::Current().CurrentGameId())) return;
    if (!presets_) return;
    for (const GamePreset& preset : presets_->presets) {
        if (CanShow(preset.name) && ShowGame(preset.name)) return;
    }
    Log::Error("GameHost: no game can be shown");
}

bool GameHost::ShowGame(const std::string& gameId) {
    // Everything that can refuse is checked before the old controller is destroyed, so a false
    // answer leaves the shown game untouched.
    if (gameId.empty() || !CanShow(gameId)) return false;
    const GamePreset& preset = presets_->presets[static_cast<std::size_t>(presets_->IndexOf(gameId))];
    if (GameObject* old = controller_.Get()) DestroyImmediate(*old);
    // Hiding the panel also ends a pending last chance: OnLastChance ignores a reward while the
    // panel is inactive.
    if (GameObject* panel = gameOverPanel.Get()) panel->SetActive(false);

    GameObject& made = Instantiate(*preset.GamePrefab(), &gameArea->gameObject());
    made.SetName(preset.name);
    made.rectTransform().Stretch();
    controller_ = made;
    shown_ = preset.name;
    if (Text* label = title.Get()) label->text = preset.Title();
    UpdateBoosters(preset);
    if (auto* controller = made.GetComponent<BaseGameController<>>()) {
        controller->SetHighlightSortingOrder(highlightSortingOrder);
        // The subscription belongs to this one controller, so it has to be made again for each new
        // game.
        controller->GameOver.Subscribe([this] { OnGameOver(); }, *this);
    }
    return true;
}

void GameHost::Flip(int direction) {
    if (!presets_ || presets_->presets.empty()) return;
    const int count = static_cast<int>(presets_->presets.size());
    // With no game shown the index is negative and the walk counts from 0: going forward, preset 1
    // is tried first and preset 0 last.
    const int from = std::max(presets_->IndexOf(shown_), 0);
    for (int step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count. With 7
        // presets, from 0 and direction -1, step 1 gives (-1 + 7) % 7 = 6, the last preset.
        const int index = ((from + direction * step) % count + count) % count;
        const std::string& id = presets_->presets[static_cast<std::size_t>(index)].name;
        // A game that cannot be shown is stepped over; the shown one is skipped, so with no other
        // choice it stays and is not restarted.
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
    // Points into the host's own list, so it must not be kept longer than the host.
    return index < 0 ? nullptr : &presets_->presets[static_cast<std::size_t>(index)];
}

void GameHost::SetFieldTrigger(const char* trigger) {
    auto* controller = controller_ ? controller_->GetComponent<BaseGameController<>>() : nullptr;
    Animator* animator = controller ? controller->fieldAnimator.Get() : nullptr;
    if (!animator) return;
    // All three are cleared first, so a size asked for earlier but not yet played cannot compete
    // with the new one.
    for (const char* name : {"Big", "Middle", "Small"}) animator->ResetTrigger(name);
    animator->SetTrigger(trigger);
}

// Puts the lost game aside before the offer is made: the buttons stop taking taps, and the panel
// is active by the time LastChance runs, because OnLastChance accepts a reward only while it is.
void GameHost::OnGameOver() {
    SetFieldTrigger("Middle");
    for (const Ref<BoosterButton>& button : boosters_) {
        if (BoosterButton* b = button.Get()) b->SetRaycast(false);
    }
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
    // Must come before MaximizeCurrentGame below, which looks at this panel: were it still active,
    // the board would stay at middle size and the time scale would not be set back to 1.
    panel->SetActive(false);
    for (const Ref<BoosterButton>& button : boosters_) {
        if (BoosterButton* b = button.Get()) b->SetRaycast(true);
    }
    const GamePreset* preset = Preset(shown_);
    auto* controller = controller_ ? controller_->GetComponent<BaseGameController<>>() : nullptr;
    if (preset && controller) controller->LastChance(preset->lastChance);
    MaximizeCurrentGame();
}

void GameHost::UpdateBoosters(const GamePreset& preset) {
    for (const Ref<BoosterButton>& button : boosters_) {
        // The buttons are made from one game's presets, so the old row goes entirely before the
        // new one is built.
        if (BoosterButton* b = button.Get()) DestroyImmediate(b->gameObject());
    }
    boosters_.clear();
    const Template* prefab = boosterPrefab.empty() ? nullptr : Resources::LoadTemplate(boosterPrefab);
    if (prefab && boostersParent) {
        const auto& configs = preset.BoosterConfigs();
        // The index that falls on the centre of the row. Three configs give 1, so the buttons
        // stand at -132, 0 and 132; four give 1.5, and they stand at -198, -66, 66 and 198.
        const float middle = (static_cast<float>(configs.size()) - 1.0f) / 2.0f;
        int index = 0;
        for (const BoosterConfig& config : configs) {
            if (!config.booster) continue;
            BoosterButton& button = Instantiate<BoosterButton>(*prefab, &boostersParent->gameObject());
            // The number used here is raised only where the position is set below, so name and
            // place agree: the button named "0" is the leftmost.
            button.gameObject().SetName(std::to_string(index));
            // Side by side, centred in the row.
            button.transform().SetAnchors({0.5f, 0.5f});
            button.transform().anchoredPosition = {(static_cast<float>(index++) - middle) * kBoosterSpacing, 0};
            button.Init(config.booster, highlightSortingOrder, preset.canBuyBoosters);
            button.Select.Subscribe(
                [this](const std::shared_ptr<const BoosterPreset>& p, bool purchased) { OnBoosterSelected(p, purchased); },
                *this);
            boosters_.emplace_back(button);
        }
    }
    // Done even when no button could be made, so the inventory does not keep the previous game's
    // list.
    BoostersController::Instance().SetBoostersConfig(preset.BoosterConfigs());
}

bool GameHost::IsGameOverShown() const {
    const GameObject* panel = gameOverPanel.Get();
    return panel && panel->activeSelf();
}

void GameHost::MinimizeCurrentGame(bool minimize) {
    if (!minimize) return MaximizeCurrentGame();
    Time::SetTimeScale(0.0f);
    // Time is already stopped here; MaximizeCurrentGame undoes all three changes, unless a lost
    // game is shown, which keeps its time scale.
    SetFieldTrigger("Small");
    if (GameObject* bar = navigation.Get()) bar->SetActive(false);
}

void GameHost::MaximizeCurrentGame() {
    if (GameObject* bar = navigation.Get()) bar->SetActive(true);
    // Every game this host shows is played (it offers no unlocking), so only a lost game
    // keeps time as it was.
    if (!IsGameOverShown()) {
        Time::SetTimeScale(1.0f);
        SetFieldTrigger("Big");
    } else {
        SetFieldTrigger("Middle");
    }
}

void GameHost::OnBoosterSelected(const std::shared_ptr<const BoosterPreset>& preset, bool purchased) {
    if (!preset) return;
    auto* controller = controller_ ? controller_->GetComponent<BaseGameController<>>() : nullptr;
    // A tap in the frame a game is shown comes before its board is built: there is no
    // target to lift yet, and a half-armed booster would leave time stopped.
    if (!controller || !controller->started()) {
        for (const Ref<BoosterButton>& button : boosters_) {
            // The button may already show itself as selected, so it is put back to match the
            // ignored tap.
            if (BoosterButton* b = button.Get(); b && b->Preset() == preset) b->Deselect();
        }
        return Log::Info("GameHost: the board is not built yet; the booster tap is ignored");
    }
    // Set before the blocker is shown, since a tap on the blocker cancels whatever booster is
    // current.
    BoostersController::Instance().SetCurrentBooster(preset);
    Time::SetTimeScale(0.0f);
    if (!purchased) {
        if (BoostersPanel* panel = boostersPanel.Get()) panel->Init(preset);
        // Leaves with time stopped and the board small. A purchase comes back through
        // OnBoosterPurchased, which grows the board again and then arms the booster.
        MinimizeCurrentGame(true);
        return;
    }
    if (Button* blocker = boostersBlocker.Get()) blocker->gameObject().SetActive(true);
    controller->HighlightBoosterTarget(preset->Type, true);
    // Its first step lets time run again, so the armed booster waits with the game going.
    if (AdsManager* manager = AdsManager::Instance()) {
        manager->ShowInterstitial(true);
    } else {
        Time::SetTimeScale(1.0f);
    }
}

void GameHost::OnBoosterPurchased(const BoosterPreset& preset) {
    // Comes before arming: it sets the time scale to 1 when no lost game is shown, and
    // OnBoosterSelected must be the later one to stop it.
    MaximizeCurrentGame();
    for (const Ref<BoosterButton>& button : boosters_) {
        BoosterButton* b = button.Get();
        // The event carries only a plain reference, so the button is found by name and its own
        // shared preset is passed on. If no shown button matches, the purchase just closes back to
        // the full-size game.
        if (b && b->Preset() && b->Preset()->name == preset.name) {
            b->Highlight();
            return OnBoosterSelected(b->Preset(), true);
        }
    }
}

// Undoes arming, whether the booster was used or cancelled. Each part copes with its object being
// absent, and time is set running in any case.
void GameHost::OnBoosterDeselected(const BoosterPreset& preset) {
    if (Button* blocker = boostersBlocker.Get()) blocker->gameObject().SetActive(false);
    for (const Ref<BoosterButton>& button : boosters_) {
        BoosterButton* b = button.Get();
        if (b && b->Preset() && b->Preset()->name == preset.name) b->Deselect();
    }
    if (auto* controller = controller_ ? controller_->GetComponent<BaseGameController<>>() : nullptr)
        controller->HighlightBoosterTarget(preset.Type, false);
    Time::SetTimeScale(1.0f);
}

}  // namespace brickyard
