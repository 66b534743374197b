#pragma once

#include <optional>

#include "frontend/sdl/WindowPlacement.h"

namespace brickyard {

class PreferenceStore;

// Where the player last left the window, kept under its own key in the preference store
// so the next launch opens it there: {"x":…,"y":…,"width":…,"height":…}.
class WindowRecord {
public:
    static constexpr const char* kKey = "Window";

    // The stored area; nothing when none is stored or the store refuses the read. Text
    // that is no such record is kept aside under the damaged key, and nothing is taken.
    static std::optional<WindowArea> Load(PreferenceStore& store);
    // Stores the area; a store that refuses is logged, and the game closes all the same.
    static void Save(PreferenceStore& store, const WindowArea& area);
};

}  // namespace brickyard
