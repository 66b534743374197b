/*
 * Holds one game's progress and guards what is read back from the store. Undo points can stay
 * there until a list needs them; LoadHistory then reads all deferred lists, stages their texts,
 * makes them current together and checks their values. Work on the lists goes through the virtual
 * Histories, so a derived record's own list is saved, marked and loaded along with fieldSaves.
 */
#include "framework/GameState.h"

#include "framework/StoredRecord.h"

namespace brickyard {

void GameState::SetScore(std::int32_t value) {
    score = value;
    if (score > topScore) topScore = score;
    // Raised last, so listeners find the score and the best score already in step.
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
    // A point taken before the losing move leads back to a game that can be played on.
    isGameOver = false;
    return true;
}

void GameState::ClearSave() {
    fieldSaves.Clear();
}

void GameState::Reset() {
    isGameOver = true;
    // Virtual, so a derived record can drop its own list here too.
    ClearSave();
}

std::string GameState::OutOfRange() const {
    RangeCheck check;
    CheckHead(check);
    return check.Why();
}

std::string GameState::HistoryOutOfRange() const {
    RangeCheck check;
    CheckHistory(check);
    return check.Why();
}

void GameState::KeepBestOf(const GameState& damaged) {
    // A damaged best score may be zero or negative; this record then keeps its own.
    if (damaged.topScore > 0) topScore = damaged.topScore;
    themeId = damaged.themeId;
}

void GameState::CheckBoard(RangeCheck& check, std::int32_t points,
                           const std::vector<std::int32_t>& cells,
                           const std::vector<std::int32_t>& previews) const {
    // Scores only ever grow from 0 (saturating), whatever the game.
    check.Check("score", points, RangeCheck::Values::AtLeast(0));
    check.CheckEach("field", cells, range_.cells);
    check.CheckEach("nextBricks", previews, range_.previews);
}

void GameState::CheckHead(RangeCheck& check) const {
    check.Check("topScore", topScore, RangeCheck::Values::AtLeast(0));
    CheckBoard(check, score, field, nextBricks);
}

void GameState::CheckHistory(RangeCheck& check) const {
    // Items() would fetch the points from the store just to check them; LoadHistory checks them
    // once they are read.
    if (fieldSaves.IsDeferred()) return;
    const std::vector<GameSave>& points = fieldSaves.Items();
    // Stops at the first bad point, which the scope names by its index.
    for (std::size_t i = 0; i < points.size() && check.Passed(); ++i) {
        const RangeCheck::Scope point(check, "fieldSaves", i);
        CheckBoard(check, points[i].score, points[i].field, points[i].nextBricks);
    }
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

void GameState::DoubtHistoryStored() {
    for (UndoHistoryBase* list : Histories()) list->DoubtStored();
}

void GameState::DeferHistory(const std::vector<std::size_t>& counts, HistorySource source) {
    // Set before any list is deferred, because the callbacks below read through it.
    historySource_ = std::move(source);
    const auto lists = Histories();
    // Lists without a count, or with a count of 0, are not deferred: {3, 0} defers the first list
    // alone.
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
        if (!lists[i]->IsDeferred()) continue;
        const auto texts = historySource_.read ? historySource_.read(i) : std::nullopt;
        // Nothing is unstaged yet, so lists staged earlier in this loop stay deferred as well and
        // a later need tries them all again.
        if (!texts) return;
        // Staging leaves the list deferred; a text that does not read fills why, which ends the
        // loop.
        lists[i]->Stage(*texts, why);
    }
    if (!why.empty()) {
        if (historySource_.damaged) historySource_.damaged(why);
        for (UndoHistoryBase* list : lists) list->Clear();
        return;
    }
    // Reached when every deferred list has staged well, so none becomes current without the
    // others.
    for (UndoHistoryBase* list : lists) {
        if (list->IsDeferred()) list->Unstage();
    }
    // Read well, but holding what the game cannot make: as damaged as text that does not
    // read, and the board, checked already, plays on without its history.
    const std::string outOfRange = HistoryOutOfRange();
    if (outOfRange.empty()) return;
    if (historySource_.damaged) historySource_.damaged(outOfRange);
    for (UndoHistoryBase* list : lists) list->Clear();
}

}  // namespace brickyard
