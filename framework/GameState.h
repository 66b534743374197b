#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/GameSave.h"
#include "framework/UndoHistory.h"
#include "platform/Event.h"
#include "platform/PreferenceStore.h"

namespace brickyard {

// The stored record of one game: score, best score, the board flattened column after
// column (cell (x, y) at x * rows + y), the preview values, the undo history, the lost
// mark and the chosen theme. The progress store caches one per game and writes it under
// the game identifier.
//
// A game that needs more state derives its record (see DerivedGameState), adds its own
// members after these in Visit, and keeps one undo list of its own in step with
// fieldSaves.
//
// The record is stored in parts (the undo points as items of their own, see
// PreferenceStore), so a save writes what the turn changed. A record read at launch
// reads its head only and its undo points when they are first needed.
class GameState {
public:
    // Raised after every assignment of the score, also when the value does not change.
    Event<> StateUpdate;

    GameState() = default;
    virtual ~GameState() = default;
    // The record is shared by the cache and the game's controller, never copied.
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    std::int32_t Score() const { return score; }
    // Raises the best score along with it; lowering the score never lowers the best.
    void SetScore(std::int32_t value);
    std::int32_t TopScore() const { return topScore; }
    bool IsGameOver() const { return isGameOver; }
    void SetIsGameOver(bool value) { isGameOver = value; }
    const std::string& ThemeId() const { return themeId; }
    void SetThemeId(std::string value) { themeId = std::move(value); }

    // Copies in and out, so that neither side sees the other's later changes.
    std::vector<std::int32_t> GetField() const { return field; }
    void SetField(const std::vector<std::int32_t>& value) { field = value; }
    std::vector<std::int32_t> GetNextBricks() const { return nextBricks; }
    void SetNextBricks(const std::vector<std::int32_t>& value) { nextBricks = value; }

    // The undo history, oldest first (read from the store first if it is still there).
    const std::vector<GameSave>& FieldSaves() const { return fieldSaves.Items(); }
    std::size_t UndoCount() const { return fieldSaves.Size(); }

    // Pushes one undo point: the score and copies of the board and the previews.
    virtual void SaveGameState();
    // Steps back one undo point; false (and nothing changed) when there is none. The
    // restored score is set directly: no StateUpdate, the best score stays.
    virtual bool UndoGameState();
    // Drops the whole undo history.
    virtual void ClearSave();

    // Marks the game lost and drops its history, so that its next start begins afresh.
    void Reset();

    // The record as stored: compact JSON with every persisted member of its own type.
    virtual std::string ToStoredText() const;
    // The same text as the head plus the undo points the store lacks (ToStoredText()
    // to every reader of the store), and whether anything of the lists changed.
    virtual PreferenceStore::PartedText ToStoredParts() const;
    bool HistoryNeedsWrite();
    // The store now holds the record's undo points as they are.
    void MarkHistoryStored();

    // Where the stored undo points of a record read at launch come from: one list's
    // items by list index (nullopt when the store refused the read: the points stay
    // there and a step back over them does nothing), and what to do when they are
    // damaged (the lists then start empty).
    struct HistorySource {
        std::function<std::optional<std::vector<std::string>>(std::size_t list)> read;
        std::function<void(const std::string& why)> damaged;
    };
    // Leaves `counts[i]` stored points of the record's list i in the store.
    void DeferHistory(const std::vector<std::size_t>& counts, HistorySource source);

    template <class V>
    void Visit(V& v) {
        v("score", score);
        v("topScore", topScore);
        v("field", field);
        v("nextBricks", nextBricks);
        v("fieldSaves", fieldSaves);
        v("isGameOver", isGameOver);
        v("themeId", themeId);
    }

protected:
    // The record's undo lists in Visit order.
    virtual std::vector<UndoHistoryBase*> Histories();

private:
    void LoadHistory();

    HistorySource historySource_;
    std::int32_t score = 0;
    std::int32_t topScore = 0;
    std::vector<std::int32_t> field;
    std::vector<std::int32_t> nextBricks;
    UndoHistory<GameSave> fieldSaves;
    bool isGameOver = false;
    std::string themeId;
};

}  // namespace brickyard
