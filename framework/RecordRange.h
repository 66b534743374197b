#pragma once

#include <memory>
#include <string>
#include <utility>

#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "platform/PreferenceStore.h"

namespace brickyard {

// Gives a game's record the range of values its game can make. A record holding a value
// outside it is damaged, however well its text reads: the stored text is kept under the
// key followed by ".damaged" (logged), and a fresh record, keeping the best score, takes
// its place in the progress store's cache, to be written over the old one. Undo points
// out of range are kept aside in the same way, but only the history is dropped.
class RecordRange {
public:
    template <class T>
    static std::shared_ptr<T> Apply(UserProgress& progress, const std::string& key,
                                    std::shared_ptr<T> record, typename T::Range range) {
        // A record checked once (it is shared with the cache) holds only what play made.
        if (record->HasRange()) return record;
        record->SetRange(range);
        const std::string why = record->OutOfRange();
        if (why.empty()) {
            // As for undo points read later: the board plays on without its history.
            if (const std::string history = record->HistoryOutOfRange(); !history.empty()) {
                StoredRecord::KeepDamagedValue(PreferenceStore::Instance(), key, history);
                record->ClearSave();
                progress.SaveGameState(key);
            }
            return record;
        }
        StoredRecord::KeepUnresumable(PreferenceStore::Instance(), key, why);
        auto fresh = std::make_shared<T>();
        fresh->SetRange(std::move(range));
        fresh->KeepBestOf(*record);
        progress.SetGameState(key, fresh);
        return fresh;
    }
};

}  // namespace brickyard
