#include "shell/GameSelector.h"

#include <algorithm>

#include "framework/BaseGameController.h"
#include "framework/BoostersController.h"
#include "framework/SetCameraToCanvas.h"
#include "framework/UserProgress.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Toggle.h"
#include "services/AdsManager.h"
#include "shell/BoosterButton.h"
#include "shell/BoosterHint.h"
#include "shell/BoostersPanel.h"
#include "shell/GameOverAds.h"
#include "shell/GameOverScore.h"
#include "shell/MonetizeButton.h"
#include "shell/PriceLabel.h"

namespace brickyard {
namespace {

constexpr float kBoosterSpacing = 132.0f;
constexpr float kToggleSpacing = 28.0f;

// Places item `index` of `count` side by side, centred in its parent. A parent too narrow
// for `pitch` packs them closer and shrinks them alike, so the row never leaves it.
void PlaceInRow(RectTransform& item, int index, int count, float pitch) {
    const RectTransform* row = item.parent();
    const float width = row ? row->Size().x : pitch * static_cast<float>(count);
    const float fitted = std::min(pitch, width / static_cast<float>(std::max(count, 1)));
    const float scale = fitted / pitch;
    item.SetAnchors({0.5f, 0.5f});
    item.anchoredPosition = {
        (static_cast<float>(index) - static_cast<float>(count - 1) / 2.0f) * fitted, 0};
    item.localScale = {scale, scale, 1.0f};
}

void RequestInterstitial() {
    // Its first step lets game time run again.
    if (AdsManager* manager = AdsManager::Instance()) {
        manager->ShowInterstitial(true);
    } else {
        Time::SetTimeScale(1.0f);
    }
}

}  // namespace

void GameSelector::Awake() {
    // A preset without a registered template must stay out of presets_, because UpdateCurrentGame
    // dereferences the template unchecked.
    if (auto loaded = GamePresetsList::Load()) {
        for (GamePreset& preset : loaded->presets) {
            // The loader has reported a template that is not registered.
            if (Resources::HasTemplate(preset.gamePrefab)) presets_.push_back(std::move(preset));
        }
    }
    BoostersController& inventory = BoostersController::Instance();
    // Using a booster ends booster mode by the same path as a tap on the blocker.
    inventory.BoosterProceeded.Subscribe(
        [this](const BoosterPreset& p, bool) { OnBoosterDeselected(p); }, *this);
    inventory.BoosterPurchased.Subscribe([this](const BoosterPreset& p) { OnBoosterPurchased(p); },
                                         *this);
}

void GameSelector::Start() {
    Wire();
}

void GameSelector::Update() {
    NoteBestToBeat();
    // The history changes with every move, so the look follows it frame by frame.
    for (const Ref<BoosterButton>& button : boosters_) {
        BoosterButton* b = button.Get();
        if (b && b->Preset()) b->SetUsable(CanUse(*b->Preset()));
    }
}

bool GameSelector::CanUse(const BoosterPreset& preset) const {
    if (preset.Type != BoosterType::Undo) return true;
    // Only a built board has taken its record; before that nothing is known to be missing.
    const BaseGameController<>* controller = CurrentController();
    if (!controller || !controller->started() || controller->IsLocked()) return true;
    const auto record = UserProgress::Current().GetGameState(ShownGame());
    return !record || record->UndoCount() > 0;
}

void GameSelector::NoteBestToBeat() {
    const BaseGameController<>* controller = CurrentController();
    if (bestToBeat_ || !controller || !controller->started() || controller->IsLocked()) return;
    const auto record = UserProgress::Current().GetGameState(ShownGame());
    if (!record) return;
    // A resumed game that already holds the best made it itself: any loss at it is one.
    const bool holdsBest = record->Score() > 0 && record->Score() == record->TopScore();
    bestToBeat_ = holdsBest ? record->Score() - 1 : record->TopScore();
}

void GameSelector::Wire() {
    // The controls are authored after the selector is made; the purchase button is heard
    // before the first game is shown, since a price already covered completes at once.
    if (wired_) return;
    // Start and Show both come here, in either order; the flag keeps a tap from being handled
    // twice.
    wired_ = true;
    const bool several = presets_.size() >= 2;
    if (Button* button = next.Get()) {
        button->gameObject().SetActive(several);
        button->onClick.Subscribe([this] { OnNextClick(); }, *this);
    }
    if (Button* button = previous.Get()) {
        button->gameObject().SetActive(several);
        button->onClick.Subscribe([this] { OnPreviousClick(); }, *this);
    }
    if (Button* blocker = boostersBlocker.Get()) {
        blocker->onClick.Subscribe(
            [this] {
                // A tap on the blocker cancels the armed booster, if there is one.
                if (const auto& current = BoostersController::Instance().CurrentBooster())
                    OnBoosterDeselected(*current);
            },
            *this);
    }
    if (MonetizeButton* monetize = monetizeButton.Get())
        monetize->PurchaseComplete.Subscribe([this] { OnGamePurchased(); }, *this);
    if (GameOverAds* ads = gameOver.Get())
        ads->LastChanceComplete.Subscribe([this] { OnLastChance(); }, *this);
}

// Tries the requested game, then the stored one, then the first. The result is false only when
// there are no presets, so true does not mean that the requested game was found.
bool GameSelector::Show(const std::string& requested) {
    Wire();
    if (presets_.empty()) {
        Log::Error("GameSelector: no game can be shown");
        return false;
    }
    if (!requested.empty()) {
        if (ShowGame(requested)) return true;
        Log::Error("GameSelector: cannot show the game '" + requested + "'");
    }
    if (ShowGame(UserProgress::Current().CurrentGameId())) return true;
    // First run, or the stored game is gone: the first one (its id is stored anew).
    currentGameIndex_ = 0;
    // Built before the game, because UpdateCurrentGame marks the current toggle.
    UpdateToggles();
    UpdateCurrentGame();
    return true;
}

void GameSelector::UpdateToggles() {
    for (const Ref<Toggle>& toggle : toggles_) {
        if (Toggle* t = toggle.Get()) DestroyImmediate(t->gameObject());
    }
    toggles_.clear();
    const Template* prefab = togglePrefab.empty() ? nullptr : Resources::LoadTemplate(togglePrefab);
    if (presets_.size() < 2 || !prefab || !togglesParent) return;
    const int count = static_cast<int>(presets_.size());
    for (int i = 0; i < count; ++i) {
        Toggle& toggle = Instantiate<Toggle>(*prefab, togglesParent.Get());
        toggle.gameObject().SetName(std::to_string(i));
        PlaceInRow(toggle.transform(), i, count, kToggleSpacing);
        toggles_.emplace_back(toggle);
    }
}

bool GameSelector::ShowGame(const std::string& gameId) {
    for (std::size_t i = 0; i < presets_.size(); ++i) {
        // An empty id matches nothing, which sends a first run on to Show's fallback. The index
        // moves only on a match, so a failed call leaves the shown game alone.
        if (!gameId.empty() && presets_[i].name == gameId) {
            currentGameIndex_ = static_cast<int>(i);
            if (toggles_.empty()) UpdateToggles();
            UpdateCurrentGame();
            return true;
        }
    }
    return false;
}

void GameSelector::NewGame() {
    // A restart is a full rebuild of the same preset, board and booster row included.
    if (!presets_.empty()) UpdateCurrentGame();
}

const std::string& GameSelector::ShownGame() const {
    // The result is a reference, so "no game" needs a string that outlives the call.
    static const std::string kNone;
    const GamePreset* preset = CurrentPreset();
    return currentGame_ && preset ? preset->name : kNone;
}

GamePreset* GameSelector::Preset(const std::string& gameId) {
    for (GamePreset& preset : presets_) {
        // Points into presets_, so a change made through it affects the preset the selector itself
        // uses.
        if (preset.name == gameId) return &preset;
    }
    return nullptr;
}

const GamePreset* GameSelector::CurrentPreset() const {
    if (presets_.empty()) return nullptr;
    // Relies on the index staying in range; the arrows wrap it and ShowGame sets it only to a
    // position it found.
    return &presets_[static_cast<std::size_t>(currentGameIndex_)];
}

BaseGameController<>* GameSelector::CurrentController() const {
    return currentGame_ ? currentGame_->GetComponent<BaseGameController<>>() : nullptr;
}

bool GameSelector::IsOwned() const {
    const GamePreset* preset = CurrentPreset();
    return preset && (preset->IsFree() || UserProgress::Current().IsItemPurchased(preset->name));
}

void GameSelector::UpdateCurrentGame() {
    const GamePreset& preset = *CurrentPreset();
    if (GameObject* old = currentGame_.Get()) {
        DestroyImmediate(*old);
        // A coin its last turn won waited for a save that the left game will not make.
        UserProgress::Current().FlushWaitingProgress();
    }
    currentGame_ = nullptr;
    lost_ = false;
    bestToBeat_.reset();
    // A booster armed in the left game goes with it.
    if (Button* blocker = boostersBlocker.Get()) blocker->gameObject().SetActive(false);
    if (BoosterHint* hint = boosterHint.Get()) hint->Hide();

    GameObject& made =
        Instantiate(*preset.GamePrefab(), gameArea ? &gameArea->gameObject() : nullptr);
    made.SetName(preset.name);
    made.rectTransform().Stretch();
    currentGame_ = made;
    UserProgress::Current().SetCurrentGameId(preset.name);
    made.AddComponent<SetCameraToCanvas>();
    BaseGameController<>* controller = made.GetComponent<BaseGameController<>>();
    if (controller) controller->SetHighlightSortingOrder(highlightSortingOrder);
    if (Text* label = title.Get()) label->text = preset.Title();
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        if (Toggle* t = toggles_[i].Get())
            t->SetIsOnWithoutNotify(static_cast<int>(i) == currentGameIndex_);
    }
    UpdateBoosters();
    if (GameObject* panel = gameOverPanel.Get()) panel->SetActive(false);

