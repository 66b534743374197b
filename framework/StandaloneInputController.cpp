/*
 * Polls the keys with independent checks, so Left and Right pressed in one frame both act.
 */
#include "framework/StandaloneInputController.h"

#include "platform/Input.h"

namespace brickyard {

void StandaloneInputController::Update() {
    if (Input::GetKeyDown(KeyCode::Left)) OnLeft();
    if (Input::GetKeyDown(KeyCode::Right)) OnRight();
    if (Input::GetKeyDown(KeyCode::Down)) OnDown();
}

}  // namespace brickyard
