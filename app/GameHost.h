#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/GamePresetsList.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace brickyard {

class BoosterButton;
class BoostersPanel;
class Button;
class GameObject;
class GameOverAds;
struct BoosterPreset;
class RectTransform;
class Text;

// Shows one game from the presets in the game area: makes its board controller from the
// preset's template, named after the game, hands the game its booster list, and when the
// game is lost shows the game-over panel with its last-chance offer, applying the game's
// last chance once the player has earned it. Builds the shown game's booster buttons,
// arms a held booster (the rest of the screen dimmed behind a blocker) or opens the
// purchase panel for an empty one.
class GameHost : public Component {
public:
    Ref<RectTransform> gameArea;
    Ref<GameObject> gameOverPanel;
    Ref<GameOverAds> gameOver;
    // Shows the shown game's title, when set.
    Ref<Text> title;
    // The drawing order that lifted booster targets get.
    int highlightSortingOrder = 100;
    // The row of booster buttons and the template of one button.
    Ref<RectTransform> boostersParent;
    std::string boosterPrefab;
    // Dims the screen while a booster is armed; a tap on it cancels the booster.
    Ref<Button> boostersBlocker;
    Ref<BoostersPanel> boostersPanel;
    Ref<GameObject> navigation;

    // The game shown at start: the requested one, else the last one played, else the
    // first of the presets that the app can build.
    void Show(const std::string& requested);
    // Replaces the shown game by a fresh controller of the given one.
    bool ShowGame(const std::string& gameId);
    void NewGame();
    // The game-over panel and its offer; a last chance earned there is applied here.
    void SetGameOver(GameObject& panel, GameOverAds& ads);
    // Flips to the next (+1) or previous (-1) game that the app can show, wrapping round.
    void Flip(int direction);

    // Board small and time stopped (true) while a purchase is chosen; false grows it back.
    void MinimizeCurrentGame(bool minimize);
    // The board big with time running, or middle size behind a game-over panel.
    void MaximizeCurrentGame();
    void OnBoosterSelected(const std::shared_ptr<const BoosterPreset>& preset, bool purchased);
    void OnBoosterDeselected(const BoosterPreset& preset);

    const std::string& ShownGame() const { return shown_; }
    const std::vector<Ref<BoosterButton>>& Boosters() const { return boosters_; }
    GameObject* Controller() const { return controller_.Get(); }
    // The authored preset of a game, or null.
    GamePreset* Preset(const std::string& gameId);

protected:
    void Awake() override;
    // The blocker is authored after the host is made.
    void Start() override;

private:
    void UpdateBoosters(const GamePreset& preset);
    void OnBoosterPurchased(const BoosterPreset& preset);
    bool IsGameOverShown() const;
    bool CanShow(const std::string& gameId) const;
    void OnGameOver();
    void OnLastChance();
    // Plays one of the board's size triggers ("Big", "Middle", "Small") alone.
    void SetFieldTrigger(const char* trigger);

    std::optional<GamePresetsList> presets_;
    std::string shown_;
    Ref<GameObject> controller_;
    std::vector<Ref<BoosterButton>> boosters_;
};

}  // namespace brickyard
