/*
 * Loads the authored games and keeps the usable ones in their authored order. An invalid or
 * repeated name drops the entry, while problems found by Check are only logged and the game stays
 * in the list.
 */
#include "framework/GamePresetsList.h"

#include <set>

#include "framework/GameIdentifier.h"
#include "framework/UserProgress.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace brickyard {
namespace {

// Reports what is wrong with a preset that is kept.
void Check(const std::string& where, const GamePreset& preset) {
    if (!IsKnownLastChanceType(preset.lastChance.LastChanceType)) {
        Log::Error(where + ": unknown LastChanceType " +
                   std::to_string(static_cast<std::int32_t>(preset.lastChance.LastChanceType)));
    }
    if (preset.gamePrefab.empty()) {
        Log::Error(where + ": no gamePrefab");
    } else if (!Resources::HasTemplate(preset.gamePrefab)) {
        // An app may be built with only some of the games; the missing ones are not shown.
        Log::Info(where + ": no template '" + preset.gamePrefab + "' in this app, the game is not shown");
    }
}

}  // namespace

std::optional<GamePresetsList> GamePresetsList::Load(const std::string& name) {
    GamePresetsList loaded;
    if (!Resources::Load(name, loaded)) return std::nullopt;

    GamePresetsList list;
    std::set<std::string> names;
    // Shared by all presets of this load, so it must outlive the loop.
    BoosterConfigList::PresetCache boosters;
    for (auto& preset : loaded.presets) {
        const std::string where = name + ", game '" + preset.name + "'";
        if (!UserProgress::IsGameKey(preset.name)) {
            Log::Error(where + ": not a valid game identifier; the game is left out");
            continue;
        }
        // The first entry with a name wins, which keeps IndexOf unambiguous.
        if (!names.insert(preset.name).second) {
            Log::Error(where + ": listed twice; the second is left out");
            continue;
        }
        preset.boosterConfigList.Resolve(where, boosters);
        Check(where, preset);
        // The move comes last because the checks above still read the preset.
        list.presets.push_back(std::move(preset));
    }
    // Only a failed load gives nullopt; a list without usable games is returned empty, so callers
    // must handle both.
    if (list.presets.empty()) Log::Error(name + ": no games");
    return list;
}

// Gives -1 for an unknown game, so check the result before indexing.
int GamePresetsList::IndexOf(const std::string& gameId) const {
    for (std::size_t i = 0; i < presets.size(); ++i) {
        if (presets[i].name == gameId) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace brickyard
