#pragma once

#include <cstdint>

#include "framework/CarriedGroup.h"
#include "games/merged/MergedBrick.h"
#include "platform/PointerHandlers.h"
#include "platform/RectTransform.h"

namespace brickyard {

// The merged game's waiting area: holds the group of one or two bricks the game deals
// into it, lets the player carry it over the board, and turns it a quarter turn
// clockwise on a tap. It knows nothing of the board: a drag that ends raises PointerUp
// and the game decides whether the group lands; a tap raises PointerClick.
//
// Resting, the group sits at its home position and scale as authored; carried, it is at
// full scale, where a pair covers two neighbouring cells, floating verticalOffset above
// the finger.
class NextBrickController : public CarriedGroup<NextBrickController, MergedBrick>,
                            public IBeginDragHandler {
public:
    // Whether a quarter turn is running.
    bool IsTurning() const { return isAnimating; }

    // Stops every motion and puts the area back at home, unturned, at once.
    void ResetPosition();
    // Every brick of the group upright again.
    void ResetBricksRotation();
    // A clockwise quarter turn of the group; the bricks turn back so their numbers stay
    // upright.
    void DoRotate();

    RectTransform& areaRect() const { return transform(); }
    // The turn the area has or is turning to, in degrees counter-clockwise, 0 to 360.
    float cachedRotation() const { return cachedRotation_; }
    // The same turn as clockwise quarter turns (taps), 0 to 3.
    std::int32_t QuarterTurns() const;
    // Where on screen the finger was last let go.
    Vec2 ReleasePoint() const { return releasePoint_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    float cachedRotation_ = 0.0f;
    Vec2 releasePoint_;
    float bricksCachedRotation_ = 0.0f;
    bool isAnimating = false;
    bool isRotating = false;
    // The release of this press has already reported it as a tap.
    bool tapReported_ = false;
};

}  // namespace brickyard
