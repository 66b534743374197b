#pragma once

#include <cstdint>
#include <vector>

#include "framework/DerivedGameState.h"
#include "games/block1010/Save1010.h"

namespace brickyard {

// The 1010 game's record: the base record plus the waiting figures (shape per slot, -1
// for a used slot; turn in degrees; colour), with one Save1010 per undo point.
class GameState1010 : public DerivedGameState<GameState1010, Save1010> {
public:
    // Colours 0 to colors - 1; a cell stores colour 0 as -1, 0 being an empty cell.
    struct Range {
        std::int32_t colors = 6;
    };
    void SetRange(Range range);

    // Copies out and in, as for the board.
    std::vector<std::int32_t> GetFigures() const { return figures; }
    std::vector<float> GetFigureRotations() const { return figureRotations; }
    std::vector<std::int32_t> GetFigureIndexes() const { return figureIndexes; }
    void SetFigures(const std::vector<std::int32_t>& value,
                    const std::vector<std::int32_t>& indexes, const std::vector<float>& rotations);

    template <class V>
    void Visit(V& v) {
        GameState::Visit(v);
        v("saves", saves);
        v("figures", figures);
        v("figureRotations", figureRotations);
        v("figureIndexes", figureIndexes);
    }

protected:
    Save1010 MakeSave() const override;
    void ApplySave(Save1010 save) override;
    void CheckHead(RangeCheck& check) const override;
    void CheckSave(RangeCheck& check, const Save1010& save) const override;

private:
    void CheckFigures(RangeCheck& check, const std::vector<std::int32_t>& shapes,
                      const std::vector<float>& turns,
                      const std::vector<std::int32_t>& colors) const;

    Range ownRange_;
    std::vector<std::int32_t> figures;
    std::vector<float> figureRotations;
    std::vector<std::int32_t> figureIndexes;
};

}  // namespace brickyard
