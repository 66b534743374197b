/*
 * Builds the entry through which both number-lines boards are registered and reported.
 */
#include "games/number_lines/NumberLinesEntry.h"

#include "games/number_lines/GameController.h"
#include "games/number_lines/NumberLinesTemplates.h"

namespace brickyard {

GameEntry NumberLinesEntry() {
    GameEntry entry;
    entry.ids = {"NumberLines", "NumberLinesHex"};
    entry.registerTemplates = [] { NumberLinesTemplates::Register(); };
    entry.addState = [](const BaseGameController<>& controller, Json& state) {
        // The cast also matches the hexagonal controller, which derives from GameController; a
        // controller of another kind adds nothing.
        if (const auto* lines = dynamic_cast<const GameController*>(&controller))
            state["next"] = lines->NextNumbers();
    };
    return entry;
}

}  // namespace brickyard
