#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/GameModel.h"
#include "framework/ModelSettings.h"

namespace brickyard {

// Makes a game's model: the game, its settings and a stored record to resume (empty for a
// new game), as a catalog entry's makeModel does.
using ModelMaker = std::function<std::unique_ptr<GameModel>(
    const std::string& gameId, const ModelSettings& settings, const std::string& storedRecord)>;

// Copies of one game's model to try moves on. A try leaves the calling thread's Random as
// it was, so that the game played for real deals what it would have dealt untried.
class ModelTrials {
public:
    // What a move or a booster did on a copy, and the copy after it.
    struct Tried {
        std::unique_ptr<GameModel> model;
        std::optional<TurnOutcome> outcome;
    };

    ModelTrials(ModelMaker maker, std::string gameId, const ModelSettings& settings)
        : maker_(std::move(maker)), gameId_(std::move(gameId)), settings_(settings) {}

    // The model's own copy, or one resumed from its stored record.
    std::unique_ptr<GameModel> Copy(const GameModel& model) const;
    Tried Play(const GameModel& model, const GameMove& move) const;
    Tried UseBooster(const GameModel& model, BoosterType type, const GameMove& target) const;

private:
    template <class Step>
    Tried Try(const GameModel& model, Step step) const;

    ModelMaker maker_;
    std::string gameId_;
    const ModelSettings& settings_;
};

}  // namespace brickyard
