/*
 * Turns booster events into changes of the player's progress and tells listeners afterwards. The
 * list from SetBoostersConfig feeds SetBoosters and Hint, while SetCurrentBooster must come before
 * OnBoosterProceeded, which acts on that pick. Counts are read and written through ItemName, so
 * they depend on the game identifier copied from the progress.
 */
#include "framework/BoostersController.h"

#include <stdexcept>

#include "framework/ProcessState.h"
#include "framework/ProgressBatch.h"
#include "framework/UserProgress.h"

namespace brickyard {

std::unique_ptr<BoostersController>& BoostersController::Slot() {
    // The pointer lives in the current ProcessState, which therefore owns the controller and
    // decides how long it lasts.
    return ProcessState::Current().boosters_;
}

BoostersController& BoostersController::Instance() {
    auto& instance = Slot();
    if (!instance) instance = std::make_unique<BoostersController>(Key{});
    return *instance;
}

BoostersController::BoostersController(Key) {
    auto& progress = UserProgress::Current();
    // The handler captures this, so the subscription must not outlive the controller; the
    // destructor ends it.
    progressSubscription = progress.ProgressUpdate.Subscribe([this] { OnProgressUpdate(); });
    // The event only reports later updates, so the starting identifier is read here.
    currentGameId = progress.CurrentGameId();
}

BoostersController::~BoostersController() {
    // The progress may already be gone at teardown, and then there is nothing to unsubscribe from.
    if (UserProgress::HasCurrent())
        UserProgress::Current().ProgressUpdate.Unsubscribe(progressSubscription);
}

void BoostersController::OnProgressUpdate() {
    // ItemName uses this copy, so counts move over to another game only once this handler has run.
    currentGameId = UserProgress::Current().CurrentGameId();
}

void BoostersController::SetCurrentBooster(std::shared_ptr<const BoosterPreset> booster) {
    currentBooster = std::move(booster);
}

void BoostersController::SetBoostersConfig(std::vector<BoosterConfig> configList) {
    configs = std::move(configList);
}

void BoostersController::SetBoosters() {
    auto& progress = UserProgress::Current();
    // A handler may switch the list while the counts are being reset.
    const auto lines = configs;
    for (const auto& config : lines) {
        if (!config.booster) continue;
        // Built once per line, so the removal and the new entries hit the same item even if a
        // handler changes the current game in between.
        const std::string item = ItemName(*config.booster);
        progress.RemoveAllItemPurchase(item);
        // A count is a number of entries, so a startCount of 3 adds three; 0 or less leaves the
        // item with none.
        for (std::int32_t i = 0; i < config.startCount; ++i) progress.OnItemPurchased(item);
        BoosterUpdated.Raise(*config.booster);
    }
}

const std::string& BoostersController::Hint(const BoosterPreset& preset) const {
    for (const BoosterConfig& config : configs) {
        // Matched by name, not by pointer. A matching line with an empty hint doesn't end the
        // search. The returned reference points into the list or the preset, so it must not be
        // kept past a SetBoostersConfig call.
        if (config.booster && config.booster->name == preset.name && !config.hint.empty())
            return config.hint;
    }
    return preset.Hint;
}

std::string BoostersController::ItemName(const BoosterPreset& preset) const {
    // Plain joining: game "Merge" and preset "Undo" give "MergeUndo". Existing entries are found
    // by this exact string, so building it differently would lose the player's counts.
    return currentGameId + preset.name;
}

bool BoostersController::IsBoosterPurchased(const BoosterPreset& preset) const {
    return UserProgress::Current().IsItemPurchased(ItemName(preset));
}

std::int32_t BoostersController::GetBoosterPurchaseCount(const BoosterPreset& preset) const {
    return UserProgress::Current().GetItemsPurchasedCount(ItemName(preset));
}

void BoostersController::OnBoosterPurchased(const BoosterPreset& preset) {
    auto& progress = UserProgress::Current();
    const std::string item = ItemName(preset);
    {
        // Every booster of one purchase is stored in one write.
        const ProgressBatch batch;
        for (std::int32_t i = 0; i < preset.CountToBuy; ++i) progress.OnItemPurchased(item);
    }
    // Raised after the inner block has closed the batch, so handlers run outside it and see the
    // full new count.
    BoosterPurchased.Raise(preset);
}

void BoostersController::RemoveBoosterPurchase(const BoosterPreset& preset) {
    auto& progress = UserProgress::Current();
    const std::string item = ItemName(preset);
    progress.RemoveItemPurchase(item);
    // Runs even when there was no entry to remove.
    progress.SetItemPurchaseProgress(item, 0);
}

void BoostersController::OnBoosterProceeded(bool succeed) {
    // Held for the whole call: a handler may pick another booster.
    const auto booster = currentBooster;
    if (!booster) throw std::logic_error("BoostersController: no booster has been picked");
    // Taken away before the event, so handlers read the reduced count: from 3 they see 2. A failed
    // use leaves the count alone.
    if (succeed) RemoveBoosterPurchase(*booster);
    BoosterProceeded.Raise(*booster, succeed);
}

}  // namespace brickyard
