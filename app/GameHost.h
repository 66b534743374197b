#pragma once

#include <optional>
#include <string>

#include "framework/GamePresetsList.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace brickyard {

class GameObject;
class RectTransform;
class Text;

// Shows one game from the presets in the game area: makes its board controller from the
// preset's template, named after the game, hands the game its booster list, and shows a
// small game-over panel with a new-game button when the game is lost.
class GameHost : public Component {
public:
    Ref<RectTransform> gameArea;
    Ref<GameObject> gameOverPanel;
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
    // Flips to the next (+1) or previous (-1) game that the app can show, wrapping round.
    void Flip(int direction);

    const std::string& ShownGame() const { return shown_; }
    GameObject* Controller() const { return controller_.Get(); }

protected:
    void Awake() override;

private:
    bool CanShow(const std::string& gameId) const;
    void OnGameOver();

    std::optional<GamePresetsList> presets_;
    std::string shown_;
    Ref<GameObject> controller_;
};

}  // namespace brickyard
