#pragma once

#include <optional>
#include <string>

#include "framework/GamePresetsList.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace brickyard {

class GameObject;
class GameOverAds;
class RectTransform;
class Text;

// Shows one game from the presets in the game area: makes its board controller from the
// preset's template, named after the game, hands the game its booster list, and when the
// game is lost shows the game-over panel with its last-chance offer, applying the game's
// last chance once the player has earned it.
class GameHost : public Component {
public:
    Ref<RectTransform> gameArea;
    Ref<GameObject> gameOverPanel;
    Ref<GameOverAds> gameOver;
    // Shows the shown game's title, when set.
    Ref<Text> title;
    // The drawing order that lifted booster targets get.
    int highlightSortingOrder = 100;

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

    const std::string& ShownGame() const { return shown_; }
    GameObject* Controller() const { return controller_.Get(); }
    // The authored preset of a game, or null.
    GamePreset* Preset(const std::string& gameId);

protected:
    void Awake() override;

private:
    bool CanShow(const std::string& gameId) const;
    void OnGameOver();
    void OnLastChance();
    // Plays one of the board's size triggers ("Big", "Middle", "Small") alone.
    void SetFieldTrigger(const char* trigger);

    std::optional<GamePresetsList> presets_;
    std::string shown_;
    Ref<GameObject> controller_;
};

}  // namespace brickyard