    const bool owned = IsOwned();
    Time::SetTimeScale(owned ? 1.0f : 0.0f);
    ShowLocked(!owned);
    if (owned) {
        if (controller) controller->GameOver.Subscribe([this] { OnGameOver(); }, *this);
        return;
    }
    if (controller) controller->SetLocked(true);
    if (PriceLabel* label = priceLabel.Get()) label->SetPrice(preset.name, preset.price);
    SetFieldTrigger("Middle");
    // Completes at once when the advertisements already watched cover the price; the
    // purchase then builds the game again, owned, and this build is over.
    if (MonetizeButton* monetize = monetizeButton.Get())
        monetize->SetPrice(preset.name, preset.price);
}

void GameSelector::ShowLocked(bool locked) {
    if (GameObject* panel = lockedPanel.Get()) panel->SetActive(locked);
    if (PriceLabel* label = priceLabel.Get()) label->gameObject().SetActive(locked);
    if (MonetizeButton* monetize = monetizeButton.Get()) monetize->gameObject().SetActive(locked);
    if (GameObject* blocker = fieldBlocker.Get()) blocker->SetActive(locked);
    // The opposite of the other controls: themes are offered only for an owned game.
    if (GameObject* toggle = themesToggle.Get()) toggle->SetActive(!locked);
}

