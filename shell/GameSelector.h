#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/GamePresetsList.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

template <class T>
class BaseGameController;
class BoosterButton;
class BoosterHint;
class BoostersPanel;
class Button;
class GameObject;
class GameOverAds;
class GameOverScore;
class MonetizeButton;
class PriceLabel;
struct BoosterPreset;
class RectTransform;
class Text;
class Toggle;

// The centre of the screen: shows one game of the presets at a time and flips to the
// next or previous one. For the shown game it makes the board controller from the
// preset's template (named after the game), builds its booster row, offers the game for
// sale while it is not owned, arms a held booster or opens the purchase panel for an
// empty one, shows the game-over panel when the game is lost and applies the last chance
// the player earned there. It sizes the board (big while playing, middle behind an
// offer, small behind the booster purchase panel) and stops game time while the player
// is not playing.
class GameSelector : public Component {
public:
    // Authored.
    Ref<BoostersPanel> boostersPanel;
    std::string boosterPrefab;
    Ref<RectTransform> boostersParent;
    Ref<Button> boostersBlocker;
    Ref<GameObject> navigation;
    Ref<GameObject> fieldBlocker;
    Ref<Button> next;
    Ref<Button> previous;
    std::string togglePrefab;
    Ref<GameObject> togglesParent;
    Ref<PriceLabel> priceLabel;
    Ref<MonetizeButton> monetizeButton;
    // What is shown while a locked game's offer is up (the price and purchase button).
    Ref<GameObject> lockedPanel;
    // The theme panel's toggle: a game not owned yet keeps no theme, so it is hidden then.
    Ref<GameObject> themesToggle;
    Ref<GameObject> gameOverPanel;
    Ref<GameOverAds> gameOver;
    // The lost game's numbers on the game-over panel, when set.
    Ref<GameOverScore> gameOverScore;
    // Where the board controllers are placed.
    Ref<RectTransform> gameArea;
    // Shows the shown game's title, when set.
    Ref<Text> title;
    // Says what to tap while a booster is armed, when set.
    Ref<BoosterHint> boosterHint;
    std::int32_t highlightSortingOrder = 100;

    // Creation: the requested game (launch only), else the stored current one, else the
    // first. False with an error line when no preset can be shown.
    bool Show(const std::string& requested);
    // Shows the game with that identifier; false when no usable preset has it.
    bool ShowGame(const std::string& gameId);
    // Builds the shown game afresh (a lost record is marked over, so a new game starts).
    void NewGame();
    void OnNextClick();
    void OnPreviousClick();
    // +1 next, -1 previous.
    void Flip(int direction);

    void MinimizeCurrentGame(bool minimize);
    void MaximizeCurrentGame();
    void OnBoosterSelected(const std::shared_ptr<const BoosterPreset>& preset, bool purchased);
    void OnBoosterDeselected(const BoosterPreset& preset);
    void OnGamePurchased();

    int CurrentGameIndex() const { return currentGameIndex_; }
    const std::string& ShownGame() const;
    const std::vector<Ref<BoosterButton>>& Boosters() const { return boosters_; }
    GameObject* Controller() const { return currentGame_.Get(); }
    // The usable preset of a game, or null.
    GamePreset* Preset(const std::string& gameId);
    bool IsOwned() const;
    // Whether the booster has anything to act on in the shown game: Undo needs a move to
    // take back.
    bool CanUse(const BoosterPreset& preset) const;
    const std::vector<Ref<Toggle>>& Toggles() const { return toggles_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Wire();
    void UpdateCurrentGame();
    void UpdateBoosters();
    void UpdateToggles();
    void ShowLocked(bool locked);
    void OnBoosterPurchased(const BoosterPreset& preset);
    // Lowers the button of the booster again.
    void DeselectButton(const BoosterPreset& preset);
    void OnGameOver();
    // Reads the best the game starts against, once its record is taken.
    void NoteBestToBeat();
    void OnLastChance();
    void SetBoostersRaycast(bool on);
    BaseGameController<void>* CurrentController() const;
    const GamePreset* CurrentPreset() const;
    // Resets the three board triggers and fires one ("Big", "Middle" or "Small").
    void SetFieldTrigger(const char* trigger);
    void ResetTriggers();

    // The presets whose templates are registered, in flipping order.
    std::vector<GamePreset> presets_;
    int currentGameIndex_ = 0;
    Ref<GameObject> currentGame_;
    std::vector<Ref<BoosterButton>> boosters_;
    std::vector<Ref<Toggle>> toggles_;
    // The best the shown game has to pass for a new one, read once its board is built.
    std::optional<std::int32_t> bestToBeat_;
    // From the game-over signal until a last chance is applied or another game is shown.
    bool lost_ = false;
    bool wired_ = false;
};

}  // namespace brickyard
