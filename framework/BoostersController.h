#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/BoosterConfig.h"
#include "framework/BoosterPreset.h"
#include "platform/Event.h"

namespace brickyard {

// The booster inventory: the current game's booster list and the player's counts. It
// keeps no counts of its own: a booster's count is the number of entries of its item
// name (current game identifier + preset asset name) in the progress's purchased items,
// so every game keeps its own count of the same preset. One process-wide instance.
class BoostersController {
    struct Key {
        explicit Key() = default;
    };

public:
    // Raised after every booster use, successful or not: (booster, succeed).
    Event<const BoosterPreset&, bool> BoosterProceeded;
    // Raised after a purchase has been credited.
    Event<const BoosterPreset&> BoosterPurchased;
    // Raised after a booster's count has been reset to its start count.
    Event<const BoosterPreset&> BoosterUpdated;

    // Only Instance() can make one: the key is private.
    explicit BoostersController(Key);
    ~BoostersController();
    BoostersController(const BoostersController&) = delete;
    BoostersController& operator=(const BoostersController&) = delete;

    // Created on first access, subscribed to the progress's ProgressUpdate.
    static BoostersController& Instance();

    // The booster the player picked last (set by the selector before arming it).
    const std::shared_ptr<const BoosterPreset>& CurrentBooster() const { return currentBooster; }
    void SetCurrentBooster(std::shared_ptr<const BoosterPreset> booster);

    // The shown game's booster list (the selector gives it on every game switch).
    void SetBoostersConfig(std::vector<BoosterConfig> configList);
    const std::vector<BoosterConfig>& Configs() const { return configs; }
    // The game identifier item names are built from; follows the progress.
    const std::string& CurrentGameId() const { return currentGameId; }

    // Resets the count of each booster of the list to its start count, in list order,
    // raising BoosterUpdated per line. Boosters not in the list keep their counts.
    void SetBoosters();

    // What the armed booster says to tap in the shown game: its line's own hint, else the
    // preset's.
    const std::string& Hint(const BoosterPreset& preset) const;

    std::string ItemName(const BoosterPreset& preset) const;
    bool IsBoosterPurchased(const BoosterPreset& preset) const;
    std::int32_t GetBoosterPurchaseCount(const BoosterPreset& preset) const;
    // Credits CountToBuy boosters (each entry stored and announced), then BoosterPurchased.
    void OnBoosterPurchased(const BoosterPreset& preset);
    // Takes one booster away (none when the count is 0) and restarts the advertisement
    // progress towards buying it, which stores the progress.
    void RemoveBoosterPurchase(const BoosterPreset& preset);
    // The armed booster has finished: on success one is taken away; BoosterProceeded is
    // raised either way. A caller error (std::logic_error) when no booster is current.
    void OnBoosterProceeded(bool succeed);

private:
    friend class ProcessState;
    static std::unique_ptr<BoostersController>& Slot();
    void OnProgressUpdate();

    std::shared_ptr<const BoosterPreset> currentBooster;
    std::vector<BoosterConfig> configs;
    std::string currentGameId;
    Subscription progressSubscription = 0;
};

}  // namespace brickyard
