/*
 * Disabling sets the time scale to 1, whatever it was before.
 */
#include "shell/Pause.h"

#include "platform/Time.h"

namespace brickyard {

void Pause::OnEnable() {
    Time::SetTimeScale(0.0f);
}

void Pause::OnDisable() {
    Time::SetTimeScale(1.0f);
}

}  // namespace brickyard
