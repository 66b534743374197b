#pragma once

#include <vector>

#include "framework/DragFollow.h"
#include "games/merged/MergedBrick.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/PointerHandlers.h"
#include "platform/RectTransform.h"
#include "platform/Ref.h"
#include "platform/Vec2.h"

namespace brickyard {

class Brick;

// The merged game's waiting area: holds the group of one or two bricks the game deals
// into it, lets the player carry it over the board, and turns it a quarter turn
// clockwise on a tap. It knows nothing of the board: a drag that ends raises PointerUp
// and the game decides whether the group lands; a tap raises PointerClick.
//
// Resting, the group sits at its home position and scale as authored; carried, it is at
// full scale, where a pair covers two neighbouring cells, floating verticalOffset above
// the finger.
class NextBrickController : public Component,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler,
                            public IBeginDragHandler,
                            public IDragHandler {
public:
    // How far above the finger a dragged group floats, in the parent's layout units.
    float verticalOffset = 0.0f;
    // The waiting group, in the order it was dealt.
    std::vector<Ref<MergedBrick>> bricks;
    // Raised once per tap on a group with bricks, blocked or not.
    Event<NextBrickController&> PointerClick;
    // Raised when a drag of the group ends.
    Event<NextBrickController&> PointerUp;

    // Both events start with a handler that does nothing, so they are raised unchecked.
    NextBrickController();

    bool IsBlocked() const { return isBlocked; }
    // While blocked the group cannot be dragged or turned; taps still report.
    void SetIsBlocked(bool value) { isBlocked = value; }
    // Whether a quarter turn is running.
    bool IsTurning() const { return isAnimating; }

    // Stops every motion and puts the area back at home, unturned, at once.
    void ResetPosition();
    // Every brick of the group upright again.
    void ResetBricksRotation();
    // A clockwise quarter turn of the group; the bricks turn back so their numbers stay
    // upright.
    void DoRotate();
    // A screen point in the area's anchored-position space, lowered by the group's lowest
    // brick: placed there, the lowest brick is at the finger's height.
    Vec2 ScreenPointToAnchoredPosition(Vec2 screenPoint) const;

    // The bricks as plain pointers, for the board's TryGetCoords; skips destroyed ones.
    std::vector<Brick*> BrickPointers() const;

    RectTransform& areaRect() const { return transform(); }
    Vec2 cachedPosition() const { return follow_.cachedPosition(); }
    Vec3 cachedScale() const { return follow_.cachedScale(); }
    // The turn the area has or is turning to, in degrees counter-clockwise, 0 to 360.
    float cachedRotation() const { return cachedRotation_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Update() override;

private:
    bool Ready() const { return !bricks.empty() && !isBlocked; }

    DragFollow follow_{*this};
    float cachedRotation_ = 0.0f;
    float bricksCachedRotation_ = 0.0f;
    bool isAnimating = false;
    bool isRotating = false;
    bool isBlocked = false;
    // The release of this press has already reported it as a tap.
    bool tapReported_ = false;
};

}  // namespace brickyard