void GameSelector::UpdateBoosters() {
    for (const Ref<BoosterButton>& button : boosters_) {
        if (BoosterButton* b = button.Get()) DestroyImmediate(b->gameObject());
    }
    boosters_.clear();
    const GamePreset& preset = *CurrentPreset();
    const Template* prefab =
        boosterPrefab.empty() ? nullptr : Resources::LoadTemplate(boosterPrefab);
    if (prefab && boostersParent) {
        const auto& configs = preset.BoosterConfigs();
        const int count = static_cast<int>(
            std::count_if(configs.begin(), configs.end(),
                          [](const BoosterConfig& c) { return c.booster != nullptr; }));
        int index = 0;
        for (const BoosterConfig& config : configs) {
            if (!config.booster) continue;
            BoosterButton& button =
                Instantiate<BoosterButton>(*prefab, &boostersParent->gameObject());
            button.gameObject().SetName(std::to_string(index));
            PlaceInRow(button.transform(), index++, count, kBoosterSpacing);
            button.Init(config.booster, highlightSortingOrder, preset.canBuyBoosters);
            button.Select.Subscribe([this](const std::shared_ptr<const BoosterPreset>& p,
                                           bool purchased) { OnBoosterSelected(p, purchased); },
                                    *this);
            boosters_.emplace_back(button);
        }
    }
    BoostersController::Instance().SetBoostersConfig(preset.BoosterConfigs());
}

