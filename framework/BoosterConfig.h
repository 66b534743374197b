#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/BoosterPreset.h"

namespace brickyard {

// One line of a game's booster list: a booster and how many of it a fresh game starts
// with. Authored with the preset's asset name ("booster": "Undo"); the preset itself is
// filled in when the list is loaded (BoosterConfigList::Resolve).
struct BoosterConfig {
    std::shared_ptr<const BoosterPreset> booster;
    std::int32_t startCount = 0;

    // The authored asset name of `booster`.
    std::string boosterName;
    // What this game's armed booster says to tap, when it differs from the preset's Hint
    // (a board whose booster acts otherwise).
    std::string hint = {};

    template <class V>
    void Visit(V& v) {
        v("booster", boosterName);
        v("startCount", startCount);
        v("hint", hint);
    }
};

}  // namespace brickyard
