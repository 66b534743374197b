#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/GameSave.h"
#include "framework/RangeCheck.h"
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
// What the game can make is checked when its game takes the record (OutOfRange): a
// record holding a value no play could leave is damaged, however well it reads.
//
// The record is stored in parts (the undo points as items of their own, see
// PreferenceStore), so a save writes what the turn changed. A record read at launch
// reads its head only and its undo points when they are first needed.
class GameState {
public:
    // What the game's board cells (0 an empty cell) and previews can hold, given by the
    // game that plays the record; a record without one only has its scores checked. A
    // derived record's Range adds what its own members can hold.
    struct Range {
        RangeCheck::Values cells;
        RangeCheck::Values previews;
    };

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

    void SetRange(Range range) {
        range_ = std::move(range);
        hasRange_ = true;
    }
    // Whether a game gave the record its range, which it checks then.
    bool HasRange() const { return hasRange_; }
    // Why a stored value of the record's head (all but the undo points) lies outside its
    // game's range, naming the first such value; empty when there is none.
    std::string OutOfRange() const;
    // The same for the undo points read so far. Those still in the store are checked when
    // they are read, and are then treated as damaged ones (see HistorySource).
    std::string HistoryOutOfRange() const;
    // What a fresh record that replaces this damaged one keeps of it: the best score, when
    // it is one, and the chosen theme.
    void KeepBestOf(const GameState& damaged);

    // The record as stored: compact JSON with every persisted member of its own type.
    virtual std::string ToStoredText() const;
    // The same text as the head plus the undo points the store lacks (ToStoredText()
    // to every reader of the store), and whether anything of the lists changed.
    virtual PreferenceStore::PartedText ToStoredParts() const;
    bool HistoryNeedsWrite();
    // The store now holds the record's undo points as they are.
    void MarkHistoryStored();
    // A write after MarkHistoryStored was refused: the next one rewrites this run's points.
    void DoubtHistoryStored();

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
    // The range checks of the head and of the undo points read (a derived record adds its
    // own members and its own list's points).
    virtual void CheckHead(RangeCheck& check) const;
    virtual void CheckHistory(RangeCheck& check) const;

private:
    void LoadHistory();
    void CheckBoard(RangeCheck& check, std::int32_t score, const std::vector<std::int32_t>& field,
                    const std::vector<std::int32_t>& nextBricks) const;

    HistorySource historySource_;
    Range range_;
    bool hasRange_ = false;
    std::int32_t score = 0;
    std::int32_t topScore = 0;
    std::vector<std::int32_t> field;
    std::vector<std::int32_t> nextBricks;
    UndoHistory<GameSave> fieldSaves;
    bool isGameOver = false;
    std::string themeId;
};

}  // namespace brickyard
