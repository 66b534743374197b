#pragma once

#include "framework/CarriedGroup.h"
#include "framework/NumberedBrick.h"
#include "platform/RectTransform.h"
#include "platform/Vec2.h"

namespace brickyard {

// A figure slot of the block games: holds the bricks the game lays out in it and lets
// the player carry them over the board. It knows nothing of the board: on release it
// raises PointerUp and the game decides whether the figure lands (taking the bricks and
// calling ResetPosition) or not (the figure glides home by itself).
//
// Resting, the figure sits at its home position and scale as authored; carried, it is
// at full scale, where its bricks match the board's cells, floating verticalOffset
// above the finger.
class FigureController : public CarriedGroup<FigureController, NumberedBrick> {
public:
    // Turns the slot counter-clockwise by `rotation` degrees (replacing any earlier
    // turn) and the bricks back the other way, so their faces stay upright.
    void Rotate(float rotation);
    // Stops the glides and puts the slot back at home, at its home scale, at once.
    void ResetPosition();

    RectTransform& slotRect() const { return transform(); }
    Vec2 offset() const { return follow_.offset(); }
    Vec2 targetPosition() const { return follow_.targetPosition(); }
    Vec2 currentOffset() const { return follow_.currentOffset(); }

    // A press lifts the figure at once; a release lets the game place it first.
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace brickyard
