#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "framework/GameState.h"
#include "framework/StoredRecord.h"

namespace brickyard {

// Base of a game's own record: GameState plus one undo list, `saves`, that runs
// parallel to fieldSaves. The derived record supplies what one of its undo points holds
// and lists its members after the base's:
//
//     class GameState1010 : public DerivedGameState<GameState1010, Save1010> {
//       public:
//         template <class V> void Visit(V& v) {
//             GameState::Visit(v);
//             v("saves", saves);
//             v("figures", figures); ...
//         }
//       protected:
//         Save1010 MakeSave() const override;
//         void ApplySave(Save1010 save) override;
//     };
//
// A record whose own members have a range derives its Range from GameState::Range,
// gives it with a SetRange of its own, and checks them in CheckHead and CheckSave.
//
// Push runs the base push and then appends; step back runs the base step back and only
// when it succeeded takes and applies the last own entry; clear clears both. The lists
// therefore stay the same length.
template <class Derived, class Save>
class DerivedGameState : public GameState {
public:
    void SaveGameState() override {
        GameState::SaveGameState();
        saves.Push(MakeSave());
    }

    bool UndoGameState() override {
        if (!GameState::UndoGameState()) return false;
        // A stored record whose lists were out of step (edited by hand) only loses the
        // extra undo data, never reads past the end.
        if (std::optional<Save> last = saves.Pop()) ApplySave(std::move(*last));
        return true;
    }

    void ClearSave() override {
        GameState::ClearSave();
        saves.Clear();
    }

    std::string ToStoredText() const override {
        return StoredRecord::Text(static_cast<const Derived&>(*this));
    }
    PreferenceStore::PartedText ToStoredParts() const override {
        return StoredRecord::Parts(static_cast<const Derived&>(*this));
    }

    const std::vector<Save>& Saves() const { return saves.Items(); }

protected:
    // The range of the game's own part of one stored undo point.
    virtual void CheckSave(RangeCheck& /*check*/, const Save& /*save*/) const {}

    void CheckHistory(RangeCheck& check) const override {
        GameState::CheckHistory(check);
        if (saves.IsDeferred()) return;
        const std::vector<Save>& points = saves.Items();
        for (std::size_t i = 0; i < points.size() && check.Passed(); ++i) {
            const RangeCheck::Scope point(check, "saves", i);
            CheckSave(check, points[i]);
        }
    }

    // The game's own part of an undo point, taken after the base part was pushed.
    virtual Save MakeSave() const = 0;
    // Restores the game's own part of an undo point, after the base part.
    virtual void ApplySave(Save save) = 0;

    std::vector<UndoHistoryBase*> Histories() override {
        return StoredRecord::Histories(static_cast<Derived&>(*this));
    }

    UndoHistory<Save> saves;
};

}  // namespace brickyard
