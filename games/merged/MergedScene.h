#pragma once

#include "games/merged/MergedLayout.h"

namespace brickyard {

class GameController_Merged;
class GameObject;

// Composes the merged game: which objects it has, where, with which authored values.
//
//     root (GameController_Merged, Canvas, GraphicRaycaster, SoundCollection)
//       Board (Animator "Big" / "Middle" / "Small")
//         FieldBackground   the board's panel
//         Field             the board rectangle: empty-cell tiles, then the bricks
//         NextBrick         the waiting area (NextBrickController, an invisible tap area)
//         TurnHint          shown while a pair waits: it can be turned
//       Click, Landing, Merging, Destroying   the sound effects (AudioSource + PlaySfx)
class MergedScene {
public:
    static constexpr const char* kGameId = "Merged";
    // The template the game preset names, and the authored values it reads.
    static constexpr const char* kTemplate = "Games/Merged";
    static constexpr const char* kLayoutAsset = "Games/Merged";
    // The game's own brick templates, at its cell size.
    static constexpr const char* kBrickTemplate = "MergedBrick";
    static constexpr const char* kEmptyBrickTemplate = "EmptyBrickMerged";
    // The picture of the top number.
    static constexpr const char* kXBrickSprite = "XBrick";

    // The authored values, or the built-in ones (logged) when the asset cannot be read
    // or its values cannot be played.
    static MergedLayout LoadLayout();
    // Registers the brick templates for the layout's cell size and the game template,
    // which builds the game under whatever parent it is instantiated into.
    static void Register();
    static void Register(const MergedLayout& layout);
    // Builds the game on `root`, stretched over its parent. The brick templates must be
    // registered; the controller starts on the next frame.
    static GameController_Merged& Build(GameObject& root, const MergedLayout& layout);
};

}  // namespace brickyard
