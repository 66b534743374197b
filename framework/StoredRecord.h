#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "framework/JsonTextWriter.h"
#include "framework/UndoHistory.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"

namespace brickyard {

// Records kept as JSON text in the preference store. Stored text comes from earlier
// runs and may be damaged (a crash of an older version, a hand edit, a bad update);
// damage must neither stop the game at every launch nor throw away what the player had,
// so text that cannot be read is kept unchanged under the key followed by ".damaged",
// logged at error level, and the record starts from its on-creation values.
class StoredRecord {
public:
    using Stored = std::optional<PreferenceStore::Value>;

    static std::string DamagedKey(const std::string& key) { return key + ".damaged"; }

    // Compact JSON, members by name in declaration order.
    template <JsonRecord T>
    static std::string Text(const T& record) {
        return JsonTextWriter::Write(record);
    }

    // The record's undo lists (UndoHistory members) in Visit order.
    template <JsonRecord T>
    static std::vector<UndoHistoryBase*> Histories(T& record) {
        UndoHistoryCollector lists;
        record.Visit(lists);
        return std::move(lists.found);
    }

    // Text(record) as the store keeps it in parts: the head, and for each undo list the
    // points the store lacks after those it holds as they are.
    template <JsonRecord T>
    static PreferenceStore::PartedText Parts(const T& record) {
        JsonTextWriter::Head head = JsonTextWriter::WriteHead(record);
        const auto lists = Histories(const_cast<T&>(record));
        PreferenceStore::PartedText parts{std::move(head.text), {}};
        for (std::size_t i = 0; i < lists.size() && i < head.places.size(); ++i) {
            const UndoHistoryBase& list = *lists[i];
            PreferenceStore::PartedText::List changes{head.places[i], list.Unchanged(), {}};
            for (std::size_t point = list.Unchanged(); point < list.Size(); ++point) {
                changes.append.push_back(list.PointText(point));
            }
            parts.lists.push_back(std::move(changes));
        }
        return parts;
    }

    // Keeps the whole value stored under a key (undo points included) under
    // DamagedKey(key), logging why; a store that refuses is logged as well.
    static void KeepDamagedValue(PreferenceStore& store, const std::string& key,
                                 const std::string& why);

    // What is stored under a key, as text: "{}" when the key is absent, the number
    // written out when it holds an integer.
    static std::string TextOf(const Stored& stored);

    // A record read from what is stored under `key` (absent members keep their
    // on-creation values, unknown ones are ignored), or a fresh record when the stored
    // value cannot be read; the value is then kept under DamagedKey(key).
    template <JsonRecord T>
    static std::unique_ptr<T> FromStored(PreferenceStore& store, const std::string& key,
                                         const Stored& stored) {
        if (stored && !std::holds_alternative<std::string>(*stored)) {
            KeepDamaged(store, key, *stored, "it holds a number, not a record");
            return std::make_unique<T>();
        }
        const std::string text = TextOf(stored);
        auto record = std::make_unique<T>();
        std::string why;
        if (TryFromJsonText(text, *record, why)) return record;
        KeepDamaged(store, key, text, why);
        // The failed read may have set some members already.
        return std::make_unique<T>();
    }

    template <JsonRecord T>
    static std::unique_ptr<T> Load(PreferenceStore& store, const std::string& key) {
        return FromStored<T>(store, key, store.Get(key));
    }

    // Keeps the text stored under a key, which its game cannot resume and is about to
    // write a new game over, under DamagedKey(key), and logs why.
    static void KeepUnresumable(PreferenceStore& store, const std::string& key,
                                const std::string& why);

private:
    static void KeepDamaged(PreferenceStore& store, const std::string& key,
                            const PreferenceStore::Value& value, const std::string& why);
};

}  // namespace brickyard
