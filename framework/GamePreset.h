#pragma once

#include <string>
#include <vector>

#include "framework/BoosterConfigList.h"
#include "framework/LastChance.h"
#include "framework/Price.h"
#include "platform/Template.h"

namespace brickyard {

// One game of the carousel, authored as an entry of the GamePresetsList. Its `name` is
// the game identifier: the board controller's object name, the key of the game's stored
// record, the item name of unlocking it, and the prefix of its booster item names.
struct GamePreset {
    std::string name;
    // What the screen calls the game; the identifier when none is authored.
    std::string title;
    Price price;
    // The board controller's template, by template name (registered by the authored scene).
    std::string gamePrefab;
    LastChance lastChance;
    bool canBuyBoosters = true;
    BoosterConfigList boosterConfigList;

    const std::vector<BoosterConfig>& BoosterConfigs() const { return boosterConfigList.list; }
    // Looked up on each use, since templates may be registered again; null with a logged
    // error when it is not registered.
    const Template* GamePrefab() const;
    bool IsFree() const { return price.IsFree(); }
    const std::string& Title() const { return title.empty() ? name : title; }

    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("title", title);
        v("price", price);
        v("gamePrefab", gamePrefab);
        v("lastChance", lastChance);
        v("canBuyBoosters", canBuyBoosters);
        v("boosterConfigList", boosterConfigList);
    }
};

}  // namespace brickyard
