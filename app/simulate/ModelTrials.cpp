/*
 * Tries moves and boosters on a copy and puts Random back afterwards, so a finished try changes
 * neither the model passed in nor the draws that follow. Play and UseBooster differ only in the
 * step they hand to Try.
 */
#include "app/simulate/ModelTrials.h"

#include <stdexcept>

#include "platform/Random.h"

namespace brickyard {

std::unique_ptr<GameModel> ModelTrials::Copy(const GameModel& model) const {
    // A null clone means the model offers no copy of its own; it is then rebuilt from its stored
    // text.
    if (auto clone = model.Clone()) return clone;
    // Resuming should draw nothing; the draws are put back in case a game deals anyway.
    const Random::State before = Random::SaveState();
    auto copy = maker_(gameId_, settings_, model.ToStoredText());
    Random::RestoreState(before);
    if (!copy) throw std::runtime_error(gameId_ + ": its model cannot be copied");
    return copy;
}

template <class Step>
ModelTrials::Tried ModelTrials::Try(const GameModel& model, Step step) const {
    Tried tried{Copy(model), std::nullopt};
    const Random::State before = Random::SaveState();
    tried.outcome = step(*tried.model);
    Random::RestoreState(before);
    return tried;
}

ModelTrials::Tried ModelTrials::Play(const GameModel& model, const GameMove& move) const {
    return Try(model, [&](GameModel& copy) { return copy.Play(move); });
}

ModelTrials::Tried ModelTrials::UseBooster(const GameModel& model, BoosterType type,
                                           const GameMove& target) const {
    return Try(model, [&](GameModel& copy) { return copy.UseBooster(type, target); });
}

}  // namespace brickyard
