#pragma once

#include <cstdint>
#include <vector>

#include "framework/DerivedGameState.h"
#include "games/make10/FigureState.h"
#include "games/make10/Make10Rules.h"
#include "games/make10/Make10Save.h"

namespace brickyard {

// The Make-10 game's record: the base record plus the waiting figures (shape per slot,
// -1 for a used slot; turn in degrees; the numbers of their bricks), with one Make10Save
// per undo point.
class GameStateMake10 : public DerivedGameState<GameStateMake10, Make10Save> {
public:
    // Cells and the figures' bricks hold 1 to maxNumber (a line adding up to it gathers
    // into one brick of it before it goes).
    struct Range {
        Make10Rules::Bounds bounds;
    };
    void SetRange(Range range);

    // Copies out and in, as for the board.
    std::vector<std::int32_t> GetFigures() const { return figures; }
    std::vector<float> GetFigureRotations() const { return figureRotations; }
    std::vector<FigureState> GetFiguresIndexes() const { return figureStates; }
    void SetFigures(const std::vector<std::int32_t>& value, const std::vector<FigureState>& indexes,
                    const std::vector<float>& rotations);

    template <class V>
    void Visit(V& v) {
        GameState::Visit(v);
        v("saves", saves);
        v("figureRotations", figureRotations);
        v("figures", figures);
        v("figureStates", figureStates);
    }

protected:
    Make10Save MakeSave() const override;
    void ApplySave(Make10Save save) override;
    void CheckHead(RangeCheck& check) const override;
    void CheckSave(RangeCheck& check, const Make10Save& save) const override;

private:
    void CheckFigures(RangeCheck& check, const std::vector<std::int32_t>& shapes,
                      const std::vector<float>& turns,
                      const std::vector<FigureState>& numbers) const;

    Range ownRange_;
    std::vector<float> figureRotations;
    std::vector<std::int32_t> figures;
    std::vector<FigureState> figureStates;
};

}  // namespace brickyard
