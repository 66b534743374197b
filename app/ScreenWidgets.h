#pragma once

#include "platform/Color.h"

namespace brickyard {

class GameSelector;
class GameObject;
class Scene;

// The screen's booster and option sections: the booster row under the board with its
// blocker, the booster purchase panel, the options panel on its toggle and the help
// screen with a page per game.
class ScreenWidgets {
public:
    static constexpr const char* kBoosterButton = "Screen/BoosterButton";
    static constexpr const char* kPageMark = "Screen/PageMark";
    static constexpr const char* kThemePreview = "Screen/ThemePreview";
    // The options panel's motion switch, under Canvas/Options/Content.
    static constexpr const char* kMotionSwitch = "ReduceMotion";
    // The blocker sits above the board and below lifted targets and buttons.
    static constexpr int kBlockerSortingOrder = 50;

    static void RegisterTemplates();
    // The row of booster buttons in its band above the navigation bar.
    static void BoosterRow(Scene& scene, GameObject& canvas, GameSelector& selector, float bottom,
                           float height);
    // The cover of a game not owned yet (over the board and the booster row, between
    // the header and the navigation bar) with its price and purchase button.
    static void Locked(Scene& scene, GameObject& canvas, GameSelector& selector, float top,
                       float bottom);
    static void BoostersBlocker(Scene& scene, GameObject& canvas, GameSelector& selector);
    // The line that says what an armed booster waits for: across the header's foot, under
    // its counters and over the blocker, `top` below the screen's top edge.
    static void BoosterHintLine(Scene& scene, GameObject& canvas, GameSelector& selector,
                                float top);
    static void BoostersPanel(Scene& scene, GameObject& canvas, GameSelector& selector);
    // The themes toggle in the header and the theme panel it opens.
    static void Themes(Scene& scene, GameObject& canvas, GameSelector& selector);
    // The options toggle in the header, its panel and the help screen it opens.
    static void Options(Scene& scene, GameObject& canvas, GameSelector& selector);
    // A line over the top of the game area, `top` below the screen's top edge, for a few
    // seconds after an address did not open.
    static void LinkFailedLine(Scene& scene, GameObject& canvas, float top);
    // A notice's band across the screen, its top edge `y` below the screen's top edge (so
    // `y` is negative), holding one line of text; built hidden, for its notice to show.
    struct Notice {
        const char* name;
        float y;
        Color band;
        const char* text;
        float fontSize = 30.0f;
        bool takesTaps = false;  // a tap on it is the notice's to take (a Button)
    };
    static GameObject& NoticeLine(Scene& scene, GameObject& canvas, const Notice& notice);
};

}  // namespace brickyard
