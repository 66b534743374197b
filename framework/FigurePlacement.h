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

// Where a slot's figure may go on a board, for the block games that drag figures: the
// cells its shape covers, the placement test, the cells a drop lands on, and the slots'
// look while the remove-figure booster is armed.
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
    // Whether any waiting figure fits anywhere on the board.
    static bool AnyFigureFits(const BrickField& field,
                              const std::vector<Ref<FigureController>>& slots);
    // The cells a figure released now lands on, in brick order: its shape anchored at the
    // cell under its first brick. Taking the shape rather than every brick's position
    // keeps a figure still growing from its home scale from folding two bricks onto one
    // cell. False when a cell is off the board, taken, or listed twice.
    static bool TryGetDropCells(const BaseGameController<void>& game,
                                const FigureController& figure, std::vector<Coords>& cells);
    // Destroys every brick on the board and empties the slots, since figures are dealt
    // into empty slots only: where a new game or a rebuilt one starts.
    static void ClearBoardAndSlots(BrickField& field, const std::vector<Ref<FigureController>>& slots);
    // Blocks the slots (or frees them) while a figure is the booster's target: the slot
    // itself takes the tap, lifted above the blocker.
    static void HighlightFigures(BaseGameController<void>& game,
                                 const std::vector<Ref<FigureController>>& slots, bool active);
};

}  // namespace brickyard
