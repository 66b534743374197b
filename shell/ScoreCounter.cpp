#include "shell/ScoreCounter.h"

#include <string>

#include "framework/GameState.h"
#include "framework/UserProgress.h"
#include "platform/GameObject.h"
#include "platform/Text.h"

namespace brickyard {

std::int32_t ScoreCounter::Value() const {
    return currentGameState ? currentGameState->Score() : 0;
}

void ScoreCounter::Start() {
    label = gameObject().GetComponent<Text>();
    OnProgressUpdate();
    UserProgress::Current().ProgressUpdate.Subscribe([this] { OnProgressUpdate(); }, *this);
}

void ScoreCounter::OnDestroy() {
    StopWatching();
}

void ScoreCounter::OnProgressUpdate() {
    UserProgress& progress = UserProgress::Current();
    auto state = progress.GetGameState(progress.CurrentGameId());
    StopWatching();
    currentGameState = std::move(state);
    if (currentGameState) {
        stateSubscription_ =
            currentGameState->StateUpdate.Subscribe([this] { OnStateUpdate(); }, *this);
    }
    OnStateUpdate();
}

void ScoreCounter::OnStateUpdate() {
    // A game with no record yet (a locked one is never stored) has no score to show: the
    // last game's numbers must not stand for it.
    if (Text* text = label.Get()) text->text = currentGameState ? std::to_string(Value()) : "";
}

void ScoreCounter::StopWatching() {
    if (currentGameState && stateSubscription_ != 0)
        currentGameState->StateUpdate.Unsubscribe(stateSubscription_);
    stateSubscription_ = 0;
}

}  // namespace brickyard
