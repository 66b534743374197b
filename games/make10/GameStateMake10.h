#pragma once

#include <cstdint>
#include <vector>

#include "framework/DerivedGameState.h"
#include "games/make10/FigureState.h"
#include "games/make10/Make10Save.h"

namespace brickyard {

// The Make-10 game's record: the base record plus the waiting figures (shape per slot,
// -1 for a used slot; turn in degrees; the numbers of their bricks), with one Make10Save
// per undo point.
class GameStateMake10 : public DerivedGameState<GameStateMake10, Make10Save> {
public:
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

private:
    std::vector<float> figureRotations;
    std::vector<std::int32_t> figures;
    std::vector<FigureState> figureStates;
};

}  // namespace brickyard
