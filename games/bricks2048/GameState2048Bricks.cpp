/*
 * Limits what the record's numbers may be: SetRange hands the brick values to the base class and
 * keeps the board size, which CheckHead later reads to bound the falling brick's cell.
 */
#include "games/bricks2048/GameState2048Bricks.h"

#include "games/bricks2048/Bricks2048Rules.h"

namespace brickyard {

namespace {

const RangeCheck::Values& Bricks() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const RangeCheck::Values bricks{
        [](double v) {
            return v == 0.0 || Bricks2048Rules::IsBrickNumber(static_cast<std::int32_t>(v));
        },
        "0 or a power of two from 2"};
    return bricks;
}

}  // namespace

void GameState2048Bricks::SetRange(Range range) {
    ownRange_ = range;
    GameState::SetRange({Bricks(), {}});
}

void GameState2048Bricks::CheckHead(RangeCheck& check) const {
    GameState::CheckHead(check);
    // Without a positive size there is no last index to compare with; a width of 5 allows x from 0
    // to 4.
    if (ownRange_.size.x > 0 && ownRange_.size.y > 0) {
        const RangeCheck::Scope cell(check, "currentBrickCoordsCoords");
        check.Check("x", currentBrickCoordsCoords.x,
                    RangeCheck::Values::Between(0, ownRange_.size.x - 1));
        check.Check("y", currentBrickCoordsCoords.y,
                    RangeCheck::Values::Between(0, ownRange_.size.y - 1));
    }
    CheckSave(check, {currentBrick, nextBrick});
}

void GameState2048Bricks::CheckSave(RangeCheck& check, const Save2048Bricks& save) const {
    check.Check("currentBrick", save.currentBrick, Bricks());
    check.Check("nextBrick", save.nextBrick, Bricks());
}

}  // namespace brickyard
