#pragma once

#include "games/rings/RingsLayout.h"

namespace brickyard {

class GameController_Rings;
class GameObject;

// Composes the rings game: which objects it has, where, with which authored values.
//
//     root (GameController_Rings, Canvas, GraphicRaycaster, SoundCollection)
//       Board (Animator "Big" / "Middle" / "Small")
//         Field      the board rectangle: empty-cell tiles, then the rings cells
//         Lines      over the field: the line effects
//         NextRing   under the board: the waiting set's holder
//       Click, Landing, Merging, Destroying   the sound effects
class RingsScene {
public:
    static constexpr const char* kGameId = "Rings";
    static constexpr const char* kTemplate = "Games/Rings";
    static constexpr const char* kLayoutAsset = "Games/Rings";
    static constexpr const char* kCellTemplate = "RingsCell";
    static constexpr const char* kEmptyBrickTemplate = "EmptyBrickRings";
    static constexpr const char* kNextRingTemplate = "NextRing";

    // The authored values, or the built-in ones (logged) when the asset cannot be used.
    static RingsLayout LoadLayout();
    static void Register();
    static void Register(const RingsLayout& layout);
    // Builds the game on `root`; the templates must be registered.
    static GameController_Rings& Build(GameObject& root, const RingsLayout& layout);
};

}  // namespace brickyard
