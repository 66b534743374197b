#include "framework/StandaloneInputController.h"

#include "platform/Input.h"

namespace brickyard {

void StandaloneInputController::Update() {
    for (const KeyInput& press : Input::KeyPresses()) {
        switch (press.key) {
            case KeyCode::Left:
                OnLeft();
                break;
            case KeyCode::Right:
                OnRight();
                break;
            case KeyCode::Down:
                OnDown();
                break;
            default:
                // The keyboard's focus takes the other keys (Enter and Space drop through it).
                break;
        }
    }
}

}  // namespace brickyard
