/*
 * Reads a game's themes and passes on the usable ones in authored order, after loading their
 * pictures and logging their errors.
 */
#include "framework/ThemesCollection.h"

#include <set>

#include "framework/GameIdentifier.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace brickyard {

ThemesCollection ThemesCollection::Load(const std::string& gameId) {
    ThemesCollection collection;
    if (gameId.empty()) return collection;
    if (!GameIdentifier::IsValid(gameId)) {
        Log::Error("ThemesCollection: '" + gameId + "' is not a game identifier; no themes loaded");
        return collection;
    }
    const std::string resource = ResourceName(gameId);
    ThemesCollection loaded;
    if (!Resources::Load(resource, loaded)) return collection;

    std::set<std::string> names;
    for (auto& theme : loaded.themes) {
        if (theme.name.empty()) {
            Log::Error(resource + ": a theme has no name; it is left out");
            continue;
        }
        if (!names.insert(theme.name).second) {
            Log::Error(resource + ": theme name '" + theme.name +
                       "' is used twice; the second is left out");
            continue;
        }
        // Has to come before Check, which reports a picture label whose list is empty.
        if (!theme.label.collection.name.empty()) theme.label.collection.Load();
        theme.Check(resource);
        collection.themes.push_back(std::move(theme));
    }
    // Reached only after the resource was read, so a failed load does not log this as well; a list
    // whose themes were all left out does.
    if (collection.themes.empty()) Log::Error(resource + ": no themes");
    return collection;
}

}  // namespace brickyard
