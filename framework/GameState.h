#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/GameSave.h"
#include "platform/Event.h"

namespace brickyard {

// The stored record of one game: score, best score, the board flattened column after
// column (cell (x, y) at x * rows + y), the preview values, the undo history, the lost
// mark and the chosen theme. The progress store caches one per game and writes it under
// the game identifier.
//
// A game that needs more state derives its record (see DerivedGameState), adds its own
// members after these in Visit, and keeps one undo list of its own in step with
// fieldSaves.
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

    // The undo history, oldest first.
    const std::vector<GameSave>& FieldSaves() const { return fieldSaves; }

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

private:
    std::int32_t score = 0;
    std::int32_t topScore = 0;
    std::vector<std::int32_t> field;
    std::vector<std::int32_t> nextBricks;
    std::vector<GameSave> fieldSaves;
    bool isGameOver = false;
    std::string themeId;
};

}  // namespace brickyard
