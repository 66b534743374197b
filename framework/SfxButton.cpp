/*
 * Toggles a stored sound flag; both the start and a tap go through UpdateState, which reads the
 * store again, so mixer and icon follow the stored value.
 */
#include "framework/SfxButton.h"

#include "platform/PreferenceStore.h"

namespace brickyard {

bool SfxButton::IsOn() {
    return PreferenceStore::Instance().GetInt(kKey, 1) == 1;
}

void SfxButton::SetIsOn(bool on) {
    PreferenceStore::Instance().SetInt(kKey, on ? 1 : 0);
}

void SfxButton::Start() {
    UpdateState();
}

void SfxButton::UpdateState() {
    const State& state = IsOn() ? sfxOn : sfxOff;
    state.snapshot.TransitionTo(0.0f);
    if (Image* picture = icon.Get()) picture->sprite = state.sprite;
}

void SfxButton::ChangeState() {
    SetIsOn(!IsOn());
    UpdateState();
}

}  // namespace brickyard
