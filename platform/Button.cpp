/*
 * Raises the click event if the button is interactable when clicked.
 */
#include "platform/Button.h"

namespace brickyard {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Raise();
}

}  // namespace brickyard
