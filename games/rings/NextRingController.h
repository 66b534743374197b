#pragma once

#include <cstdint>
#include <optional>

#include "games/rings/RingsController.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/PointerHandlers.h"
#include "platform/Ref.h"
#include "platform/Template.h"
#include "platform/Vec2.h"

namespace brickyard {

// The waiting ring set beside the board: a holder with one rings cell inside that the
// player carries over the board, floating verticalOffset above the finger. It knows
// nothing of the board: the game listens to PointerDown and PointerUp.
class NextRingController : public Component,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IDragHandler {
public:
    // Both start with a handler that does nothing, so they are raised unchecked.
    Event<NextRingController&> PointerUp;
    Event<NextRingController&> PointerDown;
    // Authored.
    float verticalOffset = 0.0f;
    // The cell that shows the set, made by Init.
    Ref<RingsController> ringsController;

    NextRingController();

    // Puts a cell made from the template inside, centred.
    void Init(const Template& ringPrefab);
    void SetState(std::int32_t index, std::int32_t value);
    // The set's three slots (all empty before Init).
    RingCell States() const;
    // The holder goes (at the end of the frame).
    void Clear();
    // A screen point in the holder's anchored-position space, lifted by verticalOffset.
    Vec2 ScreenPointToAnchoredPosition(Vec2 screenPoint) const;
    // Where the holder's pivot stands in the world while it follows the pointer at a
    // screen point: found from the layout, not from where the holder happens to be.
    Vec2 CarriedPosition(Vec2 screenPoint) const;
    // During PointerUp: where the set is let go, when it was carried (a press released
    // without a drag carries it nowhere).
    std::optional<Vec2> DropPosition() const;
    Vec2 cachedPosition() const { return cachedPosition_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    void GlideTo(Vec2 target);
    void StopGlide();

    Vec2 cachedPosition_;
    std::optional<RoutineId> glide_;
    bool carried_ = false;
    Vec2 released_;
};

}  // namespace brickyard
