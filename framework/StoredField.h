#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/BrickField.h"
#include "platform/Coords.h"

namespace brickyard {

class NumberedBrick;

// A board as its game's record stores it: one value per cell, column after column, where
// 0 is an empty cell; what a brick's value is, is the game's own choice.
class StoredField {
public:
    // The stored values of the board, one per cell, from each cell's brick (or null).
    static std::vector<std::int32_t> Write(
        const BrickField& field, const std::function<std::int32_t(const NumberedBrick*)>& value);
    // Hands every cell with its stored value to `cell`. False when nothing is stored, or
    // when the values do not fill a board of `size`: that record is kept unresumable
    // under the game's key, since a new game is about to be written over it.
    static bool Read(const std::vector<std::int32_t>& stored, Coords size,
                     const std::string& gameId,
                     const std::function<void(Coords, std::int32_t)>& cell);
};

}  // namespace brickyard
