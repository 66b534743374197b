#pragma once

#include <cstdint>
#include <vector>

#include "framework/DerivedGameState.h"
#include "games/rings/RingSave.h"
#include "games/rings/RingState.h"

namespace brickyard {

// The rings game's record: the base record plus every cell's rings (index x * height + y),
// the waiting set and the number of colours in play, with one RingSave per undo point.
// The colour count belongs to no undo point.
class GameStateRings : public DerivedGameState<GameStateRings, RingSave> {
public:
    // Slots hold colours 0 to colorsCount - 1 (or are empty).
    struct Range {
        std::int32_t colorsCount = 8;
    };
    void SetRange(Range range) {
        ownRange_ = range;
        GameState::SetRange({});
    }

    // Copies out and in, as for the board.
    std::vector<RingState> GetRings() const { return rings; }
    void SetRings(const std::vector<RingState>& value) { rings = value; }
    std::vector<std::int32_t> GetNextRings() const { return nextRing; }
    void SetNextRings(const std::vector<std::int32_t>& value) { nextRing = value; }
    std::int32_t Colors() const { return colors; }
    void SetColors(std::int32_t value) { colors = value; }

    // Tests its own list first: with no snapshot of the rings, nothing at all steps back,
    // so a record whose lists are out of step never restores a score without its board.
    bool UndoGameState() override;

    template <class V>
    void Visit(V& v) {
        GameState::Visit(v);
        v("saves", saves);
        v("rings", rings);
        v("nextRing", nextRing);
        v("colors", colors);
    }

protected:
    RingSave MakeSave() const override;
    void ApplySave(RingSave save) override;
    void CheckHead(RangeCheck& check) const override;
    void CheckSave(RangeCheck& check, const RingSave& save) const override;

private:
    void CheckRings(RangeCheck& check, const std::vector<RingState>& cells,
                    const std::vector<std::int32_t>& waiting) const;

    Range ownRange_;
    std::vector<RingState> rings;
    std::vector<std::int32_t> nextRing;
    std::int32_t colors = 0;
};

}  // namespace brickyard
