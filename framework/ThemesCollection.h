#pragma once

#include <string>
#include <vector>

#include "framework/ThemePreset.h"

namespace brickyard {

// The themes of one game, in panel order; the first is the default. Authored as
// assets/Themes/ThemesCollection<game identifier>.json.
struct ThemesCollection {
    std::vector<ThemePreset> themes;

    static constexpr const char* kPath = "Themes/ThemesCollection";

    // The resource name of a game's collection.
    static std::string ResourceName(const std::string& gameId) { return kPath + gameId; }

    // Loads the collection of a game. The identifier comes from stored progress, so it is
    // checked before any file is touched: one that is not a game identifier loads nothing
    // and logs an error; an empty one (no game shown yet) loads nothing quietly. Themes
    // without a name or with a name used before are logged and left out; picture labels
    // get their pictures; other authoring errors are logged.
    static ThemesCollection Load(const std::string& gameId);

    template <class V>
    void Visit(V& v) {
        v("themes", themes);
    }
};

}  // namespace brickyard
