#pragma once

#include "platform/Event.h"
#include "platform/Selectable.h"

namespace brickyard {

// A switch that flips on a tap while interactable and reports every change of value.
// `graphic` (a check mark) is shown exactly while on.
class Toggle final : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void ShowGraphic();

    bool isOn_ = false;
};

}  // namespace brickyard
