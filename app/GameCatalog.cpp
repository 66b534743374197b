/*
 * Keeps one fixed table of games, built on first use, and answers lookups, id listings and
 * template registration by walking it in order.
 */
#include "app/GameCatalog.h"

#include "framework/BrickTemplates.h"
#include "framework/EffectTemplates.h"
#include "games/block1010/Block1010Entry.h"
#include "games/bricks2048/Bricks2048Entry.h"
#include "games/get11/Get11Entry.h"
#include "games/make10/Make10Entry.h"
#include "games/merged/MergedEntry.h"
#include "games/number_lines/NumberLinesEntry.h"
#include "games/rings/RingsEntry.h"

namespace brickyard {

const std::vector<GameEntry>& GameCatalog::Entries() {
    // Initialised once and constant from then on, so the pointers Find returns into it stay valid
    // until static destruction at exit.
    static const std::vector<GameEntry> entries = {
        NumberLinesEntry(),
        Get11Entry(),
        Block1010Entry(),
        Make10Entry(),
        MergedEntry(),
        Bricks2048Entry(),
        RingsEntry(),
    };
    return entries;
}

std::vector<std::string> GameCatalog::Ids() {
    std::vector<std::string> ids;
    for (const GameEntry& entry : Entries()) {
        ids.insert(ids.end(), entry.ids.begin(), entry.ids.end());
    }
    return ids;
}

const GameEntry* GameCatalog::Find(const std::string& gameId) {
    for (const GameEntry& entry : Entries()) {
        // The first match wins: an id provided by two entries resolves to the one listed earlier.
        if (entry.Provides(gameId)) return &entry;
    }
    return nullptr;
}

void GameCatalog::RegisterTemplates() {
    BrickTemplates::Register();
    EffectTemplates::Register();
    for (const GameEntry& entry : Entries()) {
        // An entry may leave this callback unset; it is then skipped rather than called.
        if (entry.registerTemplates) entry.registerTemplates();
    }
}

}  // namespace brickyard
