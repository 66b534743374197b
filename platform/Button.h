#pragma once

#include "platform/Event.h"
#include "platform/Selectable.h"

namespace brickyard {

// Raises `onClick` on a tap while interactable.
class Button final : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace brickyard
