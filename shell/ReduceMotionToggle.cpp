#include "shell/ReduceMotionToggle.h"

#include "framework/ReduceMotion.h"
#include "platform/Toggle.h"

namespace brickyard {

void ReduceMotionToggle::Awake() {
    if (Toggle* t = toggle.Get())
        t->onValueChanged.Subscribe([](bool on) { ReduceMotion::SetIsOn(on); }, *this);
}

void ReduceMotionToggle::OnEnable() {
    // The system's wish may have changed what applies since the panel was last open.
    if (Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(ReduceMotion::IsOn());
}

}  // namespace brickyard
