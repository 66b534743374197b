/*
 * Keeps the waiting figures of a 1010 record as three parallel lists, one entry per slot, and
 * copies them into and out of undo points. The same figure check serves the record itself and a
 * single undo point. The colours it accepts come from the range last set, six by default.
 */
#include "games/block1010/GameState1010.h"

#include <utility>

#include "games/block1010/Figures1010.h"

namespace brickyard {

// The colours come before the turns here, while Save1010 and CheckFigures take the turns second.
void GameState1010::SetFigures(const std::vector<std::int32_t>& value,
                               const std::vector<std::int32_t>& indexes,
                               const std::vector<float>& rotations) {
    figures = value;
    figureIndexes = indexes;
    figureRotations = rotations;
}

Save1010 GameState1010::MakeSave() const {
    return Save1010{figures, figureRotations, figureIndexes};
}

void GameState1010::ApplySave(Save1010 save) {
    figures = std::move(save.figures);
    figureRotations = std::move(save.figureRotations);
    figureIndexes = std::move(save.figureIndexes);
}

void GameState1010::SetRange(Range range) {
    ownRange_ = range;
    // With six colours a cell may hold -1 to 5.
    GameState::SetRange({RangeCheck::Values::Between(-1, range.colors - 1), {}});
}

void GameState1010::CheckHead(RangeCheck& check) const {
    GameState::CheckHead(check);
    CheckFigures(check, figures, figureRotations, figureIndexes);
}

void GameState1010::CheckSave(RangeCheck& check, const Save1010& save) const {
    CheckFigures(check, save.figures, save.figureRotations, save.figureIndexes);
}

// A used slot is shape -1 (its turn and colour stay as they were dealt).
void GameState1010::CheckFigures(RangeCheck& check, const std::vector<std::int32_t>& shapes,
                                 const std::vector<float>& turns,
                                 const std::vector<std::int32_t>& colors) const {
    check.CheckEach("figures", shapes, RangeCheck::Values::Between(-1, Figures1010::kCount - 1));
    check.CheckEach("figureRotations", turns, RangeCheck::Values::QuarterTurns());
    // Slot colours are not shifted as cells are: six colours give 0 to 5, and -1 fails even for a
    // used slot.
    check.CheckEach("figureIndexes", colors, RangeCheck::Values::Between(0, ownRange_.colors - 1));
}

}  // namespace brickyard
