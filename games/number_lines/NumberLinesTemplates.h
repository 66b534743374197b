#pragma once

#include <string>

#include "games/number_lines/NumberLinesLayout.h"
#include "platform/Json.h"

namespace brickyard {

class GameController;
class GameObject;

// Composes the number-lines games: which objects they have, where, with which authored
// values.
//
//     root (GameController or GameControllerHexagonal, Canvas, GraphicRaycaster,
//           SoundCollection with Click, Landing, Merging, Destroying below it)
//       Board            stretched; Animator "Big" / "Middle" / "Small"
//         FieldBackground  the theme's field colour behind the board
//         Field            the board rectangle: empty-cell markers first, then the bricks
//         NextBricks       the previews, side by side, above the board
//         NoPathWarning    "No way there!" below the board, shown by its "Play"
//
// The root stretches over its parent (the app's game area). The app names it after the
// game preset before its first frame; the controller starts then and reads that name.
class NumberLinesTemplates {
public:
    enum class Shape { Square, Hexagonal };

    // The templates the game presets name.
    static constexpr const char* kTemplate = "Games/NumberLines";
    static constexpr const char* kHexTemplate = "Games/NumberLinesHex";
    static constexpr const char* kWarningText = "No way there!";

    // The template and authored asset of a shape (the two share their name).
    static const char* TemplateName(Shape shape);
    // The brick templates of a shape, made at its cell size when it is registered.
    static std::string BrickTemplate(Shape shape);
    static std::string EmptyBrickTemplate(Shape shape);

    // The values the games ship with, used when the asset cannot be read.
    static NumberLinesLayout DefaultLayout(Shape shape);
    // The authored values; the built-in ones (logged) when the asset is unusable.
    static NumberLinesLayout LoadLayout(Shape shape);
    // The same from values already read (a model's settings).
    static NumberLinesLayout LayoutFrom(Shape shape, const Json& values);

    // Registers both games from their assets. The effects they load by name come from
    // EffectTemplates::Register.
    static void Register();
    // Registers one game's brick templates at its cell size and its game template.
    // Replaces earlier ones of the shape, so no game of the shape may be alive then.
    static void Register(Shape shape, const NumberLinesLayout& layout);
    // Builds the game on `root`; the shape's brick templates must be registered.
    static GameController& Build(GameObject& root, Shape shape, const NumberLinesLayout& layout);
};

}  // namespace brickyard
