#pragma once

#include "framework/Callback.h"
#include "framework/Grid.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace brickyard {

class GameState;

// Steps a game back one move.
class Undo {
public:
    // Restores the newest undo point (false when there is none), calls onComplete either
    // way (the game rebuilds its board from the record there), then stores the game's
    // record and the whole progress.
    static bool Execute(GameState& gameState, const Callback& onComplete);

    // Destroys the object of every occupied cell (x outer, y inner); the references stay
    // for the caller, which rebuilds the board afterwards. Generic over the cell type.
    template <class Cell>
    static void ClearGame(Grid<Ref<Cell>>& field) {
        for (std::int32_t x = 0; x < field.Width(); ++x) {
            for (std::int32_t y = 0; y < field.Height(); ++y) {
                if (Cell* cell = field.at(x, y).Get()) Destroy(cell->gameObject());
            }
        }
    }
};

}  // namespace brickyard
