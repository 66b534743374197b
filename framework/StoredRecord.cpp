/*
 * Turns a stored value into text for reading, and copies a value that cannot be used to its backup
 * key. FromStored calls KeepDamaged directly with the value in hand, while KeepDamagedValue first
 * fetches it from the store. Nothing here removes or rewrites the original key.
 */
#include "framework/StoredRecord.h"

#include "platform/Log.h"

namespace brickyard {

std::string StoredRecord::TextOf(const Stored& stored) {
    // An empty object sets no member, so an absent key reads as a record with its on-creation
    // values.
    if (!stored) return "{}";
    if (const auto* number = std::get_if<std::int32_t>(&*stored)) return std::to_string(*number);
    return std::get<std::string>(*stored);
}

void StoredRecord::KeepDamaged(PreferenceStore& store, const std::string& key,
                               const PreferenceStore::Value& value, const std::string& why) {
    const std::string backup = DamagedKey(key);
    // The backup keeps the value's own type: a stored 7 is kept as the integer 7, not as text.
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        store.SetInt(backup, *number);
    } else {
        store.SetString(backup, std::get<std::string>(value));
    }
    Log::Error("Stored record '" + key + "' cannot be read (" + why + "); kept as '" + backup +
               "', starting from a fresh record");
}

void StoredRecord::KeepDamagedValue(PreferenceStore& store, const std::string& key,
                                    const std::string& why) {
    try {
        if (const auto value = store.Get(key)) {
            KeepDamaged(store, key, *value, why);
            return;
        }
    } catch (const PreferenceStoreError& error) {
        Log::Error("Stored record '" + key + "' cannot be kept as '" + DamagedKey(key) + "' (" +
                   error.what() + ")");
    }
    // Reached when the key is absent or the store failed, so the reason is logged even without a
    // finished backup.
    Log::Error("Stored record '" + key + "' cannot be read (" + why + ")");
}

void StoredRecord::KeepUnresumable(PreferenceStore& store, const std::string& key,
                                   const std::string& why) {
    const std::string backup = DamagedKey(key);
    try {
        if (const auto text = store.Get(key); text && std::holds_alternative<std::string>(*text)) {
            store.SetString(backup, std::get<std::string>(*text));
        }
    } catch (const PreferenceStoreError& error) {
        Log::Error("Stored game '" + key + "' cannot be kept as '" + backup + "' (" + error.what() +
                   ")");
    }
    Log::Error("Stored game '" + key + "' cannot be resumed (" + why + "); kept as '" + backup +
               "', starting a new game");
}

}  // namespace brickyard
