#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/BoosterType.h"
#include "framework/Price.h"

namespace brickyard {

// One booster offered to the player, authored as assets/Boosters/<name>.json. The asset
// name is part of the booster's item name, so it is unique among booster presets.
struct BoosterPreset {
    // The asset name; taken from the file name, not stored in the file.
    std::string name;

    BoosterType Type = BoosterType::Undo;
    std::string Icon;  // a sprite name of the SpriteCatalog
    std::string Description;
    // The line shown while the booster is armed: what to tap.
    std::string Hint;
    // The line a tap on the booster shows when it has nothing to act on (Undo before any
    // move); such a booster is not armed. Empty: the booster is always armed.
    std::string UnavailableHint;
    ::brickyard::Price Price;
    std::int32_t CountToBuy = 1;  // boosters added by one purchase

    // Folder of the booster presets under assets/.
    static constexpr const char* kFolder = "Boosters/";

    // Loads assets/Boosters/<name>.json; null with a logged error when the name is not a
    // valid resource name, the file is missing or malformed, or its Type is unknown. An
    // unknown Icon is logged and kept: the booster still works without its picture.
    static std::shared_ptr<const BoosterPreset> Load(const std::string& name);

    template <class V>
    void Visit(V& v) {
        v("Type", Type);
        v("Icon", Icon);
        v("Description", Description);
        v("Hint", Hint);
        v("UnavailableHint", UnavailableHint);
        v("Price", Price);
        v("CountToBuy", CountToBuy);
    }
};

}  // namespace brickyard
