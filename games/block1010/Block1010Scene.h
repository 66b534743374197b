#pragma once

#include <string>

#include "games/block1010/Block1010Layout.h"

namespace brickyard {

class GameController1010;
class GameObject;

// Composes the 1010 game: which objects it has, where, with which authored values.
//
//     root (GameController1010, Canvas, GraphicRaycaster, SoundCollection)
//       Board (Animator "Big" / "Middle" / "Small")
//         Field        the board rectangle: empty-cell tiles, then the bricks
//         Figures      the slots "0", "1", ... (FigureController, an invisible tap area)
//       Click, Landing, Merging, Destroying   the sound effects (AudioSource + PlaySfx)
class Block1010Scene {
public:
    static constexpr const char* kGameId = "Block1010";
    // The template the game preset names, and the authored values it reads.
    static constexpr const char* kTemplate = "Games/Block1010";
    static constexpr const char* kLayoutAsset = "Games/Block1010";
    // The game's own brick templates, at its cell size.
    static constexpr const char* kBrickTemplate = "NumberedBrick1010";
    static constexpr const char* kEmptyBrickTemplate = "EmptyBrick1010";

    // The authored values, or the built-in ones (logged) when the asset cannot be read.
    static Block1010Layout LoadLayout();
    // Registers the brick templates for the layout's cell size and the game template,
    // which builds the game under whatever parent it is instantiated into.
    static void Register();
    static void Register(const Block1010Layout& layout);
    // Builds the game on `root`, stretched over its parent (the screen for a root). The
    // brick templates must be registered; the controller starts on the next frame.
    static GameController1010& Build(GameObject& root, const Block1010Layout& layout);
};

}  // namespace brickyard
