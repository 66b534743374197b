/*
 * Turns a board into a flat list of integers and back. Write and Read share one index formula, so
 * changing it would scramble boards already stored.
 */
#include "framework/StoredField.h"

#include "framework/NumberedBrick.h"
#include "framework/StoredRecord.h"
#include "platform/PreferenceStore.h"

namespace brickyard {

namespace {

std::size_t CellCount(Coords size) {
    return static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
}

std::size_t IndexOf(Coords size, std::int32_t x, std::int32_t y) {
    // On a board 4 wide and 5 high, cell (2, 3) lands at 2 * 5 + 3 = 13.
    return static_cast<std::size_t>(x * size.y + y);
}

}  // namespace

std::vector<std::int32_t> StoredField::Write(
    const BrickField& field, const std::function<std::int32_t(const NumberedBrick*)>& value) {
    const Coords size{field.Width(), field.Height()};
    std::vector<std::int32_t> stored(CellCount(size));
    for (std::int32_t x = 0; x < size.x; ++x) {
        for (std::int32_t y = 0; y < size.y; ++y) {
            stored[IndexOf(size, x, y)] = value(field.at(x, y).Get());
        }
    }
    return stored;
}

bool StoredField::Read(const std::vector<std::int32_t>& stored, Coords size,
                       const std::string& gameId,
                       const std::function<void(Coords, std::int32_t)>& cell) {
    // Tested before the length: an empty list means no stored board and must not be kept as an
    // unresumable one.
    if (stored.empty()) return false;
    // Checked before the loop, so a mismatch leaves `cell` uncalled and no board half filled.
    if (stored.size() != CellCount(size)) {
        StoredRecord::KeepUnresumable(PreferenceStore::Instance(), gameId,
                                      "its board has " + std::to_string(stored.size()) + " cells");
        return false;
    }
    for (std::int32_t x = 0; x < size.x; ++x) {
        for (std::int32_t y = 0; y < size.y; ++y) cell({x, y}, stored[IndexOf(size, x, y)]);
    }
    return true;
}

}  // namespace brickyard
