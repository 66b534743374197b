#include "games/number_lines/NumberLinesEntry.h"

#include "framework/HelpPicture.h"
#include "games/number_lines/GameController.h"
#include "games/number_lines/NumberLinesTemplates.h"

namespace brickyard {
namespace {

using Shape = NumberLinesTemplates::Shape;

// A group of four 2s about to meet a fifth brought in, and the previews beside the board.
HelpPage Page(Shape shape) {
    HelpPage page;
    page.controls = "Tap a brick, then a free cell\nit can walk to.";
    page.rules =
        shape == Shape::Square
            ? "Four or more equal bricks in a group\nmerge into one, its number times four;\n"
              "otherwise the three previews drop in."
            : "The same on hexagons, six neighbours\neach: four or more equal bricks in a\n"
              "group merge into one, times four.";
    page.picture = [shape](GameObject& picture) {
        HelpPicture::Grid grid;
        grid.brickTemplate = NumberLinesTemplates::BrickTemplate(shape);
        grid.emptyTemplate = NumberLinesTemplates::EmptyBrickTemplate(shape);
        grid.colorIndex = GameController::GetColorIndex;
        grid.shiftOddColumns = shape == Shape::Hexagonal;
        grid.cell = shape == Shape::Hexagonal ? 54.0f : 60.0f;
        HelpPicture::Bricks(picture, "Board", grid,
                            {{2, 2, 0, 8, 0}, {0, 2, 0, 4, 16}, {2, 0, 4, 1, 0}}, {-90, 0});
        HelpPicture::Bricks(picture, "Next", grid, {{1}, {4}, {2}}, {190, 0});
    };
    return page;
}

}  // namespace

GameEntry NumberLinesEntry() {
    GameEntry entry;
    entry.ids = {"NumberLines", "NumberLinesHex"};
    entry.registerTemplates = [] { NumberLinesTemplates::Register(); };
    entry.helpPage = [](const std::string& gameId) {
        return Page(gameId == "NumberLinesHex" ? Shape::Hexagonal : Shape::Square);
    };
    entry.addState = [](const BaseGameController<>& controller, Json& state) {
        if (const auto* lines = dynamic_cast<const GameController*>(&controller))
            state["next"] = lines->NextNumbers();
    };
    return entry;
}

}  // namespace brickyard
