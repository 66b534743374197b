#pragma once

namespace brickyard {

class GameHost;
class GameObject;
class Scene;

// The screen's booster and option sections: the booster row under the board with its
// blocker, the booster purchase panel, the options panel on its toggle and the help
// screen with a page per game.
class ScreenWidgets {
public:
    static constexpr const char* kBoosterButton = "Screen/BoosterButton";
    // The blocker sits above the board and below lifted targets and buttons.
    static constexpr int kBlockerSortingOrder = 50;

    static void RegisterTemplates();
    // The row of booster buttons in its band above the navigation bar.
    static void BoosterRow(Scene& scene, GameObject& canvas, GameHost& host, float bottom,
                           float height);
    static void BoostersBlocker(Scene& scene, GameObject& canvas, GameHost& host);
    static void BoostersPanel(Scene& scene, GameObject& canvas, GameHost& host);
    // The options toggle in the header, its panel and the help screen it opens.
    static void Options(Scene& scene, GameObject& canvas, GameHost& host);
};

}  // namespace brickyard
