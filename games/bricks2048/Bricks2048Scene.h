#pragma once

#include "games/bricks2048/Bricks2048Layout.h"
#include "platform/Json.h"

namespace brickyard {

class GameController_2048Bricks;
class GameObject;

// Composes the 2048-bricks game: which objects it has, where, with which authored values.
//
//     root (GameController_2048Bricks, StandaloneInputController, Canvas,
//           GraphicRaycaster, SoundCollection with Click, Landing, Merging, Destroying)
//       Board              stretched; Animator "Big" / "Middle" / "Small"
//         FieldBackground  the theme's field colour; lifted while Undo is armed
//           Columns        TapInputController: the stripes "0", "1", ... in column order
//           Field          the board rectangle: the landed bricks and the falling one,
//                          which let taps through to the stripes outside booster use
//         NextBrick        the next number, above the board
class Bricks2048Scene {
public:
    static constexpr const char* kGameId = "Bricks2048";
    // The template the game preset names, and the authored values it reads.
    static constexpr const char* kTemplate = "Games/Bricks2048";
    static constexpr const char* kLayoutAsset = "Games/Bricks2048";
    static constexpr const char* kBrickTemplate = "NumberedBrickBricks2048";
    static constexpr const char* kColumnTemplate = "ColumnBricks2048";

    // The authored values, or the built-in ones (logged) when the asset is unusable.
    static Bricks2048Layout LoadLayout();
    // The same from values already read (a model's settings), checked the same way.
    static Bricks2048Layout LayoutFrom(const Json& values);
    static void Register();
    // Registers the brick and stripe templates at the layout's cell size and the game
    // template. Replaces earlier ones, so no game of this kind may be alive then.
    static void Register(const Bricks2048Layout& layout);
    // Builds the game on `root`; the templates must be registered.
    static GameController_2048Bricks& Build(GameObject& root, const Bricks2048Layout& layout);
};

}  // namespace brickyard
