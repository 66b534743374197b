/*
 * Decides whether motion is reduced, from the stored choice or else the system's wish, and hands
 * the answer to Motion. The wish lives in memory only, and setting it does not reach Motion until
 * Apply is called.
 */
#include "framework/ReduceMotion.h"

#include <cstdint>
#include <string>
#include <variant>

#include "framework/StoredRecord.h"
#include "platform/Log.h"
#include "platform/Motion.h"
#include "platform/PreferenceStore.h"

namespace brickyard {
namespace {

bool& SystemWish() {
    static bool reduced = false;
    return reduced;
}

}  // namespace

void ReduceMotion::SetSystemDefault(bool reduced) {
    SystemWish() = reduced;
}

bool ReduceMotion::SystemDefault() {
    return SystemWish();
}

bool ReduceMotion::IsOn() {
    PreferenceStore& store = PreferenceStore::Instance();
    const auto stored = store.Get(kKey);
    if (!stored) return SystemDefault();
    if (const auto* value = std::get_if<std::int32_t>(&*stored)) return *value == 1;
    // The damaged value is set aside before its key is deleted, while it is still in the store.
    StoredRecord::KeepDamagedValue(store, kKey, "it is not an integer");
    // A failed delete is only logged; the caller still gets the system's wish.
    try {
        store.DeleteKey(kKey);
    } catch (const PreferenceStoreError& error) {
        Log::Error(std::string("The motion switch cannot be reset (") + error.what() + ")");
    }
    return SystemDefault();
}

void ReduceMotion::SetIsOn(bool on) {
    // Shown at once, even when the store refuses to keep it.
    Motion::SetReduced(on);
    // A store exception is not caught here, so it reaches the caller with the motion already
    // switched.
    PreferenceStore::Instance().SetInt(kKey, on ? 1 : 0);
}

void ReduceMotion::Apply() {
    Motion::SetReduced(IsOn());
}

}  // namespace brickyard
