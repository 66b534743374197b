#pragma once

#include <cstdint>
#include <vector>

#include "framework/BrickField.h"
#include "platform/Coords.h"
#include "platform/Ref.h"

namespace brickyard {

class FigureController;
template <class T>
class BaseGameController;

// A slot's figure on the board of scene bricks, for the block games that drag figures: the
// cells its shape covers as built in its slot, the placement test, clearing the board and
// the slots, and the slots' look while the remove-figure booster is armed. Where a figure
// may go is the game's model's to decide (FigureFits, on values).
class FigurePlacement {
public:
    // The cells the figure covers relative to its bounding box's lower-left corner, in
    // brick order, read from the slot's layout and turn (not from its scale on screen).
    static std::vector<Coords> FigureCells(const FigureController& figure);
    // Whether every cell, moved by (x, y), is on the board and empty.
    static bool FitsAt(const BrickField& field, std::int32_t x, std::int32_t y,
                       const std::vector<Coords>& cells);
    // Whether the figure, turned as it is now, fits with the lower-left corner of its
    // bounding box on cell (x, y).
    static bool IsCanPlaceFigure(const BrickField& field, std::int32_t x, std::int32_t y,
                                 const FigureController& figure);
    // Destroys every brick on the board and empties the slots, since figures are dealt
    // into empty slots only: where a new game or a rebuilt one starts.
    static void ClearBoardAndSlots(BrickField& field, const std::vector<Ref<FigureController>>& slots);
    // Blocks the slots (or frees them) while a figure is the booster's target: the slot
    // itself takes the tap, lifted above the blocker.
    static void HighlightFigures(BaseGameController<void>& game,
                                 const std::vector<Ref<FigureController>>& slots, bool active);
};

}  // namespace brickyard
