/*
 * Raises the shared steering events, each only while it has subscribers; a command that nobody
 * listens for is dropped, not queued.
 */
#include "framework/InputController.h"

namespace brickyard {

void InputController::OnLeft() {
    if (Left.HasSubscribers()) Left.Raise();
}

void InputController::OnRight() {
    if (Right.HasSubscribers()) Right.Raise();
}

void InputController::OnDown() {
    if (Down.HasSubscribers()) Down.Raise();
}

void InputController::OnMove(std::int32_t column) {
    if (Move.HasSubscribers()) Move.Raise(column);
}

}  // namespace brickyard
