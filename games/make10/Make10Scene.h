#pragma once

#include "games/make10/Make10Layout.h"

namespace brickyard {

class GameController_Make10;
class GameObject;

// Composes the Make-10 game: which objects it has, where, with which authored values.
//
//     root (GameController_Make10, Canvas, GraphicRaycaster, SoundCollection)
//       Board (Animator "Big" / "Middle" / "Small")
//         Field        the board rectangle: empty-cell tiles, then the bricks
//         Numbers      the board's rectangle again: a sum counter over every column and
//                      right of every row
//         Figures      the slots "0", "1", ... (FigureController, an invisible tap area)
//       Click, Landing, Merging, Destroying   the sound effects (AudioSource + PlaySfx)
class Make10Scene {
public:
    static constexpr const char* kGameId = "Make10";
    // The template the game preset names, and the authored values it reads.
    static constexpr const char* kTemplate = "Games/Make10";
    static constexpr const char* kLayoutAsset = "Games/Make10";
    // The game's own templates, at its cell size.
    static constexpr const char* kBrickTemplate = "NumberedBrickMake10";
    static constexpr const char* kEmptyBrickTemplate = "EmptyBrickMake10";
    static constexpr const char* kCounterTemplate = "NumberCounterMake10";

    // The authored values, or the built-in ones (logged) for what cannot be used.
    static Make10Layout LoadLayout();
    // Registers the game's templates for the layout and the game template, which builds
    // the game under whatever parent it is instantiated into.
    static void Register();
    static void Register(const Make10Layout& layout);
    // Builds the game on `root`. The templates must be registered; the controller starts
    // on the next frame.
    static GameController_Make10& Build(GameObject& root, const Make10Layout& layout);
};

}  // namespace brickyard
