#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ModelSettings.h"
#include "framework/Price.h"
#include "platform/Json.h"

namespace brickyard {

// A setting path or value that `--set` cannot apply; the message names it.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The shipped settings a simulation plays with, with `--set` overrides laid over them.
// Every setting has a path in one tree:
//
//     <GameId>.preset.<member>...   the game's preset (price, lastChance, boosterConfigList)
//     <GameId>.values.<member>...   the authored values of its board (assets/Games/<GameId>)
//     Boosters.<Name>.<member>...   a booster preset (Price.value, CountToBuy, ...)
//     Themes.<Name>.<member>...     a theme preset (price.value, ...)
//
// with `[i]` for an element of a list (Block1010.preset.boosterConfigList.list[1].startCount).
class SimulationSettings {
public:
    // Something a player pays for, with what it costs.
    struct PricedItem {
        std::string item;  // the game, booster or theme name
        std::string kind;  // "game", "booster" or "theme"
        Price price;
        std::string game = {};  // a theme's game
    };

    // The shipped settings of every game of the presets list with the overrides
    // (PATH=VALUE) applied in order. Throws SettingsError for an unknown path, a value of
    // the wrong type, or shipped settings that cannot be read.
    static SimulationSettings Load(const std::vector<std::string>& overrides);

    // Applies one PATH=VALUE to a settings tree; throws SettingsError naming what is wrong.
    static void Apply(Json& tree, const std::string& assignment);

    // The settings a game's model is made from; throws SettingsError for a game with none.
    const ModelSettings& For(const std::string& gameId) const;
    // Every priced game, booster and theme, in that order; free ones left out.
    const std::vector<PricedItem>& Prices() const { return prices_; }

private:
    void ReadTree(const Json& tree);

    std::map<std::string, ModelSettings> games_;
    std::vector<PricedItem> prices_;
};

}  // namespace brickyard
