#pragma once

#include <vector>

#include "framework/Brick.h"
#include "framework/DragFollow.h"
#include "framework/NumberedBrick.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/PointerHandlers.h"
#include "platform/RectTransform.h"
#include "platform/Ref.h"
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
class FigureController : public Component,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IPointerClickHandler,
                         public IDragHandler {
public:
    // How far above the finger a carried figure floats, in the parent's layout units.
    float verticalOffset = 0.0f;
    // The figure's bricks, children of this rectangle, in the game's layout order;
    // empty once the slot has been used.
    std::vector<Ref<NumberedBrick>> bricks;
    // Raised when a press on a figure with bricks ends.
    Event<FigureController&> PointerUp;
    // Raised on a tap on a figure with bricks, blocked or not.
    Event<FigureController&> PointerClick;

    // Both events start with a handler that does nothing, so they are raised unchecked.
    FigureController();

    bool IsBlocked() const { return isBlocked; }
    // While blocked, presses, drags and releases are ignored; taps still report.
    void SetIsBlocked(bool value) { isBlocked = value; }

    // Turns the slot counter-clockwise by `rotation` degrees (replacing any earlier
    // turn) and the bricks back the other way, so their faces stay upright.
    void Rotate(float rotation);
    // Stops the glides and puts the slot back at home, at its home scale, at once.
    void ResetPosition();
    // A screen point in the slot's anchored-position space, lowered by the figure's
    // lowest brick: placed there, the slot's lowest brick is at the finger's height.
    Vec2 ScreenPointToAnchoredPosition(Vec2 screenPoint) const;

    // The bricks as plain pointers, for the board's TryGetCoords; skips destroyed ones.
    std::vector<Brick*> BrickPointers() const;

    RectTransform& slotRect() const { return transform(); }
    Vec2 offset() const { return follow_.offset(); }
    Vec2 cachedPosition() const { return follow_.cachedPosition(); }
    Vec3 cachedScale() const { return follow_.cachedScale(); }
    Vec2 targetPosition() const { return follow_.targetPosition(); }
    Vec2 currentOffset() const { return follow_.currentOffset(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Update() override;

private:
    bool Ready() const { return !bricks.empty() && !isBlocked; }

    bool isBlocked = false;
    DragFollow follow_{*this};
};

}  // namespace brickyard
