#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/GameState.h"
#include "framework/PurchaseProgress.h"
#include "framework/StoredRecord.h"
#include "platform/Event.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace brickyard {

// The player's progress (coins, purchased items, advertisement progress towards prices,
// the game last shown) and the one gateway to the preference store for game records.
// One process-wide instance, read lazily from the store on first use. Every change of
// its own members is stored first and then announced through ProgressUpdate.
//
// A write the store refuses (locked by another process, a full disk) never stops the
// game: the values stay in memory, IsSaveFailing() tells the screen, and the next write
// tries again with everything still unwritten. A record that cannot even be read is
// played from its on-creation values and never written over in this run.
//
// Item names: a game's identifier; a theme's asset name; for a booster, the current game
// identifier immediately followed by the booster preset's asset name. Compared exactly.
class UserProgress {
public:
    // Preference key of the progress record.
    static constexpr const char* kKey = "UserProgress";

    // Raised after every change of the stored members, once the change has been written.
    Event<> ProgressUpdate;

    UserProgress() = default;
    // Waits for the writes handed to the store; a refused one is logged.
    ~UserProgress();
    UserProgress(const UserProgress&) = delete;
    UserProgress& operator=(const UserProgress&) = delete;

    // The instance; the first access reads "UserProgress" from PreferenceStore::Instance()
    // and logs "UserProgress : " followed by the text read ("{}" when absent).
    static UserProgress& Current();
    static bool HasCurrent();

    std::int32_t Coins() const { return coins; }
    // Stores, then raises ProgressUpdate. No bounds: callers add and subtract.
    void SetCoins(std::int32_t value);
    // Sets the balance as SetCoins does, but stores it with the next write of a game's
    // record, in one transaction: a coin won by a move is never stored without the board
    // the move left, which its game saves next.
    void SetCoinsWithNextGameSave(std::int32_t value);
    // Holds the progress's next writes for the next write of a game's record, as
    // SetCoinsWithNextGameSave does: what a new game grants is stored with its first board.
    void WaitForNextGameSave() { coinsWaitForGameSave_ = true; }
    // Stores what waits for a game save that will not come: the game was left mid-turn.
    void FlushWaitingProgress();

    const std::string& CurrentGameId() const { return currentGameId; }
    // Stores, then raises ProgressUpdate.
    void SetCurrentGameId(std::string value);

    // The theme chosen for the current game, kept in that game's record; empty when the
    // game has no record (or chose none).
    std::string CurrentThemeId();
    // Writes the current game's record and then the progress, then raises ProgressUpdate.
    // The current game must have a record (std::logic_error otherwise).
    void SetCurrentThemeId(const std::string& value);

    bool IsItemPurchased(const std::string& item) const;
    std::int32_t GetItemsPurchasedCount(const std::string& item) const;
    // Appends one entry, stores, raises ProgressUpdate.
    void OnItemPurchased(const std::string& item);
    // Removes the first entry; false when there was none. Neither stores nor notifies:
    // the removal reaches storage with the next write of the progress.
    bool RemoveItemPurchase(const std::string& item);
    // Removes every entry. Neither stores nor notifies.
    void RemoveAllItemPurchase(const std::string& item);
    const std::vector<std::string>& PurchasedItems() const { return purchasedItems; }

    // Advertisements watched towards an item, 0 when there is no entry.
    std::int32_t GetItemPurchaseProgress(const std::string& item) const;
    // Replaces the item's entry by one at the end of the list, stores, raises ProgressUpdate.
    void SetItemPurchaseProgress(const std::string& item, std::int32_t value);
    const std::vector<PurchaseProgress>& PurchaseInProgress() const { return purchaseInProgress; }

    // The record of a game, of the asked type (GameState or a derived record), or null.
    // A cached record of that type (or one derived from it) is returned as it is, so a
    // game and the cache share one object; otherwise the stored text, if any, is read
    // once into a record of the asked type, which replaces the cached one. Damaged text
    // gives a fresh record (the text is kept under the key followed by ".damaged"). A
    // record stored in parts reads its head only; its undo points stay in the store until
    // a step back or a look at the whole list needs them (damaged ones are then kept
    // aside in the same way, and the undo lists start empty: the board read fine).
    template <class T = GameState>
    std::shared_ptr<T> GetGameState(const std::string& identifier);
    // Registers a record under the identifier, replacing any cached one; stores nothing.
    void SetGameState(const std::string& identifier, std::shared_ptr<GameState> record);
    // Writes the cached record under the identifier; nothing when none is cached.
    void SaveGameState(const std::string& identifier);

    // Writes the whole progress record under "UserProgress".
    void Save();
    // Writes are handed to the store, which commits them off the caller's thread: this
    // waits until each is committed or refused, and takes a refusal in (IsSaveFailing, and
    // the refused writes wait for the next write).
    void SettleWrites();

    // Between HoldWrites and the matching ReleaseWrites (they nest) writes only queue; the
    // last release stores them all in one transaction. See ProgressBatch.
    void HoldWrites() { ++held_; }
    void ReleaseWrites();

