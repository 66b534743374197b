#pragma once

#include <memory>
#include <string>

#include "framework/GameEntry.h"
#include "framework/GameModel.h"
#include "platform/Json.h"
#include "platform/Random.h"

namespace brickyard::test {

// A tiny counting game for the simulator's tests. Each turn plays one of `choices` moves
// (move i scores i + 1, or a drawn 1 to 3 when `drawn`) and earns `coins` coins; the game
// is lost once `length` turns are played. The last chance lengthens it by `chanceTurns`,
// `chances` times; ClearBrick, ClearNumber and Explosion lengthen it by one turn each use.
// `stuck` gives a game with no move that is not lost.
class CountingModel : public GameModel {
public:
    struct Rules {
        int choices = 1;
        bool drawn = false;
        int coins = 0;
        int length = 10;
        int chances = 0;
        int chanceTurns = 0;
        bool stuck = false;
        bool clones = true;
    };

    CountingModel(const Rules& rules, const std::string& stored) : rules_(rules) {
        if (stored.empty()) return;
        const Json record = ParseJson(stored);
        turn_ = record["turn"];
        score_ = record["score"];
        length_ = record["length"];
        chancesTaken_ = record["chancesTaken"];
    }

    // A game entry providing `id` whose models play by these rules; a length of 0 takes
    // the settings' "bricksToMerge" instead, so that a test can see a setting arrive.
    static GameEntry Entry(const std::string& id, Rules rules) {
        GameEntry entry;
        entry.ids = {id};
        entry.makeModel = [rules](const std::string&, const ModelSettings& settings,
                                  const std::string& stored) {
            Rules made = rules;
            if (made.length == 0) made.length = settings.values.at("bricksToMerge");
            return std::make_unique<CountingModel>(made, stored);
        };
        return entry;
    }

    std::int32_t Score() const override { return score_; }
    std::int32_t TopScore() const override { return score_; }
    bool IsGameOver() const override { return !rules_.stuck && turn_ >= Length(); }

    std::vector<GameMove> LegalMoves() const override {
        std::vector<GameMove> moves;
        if (rules_.stuck || IsGameOver()) return moves;
        for (int i = 0; i < rules_.choices; ++i) moves.push_back({GameMove::kNoCell, {i, 0}});
        return moves;
    }

    std::optional<TurnOutcome> Play(const GameMove& move) override {
        if (IsGameOver() || move.cell.y != 0 || move.cell.x < 0 || move.cell.x >= rules_.choices)
            return std::nullopt;
        const int points = rules_.drawn ? Random::Range(1, 4) : move.cell.x + 1;
        ++turn_;
        score_ += points;
        return TurnOutcome{points, rules_.coins, IsGameOver()};
    }

    std::vector<GameMove> BoosterTargets(BoosterType type) const override {
        if (type == BoosterType::Undo || IsGameOver()) return {};
        return {GameMove{GameMove::kNoCell, {0, 0}}};
    }

    std::optional<TurnOutcome> UseBooster(BoosterType type, const GameMove&) override {
        if (BoosterTargets(type).empty()) return std::nullopt;
        ++length_;
        return TurnOutcome{};
    }

    std::optional<TurnOutcome> TakeLastChance() override {
        if (!IsGameOver() || chancesTaken_ >= rules_.chances) return std::nullopt;
        ++chancesTaken_;
        length_ += rules_.chanceTurns;
        return TurnOutcome{0, 0, IsGameOver()};
    }

    std::string ToStoredText() const override {
        return Json{{"turn", turn_},
                    {"score", score_},
                    {"length", length_},
                    {"chancesTaken", chancesTaken_}}
            .dump();
    }

    std::vector<Json> DriverCommands(const GameMove& move) const override {
        return {Json{{"cmd", "tapCell"}, {"x", move.cell.x}, {"y", move.cell.y}}};
    }

    std::unique_ptr<GameModel> Clone() const override {
        return rules_.clones ? std::make_unique<CountingModel>(*this) : nullptr;
    }

private:
    int Length() const { return rules_.length + length_; }

    Rules rules_;
    int turn_ = 0;
    int score_ = 0;
    int length_ = 0;        // turns added by boosters and last chances
    int chancesTaken_ = 0;  // last chances taken
};

}  // namespace brickyard::test
