#pragma once

#include "platform/Tracked.h"
#include "platform/UiBehaviour.h"

namespace brickyard {

// Fades a whole subtree and can let taps pass through it.
class CanvasGroup final : public UiBehaviour {
public:
    CanvasGroup() : UiBehaviour(Role::CanvasGroup) {}

    float alpha = 1.0f;          // multiplies the alpha of every graphic below
    Tracked<bool> blocksRaycasts{true};  // false: graphics below take no taps
};

}  // namespace brickyard
