#pragma once

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "games/rings/RingsRules.h"

namespace brickyard::test {

// One cell as three characters, big to small: '.' for an empty slot, a digit for a ring
// of that colour. "0.2" is a big ring of colour 0 and a small one of colour 2.
inline RingCell Cell(const std::string& slots) {
    if (slots.size() != 3)
        throw std::invalid_argument("a cell is three characters: '" + slots + "'");
    RingCell cell = RingsRules::kEmptyCell;
    for (std::size_t i = 0; i < 3; ++i)
        cell[i] = slots[i] == '.' ? RingsRules::kEmpty : slots[i] - '0';
    return cell;
}

// A rings board drawn as it looks: rows of cells separated by spaces, top row first.
inline RingValues RingsPicture(std::initializer_list<std::string> rows) {
    std::vector<std::vector<RingCell>> parsed;
    for (const std::string& row : rows) {
        std::istringstream cells(row);
        std::vector<RingCell> line;
        std::string slots;
        while (cells >> slots) line.push_back(Cell(slots));
        parsed.push_back(std::move(line));
    }
    const auto height = static_cast<std::int32_t>(parsed.size());
    const auto width = static_cast<std::int32_t>(parsed.front().size());
    RingValues board(width, height, RingsRules::kEmptyCell);
    for (std::int32_t r = 0; r < height; ++r) {
        for (std::int32_t x = 0; x < width; ++x)
            board.at(x, height - 1 - r) =
                parsed.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(x));
    }
    return board;
}

}  // namespace brickyard::test
