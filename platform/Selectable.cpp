/*
 * Keeps a widget's dimming in step with its interactable flag, repainting the target graphic on
 * each real change.
 */
#include "platform/Selectable.h"

#include "platform/GameObject.h"

namespace brickyard {

void Selectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled();
}

// Resolved afresh on each call, so an assigned graphic that has since been destroyed gives way to
// the object's own.
Graphic* Selectable::TargetGraphic() const {
    if (Graphic* graphic = targetGraphic.Get()) return graphic;
    return gameObject().GetComponent<Graphic>();
}

void Selectable::RefreshTint() {
    if (Graphic* graphic = TargetGraphic())
        graphic->SetStateTint(interactable_ ? Color::White() : disabledTint);
}

}  // namespace brickyard
