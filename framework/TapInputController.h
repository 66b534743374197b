#pragma once

#include "framework/InputController.h"
#include "platform/PointerHandlers.h"

namespace brickyard {

// Steers by pointing at a column: the board's columns are consecutive siblings, so the
// position among its siblings of the object under the pointer is the column. Pressing
// and dragging raise Move to that column; the release raises Down.
class TapInputController : public InputController,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IDragHandler {
public:
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

private:
    static void MoveToColumnUnder(const PointerEventData& eventData);
};

}  // namespace brickyard