void GameSelector::OnNextClick() {
    if (presets_.empty()) return;
    // Wraps past the end: with three games, index 2 becomes 3 % 3 = 0.
    currentGameIndex_ = (currentGameIndex_ + 1) % static_cast<int>(presets_.size());
    UpdateCurrentGame();
    RequestInterstitial();
}

void GameSelector::OnPreviousClick() {
    if (presets_.empty()) return;
    // The first game is its own case because -1 % 3 is -1 in C++, not 2.
    currentGameIndex_ =
        currentGameIndex_ == 0 ? static_cast<int>(presets_.size()) - 1 : currentGameIndex_ - 1;
    UpdateCurrentGame();
    RequestInterstitial();
}

void GameSelector::Flip(int direction) {
    // Zero counts as forward.
    if (direction >= 0) {
        OnNextClick();
    } else {
        OnPreviousClick();
    }
}

void GameSelector::ResetTriggers() {
    BaseGameController<>* controller = CurrentController();
    Animator* animator = controller ? controller->fieldAnimator.Get() : nullptr;
    if (!animator) return;
    // An animator trigger stays set until a transition uses it up. Clearing all three first keeps
    // an old, unused size request from firing after the new one.
    for (const char* name : {"Big", "Middle", "Small"}) animator->ResetTrigger(name);
}

void GameSelector::SetFieldTrigger(const char* trigger) {
    ResetTriggers();
    BaseGameController<>* controller = CurrentController();
    if (Animator* animator = controller ? controller->fieldAnimator.Get() : nullptr)
        animator->SetTrigger(trigger);
}

void GameSelector::SetBoostersRaycast(bool on) {
    for (const Ref<BoosterButton>& button : boosters_) {
        if (BoosterButton* b = button.Get()) b->SetRaycast(on);
    }
}

void GameSelector::OnGameOver() {
    lost_ = true;
    // A game lost in the frame its board was built has not been seen by Update yet.
    NoteBestToBeat();
    const auto record = UserProgress::Current().GetGameState(ShownGame());
    if (GameOverScore* numbers = gameOverScore.Get(); numbers && record)
        numbers->Show(record->Score(), record->TopScore(),
                      bestToBeat_.value_or(record->TopScore()));
    SetFieldTrigger("Middle");
    if (GameObject* blocker = fieldBlocker.Get()) blocker->SetActive(true);
    SetBoostersRaycast(false);
    if (GameObject* panel = gameOverPanel.Get()) panel->SetActive(true);
    // The board a last chance left, lost again, is offered no second one.
    const BaseGameController<>* controller = CurrentController();
    if (controller && !controller->IsLastChanceOffered()) return;
    if (GameOverAds* ads = gameOver.Get()) ads->LastChance();
}

void GameSelector::OnLastChance() {
    // Only a lost game shown since its game-over takes a last chance: a reward that comes
    // for another game, or after a new game began, would clear a board in play.
    if (!lost_ || !currentGame_) {
        Log::Info("GameSelector: a last chance came with no lost game shown; ignored");
        return;
    }
    // Cleared at once, so a second reward for the same loss is ignored.
    lost_ = false;
    // Must be hidden before MaximizeCurrentGame, which looks at this panel and would otherwise
    // keep the field at "Middle" and block it again.
    if (GameObject* panel = gameOverPanel.Get()) panel->SetActive(false);
    if (GameObject* blocker = fieldBlocker.Get()) blocker->SetActive(false);
    SetBoostersRaycast(true);
    if (BaseGameController<>* controller = CurrentController())
        controller->LastChance(CurrentPreset()->lastChance);
    MaximizeCurrentGame();
}

void GameSelector::OnGamePurchased() {
    const GamePreset* preset = CurrentPreset();
    if (!preset) return;
    // Recorded before the rebuild, because UpdateCurrentGame asks IsOwned to choose between
    // playable and locked.
    UserProgress::Current().OnItemPurchased(preset->name);
    UpdateCurrentGame();
}

