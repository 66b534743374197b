#pragma once

#include "platform/Component.h"
#include "platform/Graphic.h"
#include "platform/PointerHandlers.h"
#include "platform/Ref.h"

namespace brickyard {

// Base of the tappable widgets. It takes the press itself, so that a press on it is
// never claimed by a pressable ancestor (which would rob it of its click), and it dims
// its target graphic while not interactable. A non-interactable selectable still
// swallows the taps that hit it.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    // The graphic dimmed while not interactable; the object's own graphic when unset.
    Ref<Graphic> targetGraphic;
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable, enabled and active.
    bool IsInteractable() const;

    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override {}

protected:
    void Awake() override { RefreshTint(); }

private:
    void RefreshTint();
    Graphic* TargetGraphic() const;

    bool interactable_ = true;
};

}  // namespace brickyard
