#pragma once

#include <cstdint>

#include "framework/DerivedGameState.h"
#include "games/bricks2048/Save2048Bricks.h"
#include "platform/Coords.h"

namespace brickyard {

// The 2048-bricks game's record: the base record (the landed bricks in `field`, no
// previews) plus the falling brick's cell and number and the next number, with one
// Save2048Bricks per undo point. The falling brick's cell is not part of an undo point.
class GameState2048Bricks : public DerivedGameState<GameState2048Bricks, Save2048Bricks> {
public:
    // Bricks are powers of two from 2 (0: none, as in a record not yet played); the
    // falling brick is on a board of `size`.
    struct Range {
        Coords size;
    };
    void SetRange(Range range);

    Coords CurrentBrickCoords() const { return currentBrickCoordsCoords; }
    void SetCurrentBrickCoords(Coords value) { currentBrickCoordsCoords = value; }
    std::int32_t CurrentBrick() const { return currentBrick; }
    void SetCurrentBrick(std::int32_t value) { currentBrick = value; }
    std::int32_t NextBrick() const { return nextBrick; }
    void SetNextBrick(std::int32_t value) { nextBrick = value; }

    template <class V>
    void Visit(V& v) {
        GameState::Visit(v);
        v("saves", saves);
        v("currentBrickCoordsCoords", currentBrickCoordsCoords);
        v("currentBrick", currentBrick);
        v("nextBrick", nextBrick);
    }

protected:
    Save2048Bricks MakeSave() const override { return {currentBrick, nextBrick}; }
    void ApplySave(Save2048Bricks save) override {
        currentBrick = save.currentBrick;
        nextBrick = save.nextBrick;
    }
    void CheckHead(RangeCheck& check) const override;
    void CheckSave(RangeCheck& check, const Save2048Bricks& save) const override;

private:
    Range ownRange_;
    Coords currentBrickCoordsCoords;
    std::int32_t currentBrick = 0;
    std::int32_t nextBrick = 0;
};

}  // namespace brickyard
