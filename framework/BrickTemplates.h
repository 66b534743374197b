#pragma once

#include <functional>

#include "platform/Template.h"
#include "platform/Vec2.h"

namespace brickyard {

class Brick;
class GameObject;
class Image;
class NumberedBrick;
class Text;

// The authored look of the board tiles every game shares. A game whose cells have
// another size registers its own copy under its own name:
//
//     Resources::RegisterTemplate("NumberedBrickGet11",
//                                 BrickTemplates::NumberedBrick({.size = {128, 128}}));
class BrickTemplates {
public:
    static constexpr const char* kNumberedBrick = "NumberedBrick";
    static constexpr const char* kEmptyBrick = "EmptyBrick";

    struct Style {
        Vec2 size{72.0f, 72.0f};    // the cell the tile stands for
        float inset = 3.0f;         // gap between the tile and its cell's edge, each side
        float cornerRadius = 0.2f;  // of the shorter side
        float fontSize = 34.0f;
        float moveDuration = 0.1f;  // one LocalMove
        // Colour-only games (the block game) show no number; picture themes still put
        // a picture on the tile.
        bool numberLabel = true;
    };

    // Adds the brick component to a template's root: a NumberedBrick, or a game's own
    // kind derived from it.
    using BrickComponent = std::function<brickyard::NumberedBrick&(GameObject&)>;

    // A rounded tile with a number label and a picture label over it, an animator with
    // the five brick clips, pivot at the centre.
    static Template::Builder NumberedBrick(Style style);
    // The same tile carrying a brick of the game's own kind.
    static Template::Builder NumberedBrick(Style style, BrickComponent component);
    // The empty-cell marker: a rounded tile in the theme's empty-cell colour that takes
    // taps.
    static Template::Builder EmptyBrick(Style style);

    // Registers both under kNumberedBrick and kEmptyBrick with the default style.
    static void Register();

    // The part every numbered-brick template shares, whatever the tile's shape: the
    // animator with the five brick clips and the brick wired to its parts.
    static brickyard::NumberedBrick& Assemble(GameObject& root, Image& body, Ref<Text> label, Image& picture,
                                              float moveDuration, const BrickComponent& component = {});
    // The part every empty-cell template shares: the tile takes the theme's empty colour.
    static Brick& AssembleEmpty(GameObject& root, Image& body);
};

}  // namespace brickyard
