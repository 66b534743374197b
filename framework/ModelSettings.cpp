/*
 * Joins a game's entry in the presets list with its board's JSON values, and gives a result only
 * when both are found.
 */
#include "framework/ModelSettings.h"

#include "framework/GamePresetsList.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace brickyard {

std::optional<ModelSettings> ModelSettings::Shipped(const std::string& gameId) {
    const std::optional<GamePresetsList> list = GamePresetsList::Load();
    if (!list) return std::nullopt;
    const int index = list->IndexOf(gameId);
    if (index < 0) {
        Log::Error("ModelSettings: no preset named '" + gameId + "'");
        return std::nullopt;
    }
    std::optional<Json> values = Resources::LoadJson("Games/" + gameId);
    // JSON that parses to something other than an object, such as an array, is refused too.
    if (!values || !values->is_object()) {
        Log::Error("ModelSettings: Games/" + gameId + " holds no board values");
        return std::nullopt;
    }
    return ModelSettings{list->presets[static_cast<std::size_t>(index)], std::move(*values)};
}

}  // namespace brickyard
