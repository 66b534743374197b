/*
 * Links the game's NoPath event to an animator trigger on this object.
 */
#include "games/number_lines/NoPathWarning.h"

#include "games/number_lines/GameController.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"

namespace brickyard {

void NoPathWarning::Start() {
    // With no game set, nothing is subscribed and the warning stays still.
    if (GameController* game = gameController.Get()) {
        game->NoPath.Subscribe([this] { OnNoPath(); }, *this);
    }
}

void NoPathWarning::OnNoPath() {
    if (Animator* animator = gameObject().GetComponent<Animator>()) animator->SetTrigger(kTrigger);
}

}  // namespace brickyard
