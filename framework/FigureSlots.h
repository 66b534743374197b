#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Coords.h"
#include "platform/Json.h"
#include "platform/Ref.h"
#include "platform/Template.h"

namespace brickyard {

class FigureController;
class GameState;
class NumberedBrick;
template <class T>
class BaseGameController;

// What a block game that deals figures into slots does with its slots, apart from where a
// figure may go (FigurePlacement). The game keeps, per slot, the shape it dealt there (-1
// once the slot is used) and that shape's turn in degrees; each game has its own shapes
// and gives its bricks their numbers and colours.
class FigureSlots {
public:
    using Slots = std::vector<Ref<FigureController>>;
    // A grid indexed [row][column] with row 0 on top; 1 marks a brick.
    using Shape = std::vector<std::vector<std::int32_t>>;
    // Builds the figure of a shape, turned by so many degrees, in a slot.
    using Spawn = std::function<void(FigureController&, std::int32_t shape, float rotation)>;

    // A release of a slot's figure goes to `onRelease`; a tap on it, to the armed booster.
    static void Listen(BaseGameController<void>& game, const Slots& slots,
                       const std::function<void(FigureController&)>& onRelease);
    // Deals a new set: per slot a shape drawn from [0, shapeCount) and a quarter turn,
    // which `spawn` builds, and both noted.
    static void Deal(const Slots& slots, std::int32_t shapeCount,
                     std::vector<std::int32_t>& figures, std::vector<float>& rotations,
                     const Spawn& spawn);
    // Lays the shape's bricks out in the slot, `cellsAcross` cells to a side at full
    // scale, bottom row first and left to right; `paint` numbers and colours each brick
    // in that order. Then the figure is turned.
    static void Build(FigureController& figure, const Template& brickPrefab, const Shape& shape,
                      float rotation, std::int32_t cellsAcross,
                      const std::function<void(NumberedBrick&)>& paint);
    // Moves a dropped figure's bricks onto the cells (in brick order) as board bricks that
    // take taps, a point for each; returns them.
    static std::vector<Ref<NumberedBrick>> Land(BaseGameController<void>& game, GameState& state,
                                                FigureController& figure,
                                                const std::vector<Coords>& cells);
    // Notes the figure's slot as used and sends the emptied slot home.
    static void Release(const Slots& slots, std::vector<std::int32_t>& figures,
                        FigureController& figure);
    // Notes the figure's slot as used.
    static void MarkUsed(const Slots& slots, std::vector<std::int32_t>& figures,
                         const FigureController& figure);
    // Takes every waiting figure away, as the remove-figure booster does.
    static void RemoveAll(const Slots& slots);
    // Whether every slot has been placed or removed, so a new set is due.
    static bool AllUsed(const Slots& slots);
    // The slot's position among the slots, or -1.
    static int IndexOf(const Slots& slots, const FigureController& figure);
    // The driver's `figures`: per slot null once used, else its slot, shape, rotation,
    // what `addOwn` adds of the game's own, and its path.
    static Json Report(const Slots& slots, const std::vector<std::int32_t>& figures,
                       const std::vector<float>& rotations,
                       const std::function<void(const FigureController&, Json&)>& addOwn);
};

}  // namespace brickyard
