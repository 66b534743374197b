#pragma once

#include <vector>

#include "framework/Brick.h"
#include "framework/DragFollow.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/PointerHandlers.h"
#include "platform/Ref.h"
#include "platform/Vec2.h"

namespace brickyard {

// What a waiting group of bricks the player carries over a board has, whichever game
// deals it: the bricks, the two events the game decides on, the blocked switch and the
// finger-following glide. `Self` is the group's own class, which the events report;
// how a press becomes a carry, a tap or a drop is its own.
template <class Self, class BrickType>
class CarriedGroup : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IDragHandler {
public:
    // How far above the finger a carried group floats, in the parent's layout units.
    float verticalOffset = 0.0f;
    // The group's bricks, children of this rectangle, in the game's order; empty once
    // the group has been used.
    std::vector<Ref<BrickType>> bricks;
    // Raised when a carry of a group with bricks ends.
    Event<Self&> PointerUp;
    // Raised on a tap on a group with bricks, blocked or not.
    Event<Self&> PointerClick;

    bool IsBlocked() const { return isBlocked; }
    // While blocked the group cannot be carried (nor turned, where it turns); taps still
    // report.
    void SetIsBlocked(bool value) { isBlocked = value; }

    // A screen point in the group's anchored-position space, lowered by its lowest brick:
    // placed there, the lowest brick is at the finger's height.
    Vec2 ScreenPointToAnchoredPosition(Vec2 screenPoint) const {
        return follow_.ScreenPointToAnchoredPosition(screenPoint, BrickPointers());
    }
    // The bricks as plain pointers; skips destroyed ones.
    std::vector<Brick*> BrickPointers() const { return LiveBrickPointers(bricks); }

    Vec2 cachedPosition() const { return follow_.cachedPosition(); }
    Vec3 cachedScale() const { return follow_.cachedScale(); }

    void OnDrag(PointerEventData& eventData) override {
        if (Ready()) follow_.MoveTo(ScreenPointToAnchoredPosition(eventData.position));
    }

protected:
    // Both events start with a handler that does nothing, so they are raised unchecked.
    CarriedGroup() {
        PointerUp.Subscribe([](Self&) {});
        PointerClick.Subscribe([](Self&) {});
    }

    void Awake() override { follow_.CacheHome(verticalOffset); }
    void Update() override {
        if (Ready()) follow_.Follow();
    }

    bool Ready() const { return !bricks.empty() && !isBlocked; }

    bool isBlocked = false;
    DragFollow follow_{*this};
};

}  // namespace brickyard
