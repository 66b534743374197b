#include "framework/GameState.h"

#include "framework/StoredRecord.h"

namespace brickyard {

void GameState::SetScore(std::int32_t value) {
    score = value;
    if (score > topScore) topScore = score;
    StateUpdate.Raise();
}

void GameState::SaveGameState() {
    fieldSaves.push_back(GameSave{score, field, nextBricks});
}

bool GameState::UndoGameState() {
    if (fieldSaves.empty()) return false;
    GameSave last = std::move(fieldSaves.back());
    fieldSaves.pop_back();
    score = last.score;
    field = std::move(last.field);
    nextBricks = std::move(last.nextBricks);
    isGameOver = false;
    return true;
}

void GameState::ClearSave() {
    fieldSaves.clear();
}

void GameState::Reset() {
    isGameOver = true;
    ClearSave();
}

std::string GameState::ToStoredText() const {
    return StoredRecord::Text(*this);
}

}  // namespace brickyard
