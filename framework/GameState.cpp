/*
 * Keeps one game's score, board and undo points, and hands them to StoredRecord for storing.
 * Deferring, loading and marking as stored go through the virtual Histories(), so lists that a
 * derived record adds there are covered too. DeferHistory gives the lists only their counts and a
 * callback; the first need for the items then runs LoadHistory, which handles all lists together.
 */
#include "framework/GameState.h"

#include "framework/StoredRecord.h"

namespace brickyard {

void GameState::SetScore(std::int32_t value) {
    score = value;
    if (score > topScore) topScore = score;
    StateUpdate.Raise();
}

void GameState::SaveGameState() {
    fieldSaves.Push(GameSave{score, field, nextBricks});
}

bool GameState::UndoGameState() {
    std::optional<GameSave> last = fieldSaves.Pop();
    if (!last) return false;
    score = last->score;
    field = std::move(last->field);
    nextBricks = std::move(last->nextBricks);
    // A point taken before the losing move brings the game back into play; with no point left, the
    // early return above leaves a lost game lost.
    isGameOver = false;
    return true;
}

void GameState::ClearSave() {
    fieldSaves.Clear();
}

void GameState::Reset() {
    isGameOver = true;
    ClearSave();
}

std::string GameState::ToStoredText() const {
    return StoredRecord::Text(*this);
}

PreferenceStore::PartedText GameState::ToStoredParts() const {
    return StoredRecord::Parts(*this);
}

std::vector<UndoHistoryBase*> GameState::Histories() {
    return StoredRecord::Histories(*this);
}

bool GameState::HistoryNeedsWrite() {
    for (const UndoHistoryBase* list : Histories()) {
        if (list->NeedsWrite()) return true;
    }
    return false;
}

void GameState::MarkHistoryStored() {
    for (UndoHistoryBase* list : Histories()) list->MarkStored();
}

void GameState::DeferHistory(const std::vector<std::size_t>& counts, HistorySource source) {
    historySource_ = std::move(source);
    const auto lists = Histories();
    // With counts {3, 0} only the first list is deferred, and lists beyond the end of counts are
    // left alone.
    for (std::size_t i = 0; i < lists.size() && i < counts.size(); ++i) {
        if (counts[i] > 0) lists[i]->Defer(counts[i], [this] { LoadHistory(); });
    }
}

// All lists at once, so that they stay the same length: either every deferred one is
// read, or (damaged) all start empty, or (the store refused) all stay deferred.
void GameState::LoadHistory() {
    const auto lists = Histories();
    std::string why;
    for (std::size_t i = 0; i < lists.size() && why.empty(); ++i) {
        // A skipped list still uses up its index, so i stays the list's place in Histories(),
        // which the source reads by.
        if (!lists[i]->IsDeferred()) continue;
        const auto texts = historySource_.read ? historySource_.read(i) : std::nullopt;
        if (!texts) return;
        lists[i]->Stage(*texts, why);
    }
    if (!why.empty()) {
        if (historySource_.damaged) historySource_.damaged(why);
        for (UndoHistoryBase* list : lists) list->Clear();
        return;
    }
    for (UndoHistoryBase* list : lists) {
        if (list->IsDeferred()) list->Unstage();
    }
}

}  // namespace brickyard
