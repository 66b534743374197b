/*
 * Passes a tap on to the brick's listeners and destroys its object on request.
 */
#include "framework/Brick.h"

#include "platform/Scene.h"

namespace brickyard {

void Brick::OnPointerClick(PointerEventData&) {
    if (PointerClick.HasSubscribers()) PointerClick.Raise(*this);
}

void Brick::Destroy() {
    // Qualified to reach the free function; plain Destroy would find this method.
    brickyard::Destroy(gameObject());
}

}  // namespace brickyard
