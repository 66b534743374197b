/*
 * Holds the player's progress in memory with the game records read so far, and carries their
 * changes into the preference store. A change is queued in pending_ by Write, and Flush turns the
 * queue into one Submit, whose number and texts stay in handedOver_ until the store reports them
 * landed. Refused writes return to pending_ and go out with a later flush or RetryRefusedWrites.
 * Two shared maps steer this: lastStored_ lets Flush skip texts the store already has, and
 * unreadable_ bars keys whose stored value must not be replaced. Store failures met on these paths
 * are logged and raise a flag instead of stopping play.
 */
#include "framework/UserProgress.h"

#include <algorithm>
#include <stdexcept>

#include "framework/GameIdentifier.h"
#include "framework/ProcessState.h"
#include "framework/ReduceMotion.h"

namespace brickyard {

std::unique_ptr<UserProgress>& UserProgress::Slot() {
    return ProcessState::Current().progress_;
}

UserProgress& UserProgress::Current() {
    auto& current = Slot();
    if (!current) {
        // A throwaway object does the read because ReadStored notes its findings in members. If
        // the read is refused, this object becomes the instance, already carrying the key in
        // unreadable_.
        auto fresh = std::make_unique<UserProgress>();
        const auto stored = fresh->ReadStored(kKey);
        // Empty only when the read was refused. A key with nothing stored still gives an engaged
        // outer optional and goes through FromStored.
        if (stored) {
            Log::Info(std::string(kKey) + " : " +
                      Log::Quote(StoredRecord::TextOf(*stored), kLoggedTextLimit));
            try {
                current = StoredRecord::FromStored<UserProgress>(PreferenceStore::Instance(), kKey,
                                                                 *stored);
                // FromStored built a new object that knows nothing of the read. Handing the text
                // over lets Flush skip a first save that changes nothing.
                current->lastStored_ = std::move(fresh->lastStored_);
            } catch (const PreferenceStoreError& error) {
                fresh->KeepUnwritten(kKey, error);
                current = std::move(fresh);
            }
        } else {
            current = std::move(fresh);
        }
    }
    return *current;
}

UserProgress::~UserProgress() {
    try {
        // Looks before touching the store, which may already be gone at this point. The try block
        // matters too: an exception leaving a destructor ends the process.
        if (PreferenceStore::HasInstance()) SettleWrites();
    } catch (const std::exception& error) {
        Log::Error(std::string("UserProgress: the last writes cannot be settled: ") + error.what());
    }
}

bool UserProgress::HasCurrent() {
    // Asks for the installed state and looks at its pointer directly, so the question neither
    // creates the progress nor reads the store.
    const ProcessState* owner = ProcessState::Installed();
    return owner && owner->progress_;
}

void UserProgress::Changed() {
    // Saving comes first, so listeners run after the change has been queued or handed over. While
    // writes are held or waiting the event is raised all the same.
    Save();
    ProgressUpdate.Raise();
}

void UserProgress::SetCoins(std::int32_t value) {
    coins = value;
    Changed();
}

void UserProgress::SetCoinsWithNextGameSave(std::int32_t value) {
    coins = value;
    // Must be set before Changed, because Write tests it during the save; set later, the coins
    // would go out without the board.
    coinsWaitForGameSave_ = true;
    Changed();
}

void UserProgress::SetCurrentGameId(std::string value) {
    currentGameId = std::move(value);
    Changed();
}

std::string UserProgress::CurrentThemeId() {
    const auto state = GetGameState(currentGameId);
    return state ? state->ThemeId() : std::string();
}

void UserProgress::SetCurrentThemeId(const std::string& value) {
    const auto state = GetGameState(currentGameId);
    if (!state) {
        throw std::logic_error("UserProgress: the current game '" + currentGameId +
                               "' has no record to keep its theme in");
    }
    state->SetThemeId(value);
    SetGameState(currentGameId, state);
    // This write also takes along progress that was waiting for a game record. Unless writes are
    // held, the save inside Changed then usually finds its text unchanged, and what remains is the
    // event.
    SaveGameState(currentGameId);
    Changed();
}

bool UserProgress::IsItemPurchased(const std::string& item) const {
    return std::find(purchasedItems.begin(), purchasedItems.end(), item) != purchasedItems.end();
}

std::int32_t UserProgress::GetItemsPurchasedCount(const std::string& item) const {
    return static_cast<std::int32_t>(
        std::count(purchasedItems.begin(), purchasedItems.end(), item));
}

void UserProgress::OnItemPurchased(const std::string& item) {
    purchasedItems.push_back(item);
    Changed();
}

bool UserProgress::RemoveItemPurchase(const std::string& item) {
    const auto found = std::find(purchasedItems.begin(), purchasedItems.end(), item);
    if (found == purchasedItems.end()) return false;
    // Duplicates count as separate purchases, so one call takes one away: [a, b, a] without a
    // becomes [b, a].
    purchasedItems.erase(found);
    return true;
}

void UserProgress::RemoveAllItemPurchase(const std::string& item) {
    std::erase(purchasedItems, item);
}

std::int32_t UserProgress::GetItemPurchaseProgress(const std::string& item) const {
    const auto found =
        std::find_if(purchaseInProgress.begin(), purchaseInProgress.end(),
                     [&](const PurchaseProgress& entry) { return entry.item == item; });
    return found == purchaseInProgress.end() ? 0 : found->value;
}

void UserProgress::SetItemPurchaseProgress(const std::string& item, std::int32_t value) {
    // Erasing before appending keeps one entry per item and moves it to the end: {x 1, y 2} with x
    // set to 3 becomes {y 2, x 3}. A value of 0 still leaves an entry.
    std::erase_if(purchaseInProgress,
                  [&](const PurchaseProgress& entry) { return entry.item == item; });
    purchaseInProgress.push_back(PurchaseProgress{item, value});
    Changed();
}

bool UserProgress::IsGameKey(const std::string& identifier) {
    // "Sfx" holds the sound switch and "ReduceMotion" the motion switch.
    return GameIdentifier::IsValid(identifier) && identifier != kKey && identifier != "Sfx" &&
           identifier != ReduceMotion::kKey;
}

void UserProgress::SetGameState(const std::string& identifier, std::shared_ptr<GameState> record) {
    if (!IsGameKey(identifier)) {
        throw std::invalid_argument("UserProgress: '" + identifier + "' is not a game identifier");
    }
    if (!record)
        throw std::invalid_argument("UserProgress: no record given for '" + identifier + "'");
    gameStates[identifier] = std::move(record);
}

void UserProgress::SaveGameState(const std::string& identifier) {
    const auto cached = gameStates.find(identifier);
    if (cached == gameStates.end()) return;
    // No text is passed: Flush asks the cached record for its content when it writes. Several
    // saves during a hold therefore store only the final state.
    Write(identifier, std::nullopt);
}

void UserProgress::Save() {
    // Unlike a game record, the progress is turned into text right here, so members changed
    // afterwards need another Save to reach the store.
    Write(kKey, StoredRecord::Text(*this));
}

std::optional<StoredRecord::Stored> UserProgress::ReadStored(const std::string& key) {
    try {
        StoredRecord::Stored stored = PreferenceStore::Instance().Get(key);
        if (stored && std::holds_alternative<std::string>(*stored)) {
            lastStored_[key] = std::get<std::string>(*stored);
        }
        return stored;
    } catch (const PreferenceStoreError& error) {
        unreadable_.insert(key);
        Log::Error("Stored record '" + key + "' cannot be read (" + error.what() +
                   "); playing on from a fresh record, which is not saved in this run");
        return std::nullopt;
    }
}

std::optional<std::optional<PreferenceStore::Head>> UserProgress::ReadHead(const std::string& key) {
    try {
        std::optional<PreferenceStore::Head> head = PreferenceStore::Instance().GetHead(key);
        if (head && std::holds_alternative<std::string>(head->value)) {
            lastStored_[key] = std::get<std::string>(head->value);
        }
        // Two levels of optional keep two cases apart: an empty inner one means nothing is stored,
        // an empty outer one means the read was refused.
        return head;
    } catch (const PreferenceStoreError& error) {
        unreadable_.insert(key);
        Log::Error("Stored record '" + key + "' cannot be read (" + error.what() +
                   "); playing on from a fresh record, which is not saved in this run");
        return std::nullopt;
    }
}

void UserProgress::KeepUnwritten(const std::string& key, const PreferenceStoreError& error) {
    unreadable_.insert(key);
    Log::Error("Stored record '" + key + "' cannot be read, nor kept aside (" + error.what() +
               "); playing on from a fresh record, which is not saved in this run");
}

GameState::HistorySource UserProgress::HistoryOf(const std::string& identifier) {
    GameState::HistorySource source;
    // The identifier is captured by value because the callback is kept and called long after this
    // function has returned.
    source.read = [identifier](std::size_t list) -> std::optional<std::vector<std::string>> {
        try {
            return PreferenceStore::Instance().GetItems(identifier, list);
        } catch (const PreferenceStoreError& error) {
            Log::Error("The undo history of '" + identifier + "' cannot be read (" + error.what() +
                       "); it stays stored");
            return std::nullopt;
        }
    };
    // The board read fine; the history is kept aside with the whole value and starts empty.
    source.damaged = [identifier](const std::string& why) {
        StoredRecord::KeepDamagedValue(PreferenceStore::Instance(), identifier, why);
    };
    return source;
}

void UserProgress::Write(const std::string& key, std::optional<std::string> text) {
    const auto queued = std::find_if(pending_.begin(), pending_.end(),
                                     [&](const auto& entry) { return entry.first == key; });
    if (queued != pending_.end()) {
        // One entry per key, at its first position: coins saved as 5 and then 7 during a hold
        // leave a single entry with 7.
        queued->second = std::move(text);
    } else {
        pending_.emplace_back(key, std::move(text));
    }
    // The coins won by a move wait for the board that move left.
    if (held_ > 0 || (key == kKey && coinsWaitForGameSave_)) return;
    // A game record gets here even while coins wait, and the flush takes the whole queue. That is
    // how the coins and the board end up in the same Submit.
    Flush();
}

bool UserProgress::IsSaveFailing() const {
    if (!unreadable_.empty()) return true;
    if (!PreferenceStore::HasInstance()) return saveFailing_;
    const PreferenceStore& store = PreferenceStore::Instance();
    // Compares with the store's live counter, so the answer is right before CheckHealed has run.
    // With healedBy_ at 8, a last commit of 7 still counts as failing and 8 does not.
    const bool healed = healedBy_ != 0 && store.LastCommitted() >= healedBy_;
    return (saveFailing_ && !healed) || store.HasCommitFailure() || !store.IsWritable();
}

void UserProgress::SettleWrites() {
    PreferenceStore& store = PreferenceStore::Instance();
    // Draining first makes the failure state and the landed number final for everything handed
    // over so far.
    store.Drain();
    if (store.HasCommitFailure()) TakeRefusedCommits(false);
    CheckHealed();
}

void UserProgress::RetryRefusedWrites() {
    // A store that refuses every write stays so for the run: no retry can get through.
    if (!PreferenceStore::Instance().IsWritable()) return;
    if (PreferenceStore::Instance().HasCommitFailure()) TakeRefusedCommits(true);
    // A refusal taken in just above has set saveFailing_ and refilled pending_, so it is submitted
    // again in this same call.
    if (saveFailing_ && held_ == 0 && !coinsWaitForGameSave_ && !pending_.empty()) Flush(true);
}

void UserProgress::ReleaseWrites() {
    // The count drops inside the condition: going from 2 to 1 writes nothing, going from 1 to 0
    // flushes. A release without a hold leaves the count at 0.
    if (held_ > 0 && --held_ == 0 && !pending_.empty()) Flush();
}

void UserProgress::FlushWaitingProgress() {
    if (coinsWaitForGameSave_) Flush();
}

void UserProgress::TakeRefusedCommits(bool retry) {
    PreferenceStore& store = PreferenceStore::Instance();
    const auto failure = store.TakeCommitFailure();
    if (!failure) return;
    // Newest first, so that a key keeps its latest text; what pending_ holds is newer still.
    const std::uint64_t landed = store.LastCommitted();
    for (auto entry = handedOver_.rbegin(); entry != handedOver_.rend(); ++entry) {
        // With 4 landed and hand-overs 3 to 6 listed, 6 and then 5 are queued again and the loop
        // stops at 4.
        if (entry->number <= landed) break;
        for (auto& [key, text] : entry->writes) Requeue(key, std::move(text));
    }
    handedOver_.clear();
    NoteRefusal(*failure, retry);
}

void UserProgress::Requeue(const std::string& key, std::optional<std::string> text) {
    // Flush had noted this text as stored when it was submitted. Unless that is forgotten, the
    // next flush would take the key for unchanged and skip it.
    lastStored_.erase(key);
    if (const auto cached = gameStates.find(key); !text && cached != gameStates.end())
        cached->second->DoubtHistoryStored();
    const auto queued = std::find_if(pending_.begin(), pending_.end(),
                                     [&](const auto& entry) { return entry.first == key; });
    if (queued == pending_.end()) pending_.emplace_back(key, std::move(text));
}

void UserProgress::NoteRefusal(const std::string& why, bool retry) {
    saveFailing_ = true;
    // An earlier hand-over can no longer prove recovery; Flush has to name a new one.
    healedBy_ = 0;
    // A retry refused again, or a store that refuses every write, is not logged for the
    // same reason twice: the log would fill up twice a second.
    const bool repeated =
        (retry || !PreferenceStore::Instance().IsWritable()) && lastFailure_ == why;
    if (!repeated) {
        lastFailure_ = why;
        Log::Error("Progress cannot be saved (" + why +
                   "); it is kept in memory and the next write tries again");
    }
}

void UserProgress::CheckHealed() {
    const std::uint64_t landed = PreferenceStore::Instance().LastCommitted();
    while (!handedOver_.empty() && handedOver_.front().number <= landed) handedOver_.pop_front();
    // Zero means no hand-over has been named yet. Without that test any landed number would
    // satisfy the comparison and clear the failure too early.
    if (saveFailing_ && healedBy_ != 0 && landed >= healedBy_) {
        saveFailing_ = false;
        healedBy_ = 0;
        lastFailure_.clear();
    }
}

void UserProgress::Flush(bool retry) {
    coinsWaitForGameSave_ = false;
    PreferenceStore& store = PreferenceStore::Instance();
    // Has to precede the loop over pending_, so that refused writes are queued again and go out in
    // this round.
    if (store.HasCommitFailure()) TakeRefusedCommits(retry);
    CheckHealed();
    std::vector<std::pair<std::string, PreferenceStore::Text>> writes;
    std::vector<std::shared_ptr<GameState>> records;  // written in parts, in step with writes
    const auto unchanged = [this](const std::string& key, const std::string& text) {
        const auto last = lastStored_.find(key);
        return last != lastStored_.end() && last->second == text;
    };
    for (auto& [key, text] : pending_) {
        // The entry is dropped when the queue is cleared below, which leaves the stored value as
        // it was.
        if (unreadable_.contains(key)) continue;
        if (text) {
            if (unchanged(key, *text)) continue;
            writes.emplace_back(key, std::move(*text));
            records.push_back(nullptr);
            continue;
        }
        // The record as it is now: a write that failed earlier is made good with the
        // lists' changes since the store last took them.
        const auto cached = gameStates.find(key);
        if (cached == gameStates.end()) continue;
        PreferenceStore::PartedText parts = cached->second->ToStoredParts();
        // An equal head is not enough to skip a game record, since its undo lists may have changed
        // on their own.
        if (unchanged(key, parts.head) && !cached->second->HistoryNeedsWrite()) continue;
        writes.emplace_back(key, std::move(parts));
        records.push_back(cached->second);
    }
    pending_.clear();
    if (writes.empty()) {
        // Nothing is left to write, so memory matches what was stored or handed over. With no
        // hand-over outstanding saving is good again at once; otherwise the newest one has to land
        // first.
        if (saveFailing_ && handedOver_.empty()) {
            saveFailing_ = false;
            lastFailure_.clear();
        } else if (saveFailing_) {
            healedBy_ = handedOver_.back().number;
        }
        return;
    }
    // What the store will hold once the hand-over lands, kept before it takes the texts.
    HandedOver handed;
    std::vector<std::string> heads;
    for (const auto& [key, text] : writes) {
        const auto* whole = std::get_if<std::string>(&text);
        // A record written in parts is remembered without text, so a refusal makes the next flush
        // take it afresh from the cache.
        handed.writes.emplace_back(key, whole ? std::optional(*whole) : std::nullopt);
        heads.push_back(whole ? *whole : std::get<PreferenceStore::PartedText>(text).head);
    }
    try {
        handed.number = store.Submit(std::move(writes));
    } catch (const PreferenceStoreError& error) {
        NoteRefusal(error.what(), retry);
        // The copies are used because writes has been moved from. The queue was cleared above, so
        // appending cannot duplicate a key.
        for (auto& [key, text] : handed.writes) pending_.emplace_back(key, std::move(text));
        return;
    }
    // Later writes build on this one as if it had landed; a refusal undoes that (see
    // TakeRefusedCommits).
    for (std::size_t i = 0; i < heads.size(); ++i) {
        if (records[i]) records[i]->MarkHistoryStored();
        lastStored_[handed.writes[i].first] = std::move(heads[i]);
    }
    // Each accepted hand-over moves the mark forward, so the failure ends when the latest of them
    // has landed.
    if (saveFailing_) healedBy_ = handed.number;
    handedOver_.push_back(std::move(handed));
}

}  // namespace brickyard
