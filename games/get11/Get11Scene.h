#pragma once

#include "games/get11/Get11Layout.h"

namespace brickyard {

class GameController_Get11;
class GameObject;

// Composes the Get-11 game: which objects it has, where, with which authored values.
//
//     root (GameController_Get11, Canvas, GraphicRaycaster, SoundCollection with Click,
//           Landing, Merging, Destroying below it)
//       Board              stretched; Animator "Big" / "Middle" / "Small"
//         FieldArea        clips the board, so new bricks appear from its top edge;
//                          the object a booster lifts, and where a won coin shows
//           FieldBackground  the theme's field colour
//           Field            the board rectangle, holding the bricks
class Get11Scene {
public:
    static constexpr const char* kGameId = "Get11";
    // The template the game preset names, and the authored values it reads.
    static constexpr const char* kTemplate = "Games/Get11";
    static constexpr const char* kLayoutAsset = "Games/Get11";
    // The game's own brick template, at its cell size and move duration.
    static constexpr const char* kBrickTemplate = "NumberedBrickGet11";

    // The authored values, or the built-in ones (logged) when the asset is unusable.
    static Get11Layout LoadLayout();
    // Registers the brick template and the game template from the asset.
    static void Register();
    static void Register(const Get11Layout& layout);
    // Builds the game on `root`; the brick template must be registered.
    static GameController_Get11& Build(GameObject& root, const Get11Layout& layout);
};

}  // namespace brickyard
