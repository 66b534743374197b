/*
 * Takes and restores undo points of the rings record and checks its values against the colour
 * range from SetRange. MakeSave and ApplySave carry the cells and the waiting set but not the
 * colour count, which an undo therefore leaves alone. CheckHead and CheckSave share CheckRings, so
 * the current board and an undo point obey the same rules.
 */
#include "games/rings/GameStateRings.h"

#include <string>
#include <utility>

#include "games/rings/RingsRules.h"

namespace brickyard {

bool GameStateRings::UndoGameState() {
    if (saves.empty()) return false;
    return DerivedGameState::UndoGameState();
}

RingSave GameStateRings::MakeSave() const {
    return RingSave{rings, nextRing};
}

void GameStateRings::ApplySave(RingSave save) {
    rings = std::move(save.rings);
    nextRing = std::move(save.nextRing);
}

void GameStateRings::CheckHead(RangeCheck& check) const {
    GameState::CheckHead(check);
    CheckRings(check, rings, nextRing);
    // A count above the most is played as the most.
    check.Check("colors", colors, RangeCheck::Values::AtLeast(0));
}

void GameStateRings::CheckSave(RangeCheck& check, const RingSave& save) const {
    CheckRings(check, save.rings, save.nextRing);
}

// Every cell and the waiting set (none while it is being dealt) are three slots.
void GameStateRings::CheckRings(RangeCheck& check, const std::vector<RingState>& cells,
                                const std::vector<std::int32_t>& waiting) const {
    const std::string slots =
        "three slots of colours 0 to " + std::to_string(ownRange_.colorsCount - 1) + " or empty";
    // Stops at the first bad cell. The Scope is opened only for that cell, so the failure is
    // reported with its index.
    for (std::size_t i = 0; i < cells.size() && check.Passed(); ++i) {
        if (!RingsRules::IsValidStored(cells[i].State, ownRange_.colorsCount)) {
            const RangeCheck::Scope cell(check, "rings", i);
            check.Fail("State", "not " + slots);
        }
    }
    if (!waiting.empty() && !RingsRules::IsValidStored(waiting, ownRange_.colorsCount))
        check.Fail("nextRing", "not " + slots);
}

}  // namespace brickyard
