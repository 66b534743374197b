#pragma once

#include <functional>
#include <string>

namespace brickyard {

class GameObject;

// One game's page of the help screen, written by the game itself: how to play it, every
// control it has, and a small picture of its board drawn with its own pieces. Each text
// breaks its lines by hand; the help screen's test checks that every line fits its box.
struct HelpPage {
    // What the player does, control by control.
    std::string controls;
    // The rules in a sentence or two.
    std::string rules;
    // Builds the picture under `picture`, a rectangle of kPictureSize centred on the page.
    std::function<void(GameObject& picture)> picture;

    // How boosters are used, the same in every game.
    static constexpr const char* kBoosters =
        "Tap a booster to arm it, then tap\nwhat it names; tap beside the board\nto cancel it.";
    static constexpr float kPictureWidth = 560.0f;
    static constexpr float kPictureHeight = 230.0f;
};

}  // namespace brickyard
