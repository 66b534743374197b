/*
 * Keeps the waiting figures of a Make-10 game beside the base record and takes them along into
 * each undo point. MakeSave copies the three lists out and ApplySave puts them back, so the lists
 * stay matched slot by slot. SetRange must come before the checks, because CheckFigures reads the
 * number limit it stores. The same CheckFigures serves the current position and the undo points.
 */
#include "games/make10/GameStateMake10.h"

#include <utility>

#include "games/make10/FiguresMake10.h"

namespace brickyard {

void GameStateMake10::SetFigures(const std::vector<std::int32_t>& value,
                                 const std::vector<FigureState>& indexes,
                                 const std::vector<float>& rotations) {
    figures = value;
    figureStates = indexes;
    figureRotations = rotations;
}

Make10Save GameStateMake10::MakeSave() const {
    return Make10Save{figureRotations, figures, figureStates};
}

void GameStateMake10::ApplySave(Make10Save save) {
    figureRotations = std::move(save.figureRotations);
    figures = std::move(save.figures);
    figureStates = std::move(save.figureStates);
}

void GameStateMake10::SetRange(Range range) {
    ownRange_ = range;
    // Board cells may be 0, which is an empty cell, while figure bricks start at 1; hence the base
    // gets its own range.
    GameState::SetRange({RangeCheck::Values::Between(0, range.bounds.maxNumber), {}});
}

void GameStateMake10::CheckHead(RangeCheck& check) const {
    GameState::CheckHead(check);
    CheckFigures(check, figures, figureRotations, figureStates);
}

void GameStateMake10::CheckSave(RangeCheck& check, const Make10Save& save) const {
    CheckFigures(check, save.figures, save.figureRotations, save.figureStates);
}

// A used slot is shape -1 with no numbers.
void GameStateMake10::CheckFigures(RangeCheck& check, const std::vector<std::int32_t>& shapes,
                                   const std::vector<float>& turns,
                                   const std::vector<FigureState>& numbers) const {
    check.CheckEach("figures", shapes, RangeCheck::Values::Between(-1, FiguresMake10::kCount - 1));
    check.CheckEach("figureRotations", turns, RangeCheck::Values::QuarterTurns());
    const auto number = RangeCheck::Values::Between(1, ownRange_.bounds.maxNumber);
    // Stops at the first figure that fails, since Passed() is tested before each slot.
    for (std::size_t i = 0; i < numbers.size() && check.Passed(); ++i) {
        const RangeCheck::Scope figure(check, "figureStates", i);
        check.CheckEach("State", numbers[i].State, number);
    }
}

}  // namespace brickyard
