/*
 * Turns a stored integer into the state of the mixer and the icon. The component caches nothing:
 * UpdateState reads the choice back through IsOn, so ChangeState has to store the flipped value
 * first.
 */
#include "framework/SfxButton.h"

#include <variant>

#include "framework/StoredRecord.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace brickyard {

bool SfxButton::IsOn() {
    PreferenceStore& store = PreferenceStore::Instance();
    const auto stored = store.Get(kKey);
    if (!stored) return true;
    if (const auto* value = std::get_if<std::int32_t>(&*stored)) return *value == 1;
    // Text is damaged: kept aside, and the switch starts on again (stored, so that it is
    // kept aside once).
    StoredRecord::KeepDamagedValue(store, kKey, "it is not an integer");
    // A refused write is only logged, so the caller still gets its answer.
    try {
        store.SetInt(kKey, 1);
    } catch (const PreferenceStoreError& error) {
        Log::Error(std::string("The sound switch cannot be stored (") + error.what() + ")");
    }
    return true;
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
    // Without an icon the snapshot still switches and only the picture is left out.
    if (Image* picture = icon.Get()) picture->sprite = state.sprite;
}

void SfxButton::ChangeState() {
    SetIsOn(!IsOn());
    UpdateState();
}

}  // namespace brickyard
