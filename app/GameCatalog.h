#pragma once

#include <string>
#include <vector>

#include "framework/GameEntry.h"

namespace brickyard {

// The one list of the games this app is built with: each game folder's entry. Games
// that are not built yet simply have no entry, so their presets have no template.
class GameCatalog {
public:
    static const std::vector<GameEntry>& Entries();
    // Every game identifier the entries provide, in the entries' order.
    static std::vector<std::string> Ids();
    // The entry providing a game, or null.
    static const GameEntry* Find(const std::string& gameId);
    // Registers what the games share (bricks, effects), then every entry's templates.
    static void RegisterTemplates();
};

}  // namespace brickyard
