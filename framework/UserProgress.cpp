#include "framework/UserProgress.h"

#include <algorithm>
#include <stdexcept>

#include "framework/GameIdentifier.h"
#include "framework/ProcessState.h"

namespace brickyard {

std::unique_ptr<UserProgress>& UserProgress::Slot() {
    return ProcessState::Current().progress_;
}

UserProgress& UserProgress::Current() {
    auto& current = Slot();
    if (!current) {
        auto fresh = std::make_unique<UserProgress>();
        const auto stored = fresh->ReadStored(kKey);
        if (stored) {
            Log::Info(std::string(kKey) + " : " + StoredRecord::TextOf(*stored));
            current =
                StoredRecord::FromStored<UserProgress>(PreferenceStore::Instance(), kKey, *stored);
            current->lastStored_ = std::move(fresh->lastStored_);
        } else {
            current = std::move(fresh);
        }
    }
    return *current;
}

bool UserProgress::HasCurrent() {
    const ProcessState* owner = ProcessState::Installed();
    return owner && owner->progress_;
}

void UserProgress::Changed() {
    Save();
    ProgressUpdate.Raise();
}

void UserProgress::SetCoins(std::int32_t value) {
    coins = value;
    Changed();
}

void UserProgress::SetCoinsWithNextGameSave(std::int32_t value) {
    coins = value;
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
    std::erase_if(purchaseInProgress,
                  [&](const PurchaseProgress& entry) { return entry.item == item; });
    purchaseInProgress.push_back(PurchaseProgress{item, value});
    Changed();
}

bool UserProgress::IsGameKey(const std::string& identifier) {
    // "Sfx" holds the sound switch.
    return GameIdentifier::IsValid(identifier) && identifier != kKey && identifier != "Sfx";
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
    Write(identifier, cached->second->ToStoredText());
}

void UserProgress::Save() {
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

void UserProgress::Write(const std::string& key, std::string text) {
    const auto queued = std::find_if(pending_.begin(), pending_.end(),
                                     [&](const auto& entry) { return entry.first == key; });
    if (queued != pending_.end()) {
        queued->second = std::move(text);
    } else {
        pending_.emplace_back(key, std::move(text));
    }
    // The coins won by a move wait for the board that move left.
    if (key == kKey && coinsWaitForGameSave_) return;
    Flush();
}

void UserProgress::Flush() {
    coinsWaitForGameSave_ = false;
    std::vector<std::pair<std::string, std::string>> writes;
    for (auto& [key, text] : pending_) {
        if (unreadable_.contains(key)) continue;
        if (const auto last = lastStored_.find(key);
            last != lastStored_.end() && last->second == text)
            continue;
        writes.emplace_back(key, std::move(text));
    }
    pending_.clear();
    try {
        PreferenceStore::Instance().SetStrings(writes);
    } catch (const PreferenceStoreError& error) {
        saveFailing_ = true;
        Log::Error(std::string("Progress cannot be saved (") + error.what() +
                   "); it is kept in memory and the next write tries again");
        pending_ = std::move(writes);
        return;
    }
    saveFailing_ = false;
    for (auto& [key, text] : writes) lastStored_[key] = std::move(text);
}

}  // namespace brickyard