    // True while a write has failed and no later one has made it good (a refusal of a
    // handed-over write counts from when the store knows it), while a record
    // that could not be read is kept from being written over, or while the store refuses
    // every write (it may only be read).
    bool IsSaveFailing() const;
    // Tries the writes the store refused again, unless they wait for a game's record or
    // for ReleaseWrites, or the store refuses every write. The screen calls it now and then while
    // saving fails, so that a store free again takes the progress without waiting for the next
    // move.
    void RetryRefusedWrites();

    // The most of a stored text that the start-up log quotes.
    static constexpr std::size_t kLoggedTextLimit = 300;

    // Whether a game identifier may key a record: valid, and not a key that other
    // records own.
    static bool IsGameKey(const std::string& identifier);

    template <class V>
    void Visit(V& v) {
        v("coins", coins);
        v("purchasedItems", purchasedItems);
        v("purchaseInProgress", purchaseInProgress);
        v("currentGameId", currentGameId);
    }

private:
    friend class ProcessState;
    static std::unique_ptr<UserProgress>& Slot();
    void Changed();
    // What is stored under a key; nullopt when the store refused the read (logged; the
    // key is then never written in this run, so the stored text outlives the failure).
    std::optional<StoredRecord::Stored> ReadStored(const std::string& key);
    // The same for a game record, without its undo points.
    std::optional<std::optional<PreferenceStore::Head>> ReadHead(const std::string& key);
    template <class T>
    static std::unique_ptr<T> FromHead(const std::string& identifier,
                                       const PreferenceStore::Head& head);
    // Damaged text the store refused to keep aside: it stays under its key, which this run
    // then never writes (logged).
    void KeepUnwritten(const std::string& key, const PreferenceStoreError& error);
    // Reads a game's stored undo points from the process-wide store when they are needed.
    static GameState::HistorySource HistoryOf(const std::string& identifier);
    // Queues a text for its key (none: the cached game record, taken when written) and
    // writes everything queued in one transaction, unless the progress waits for a game's
    // record; what the store already holds is skipped.
    void Write(const std::string& key, std::optional<std::string> text);
    void Flush(bool retry = false);
    // Takes in a refusal of handed-over writes: they and every one after them (refused as
    // well) are queued again, to be written whole where the store cannot be trusted.
    void TakeRefusedCommits(bool retry);
    void Requeue(const std::string& key, std::optional<std::string> text);
    void NoteRefusal(const std::string& why, bool retry);
    // A write that is no longer refused made saving good again once it has landed.
    void CheckHealed();

    std::map<std::string, std::shared_ptr<GameState>> gameStates;
    // Writes not yet in the store, in the order of their first write.
    std::vector<std::pair<std::string, std::optional<std::string>>> pending_;
    // Writes handed to the store and not known to have landed: their number there, and
    // what pending_ held of them.
    struct HandedOver {
        std::uint64_t number = 0;
        std::vector<std::pair<std::string, std::optional<std::string>>> writes;
    };
    std::deque<HandedOver> handedOver_;
    // While saving fails: the hand-over whose commit makes it good (0: none yet).
    std::uint64_t healedBy_ = 0;
    // The text (for a game record: its head) each key holds as far as this run knows.
    std::map<std::string, std::string> lastStored_;
    // Set by SetCoinsWithNextGameSave until the next write of a game record.
    bool coinsWaitForGameSave_ = false;
    int held_ = 0;
    std::set<std::string> unreadable_;
    bool saveFailing_ = false;
    std::string lastFailure_;  // the refusal logged last, until a write gets through
    std::int32_t coins = 0;
    std::vector<std::string> purchasedItems;
    std::vector<PurchaseProgress> purchaseInProgress;
    std::string currentGameId;
};

template <class T>
std::shared_ptr<T> UserProgress::GetGameState(const std::string& identifier) {
    static_assert(std::is_base_of_v<GameState, T>);
    if (identifier.empty()) return nullptr;
    if (!IsGameKey(identifier)) {
        Log::Error("UserProgress: '" + identifier + "' is not a game identifier");
        return nullptr;
    }
    if (const auto cached = gameStates.find(identifier); cached != gameStates.end()) {
        if (auto typed = std::dynamic_pointer_cast<T>(cached->second)) return typed;
    }
    const auto head = ReadHead(identifier);
    if (!head || !*head) return nullptr;
    gameStates.erase(identifier);
    std::shared_ptr<T> record;
    try {
        record = FromHead<T>(identifier, **head);
    } catch (const PreferenceStoreError& error) {
        KeepUnwritten(identifier, error);
        record = std::make_shared<T>();
    }
    gameStates[identifier] = record;
    return record;
}

template <class T>
std::unique_ptr<T> UserProgress::FromHead(const std::string& identifier,
                                          const PreferenceStore::Head& head) {
    auto& store = PreferenceStore::Instance();
    // A whole text (places are only kept with text) is read as it is.
    if (head.places.empty()) return StoredRecord::FromStored<T>(store, identifier, head.value);
    auto record = std::make_unique<T>();
    std::string why;
    if (!TryFromJsonText(std::get<std::string>(head.value), *record, why)) {
        StoredRecord::KeepDamagedValue(store, identifier, why);
        return std::make_unique<T>();
    }
    record->DeferHistory(head.counts, HistoryOf(identifier));
    return record;
}

}  // namespace brickyard