void GameSelector::MinimizeCurrentGame(bool minimize) {
    if (!minimize) return MaximizeCurrentGame();
    Time::SetTimeScale(0.0f);
    SetFieldTrigger("Small");
    if (GameObject* bar = navigation.Get()) bar->SetActive(false);
}

void GameSelector::MaximizeCurrentGame() {
    if (GameObject* bar = navigation.Get()) bar->SetActive(true);
    const GameObject* panel = gameOverPanel.Get();
    // Checks the panel's own flag, so a game-over state is still recognised while a parent of the
    // panel is hidden.
    const bool gameOverShown = panel && panel->activeSelf();
    if (IsOwned() && !gameOverShown) {
        Time::SetTimeScale(1.0f);
        SetFieldTrigger("Big");
        return;
    }
    // A locked or lost game gets its navigation back but not its clock: the time scale is left as
    // it was and the field stays covered.
    SetFieldTrigger("Middle");
    if (GameObject* blocker = fieldBlocker.Get()) blocker->SetActive(true);
}

void GameSelector::OnBoosterSelected(const std::shared_ptr<const BoosterPreset>& preset,
                                     bool purchased) {
    if (!preset) return;
    BaseGameController<>* controller = CurrentController();
    // A tap in the frame a game is shown comes before its board is built: there is no
    // target to lift yet, and a half-armed booster would leave time stopped.
    if (!controller || !controller->started()) {
        DeselectButton(*preset);
        return Log::Info("GameSelector: the board is not built yet; the booster tap is ignored");
    }
    if (purchased && !CanUse(*preset)) {
        // Nothing to act on: the booster is not armed (one just bought stays held), and
        // the line says why.
        DeselectButton(*preset);
        if (BoosterHint* hint = boosterHint.Get()) hint->Flash(preset->UnavailableHint);
        return;
    }
    BoostersController::Instance().SetCurrentBooster(preset);
    Time::SetTimeScale(0.0f);
    if (!purchased) {
        if (BoostersPanel* panel = boostersPanel.Get()) panel->Init(preset);
        MinimizeCurrentGame(true);
        return;
    }
    if (Button* blocker = boostersBlocker.Get()) blocker->gameObject().SetActive(true);
    controller->HighlightBoosterTarget(preset->Type, true);
    if (BoosterHint* hint = boosterHint.Get())
        hint->Show(BoostersController::Instance().Hint(*preset));
    // The armed booster waits for its target with the game going.
    RequestInterstitial();
}

void GameSelector::DeselectButton(const BoosterPreset& preset) {
    for (const Ref<BoosterButton>& button : boosters_) {
        BoosterButton* b = button.Get();
        if (b && b->Preset() && b->Preset()->name == preset.name) b->Deselect();
    }
}

void GameSelector::OnBoosterPurchased(const BoosterPreset& preset) {
    // Undoes the minimising done when the purchase panel opened, before the booster is armed on
    // the full-size field.
    MaximizeCurrentGame();
    for (const Ref<BoosterButton>& button : boosters_) {
        BoosterButton* b = button.Get();
        if (b && b->Preset() && b->Preset()->name == preset.name) {
            // The tap that led here found the booster empty and did not lift the button, so it is
            // lifted now. The new booster is then armed without a second tap.
            b->Highlight();
            return OnBoosterSelected(b->Preset(), true);
        }
    }
}

void GameSelector::OnBoosterDeselected(const BoosterPreset& preset) {
    if (Button* blocker = boostersBlocker.Get()) blocker->gameObject().SetActive(false);
    if (BoosterHint* hint = boosterHint.Get()) hint->Hide();
    bool found = false;
    for (const Ref<BoosterButton>& button : boosters_) {
        BoosterButton* b = button.Get();
        if (b && b->Preset() && b->Preset()->name == preset.name) {
            b->Deselect();
            found = true;
        }
    }
    // Booster mode still ends, so the board never stays waiting for a target.
    if (!found)
        Log::Info("GameSelector: no button of the booster '" + preset.name + "' in the shown row");
    if (BaseGameController<>* controller = CurrentController())
        controller->HighlightBoosterTarget(preset.Type, false);
    Time::SetTimeScale(1.0f);
}

}  // namespace brickyard
