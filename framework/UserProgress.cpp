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
        auto& store = PreferenceStore::Instance();
        const auto stored = store.Get(kKey);
        Log::Info(std::string(kKey) + " : " + StoredRecord::TextOf(stored));
        current = StoredRecord::FromStored<UserProgress>(store, kKey, stored);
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
    PreferenceStore::Instance().SetString(identifier, cached->second->ToStoredText());
}

void UserProgress::Save() {
    PreferenceStore::Instance().SetString(kKey, StoredRecord::Text(*this));
}

}  // namespace brickyard
