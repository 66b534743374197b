#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/simulate/BotPolicy.h"
#include "app/simulate/ModelTrials.h"
#include "app/simulate/SimulateOptions.h"
#include "framework/GameModel.h"
#include "framework/ModelSettings.h"
#include "platform/Json.h"
#include "platform/Random.h"

namespace brickyard {

// What one simulated game came to.
struct GameResult {
    std::int32_t score = 0;
    std::int32_t turns = 0;
    std::int32_t coins = 0;                 // earned on the board, before any spending
    std::int32_t lastChances = 0;           // taken
    std::int32_t turnsBought = 0;           // turns played after the first last chance
    bool capped = false;                    // cut off at the turn cap, not lost
    std::vector<std::int32_t> boosterUses;  // per booster of the preset's list
    std::vector<std::int32_t> boostersBought;
    // The same seeded game's score with no booster, and with each booster of the list
    // alone: what a booster adds (left empty in a run without boosters).
    std::int32_t scoreWithout = 0;
    std::vector<std::int32_t> scoreWithOnly;

    bool Rescued() const { return lastChances > 0 && turnsBought > 0; }
};

// One game played by a bot on the game's model from a seed to its end: a loss that the
// boosters and the last chance cannot turn round, a position with no move, or the turn cap.
//
// The seed is the one the window's --seed takes: the thread's Random is seeded with it
// before the model deals, as the app seeds it before the game starts. A move that loses
// is taken back (the model, its draws and the figures as they were) when a booster is left
// (or, with every booster, one can be bought with the coins earned so far), and the first
// booster of the list that finds a target is used instead, at most one per turn. A lost
// game takes the last chance once per loss when asked to.
class SimulatedGame {
public:
    struct Setup {
        std::string gameId;
        const ModelSettings* settings = nullptr;
        ModelMaker maker;
        BotKind policy = BotKind::Random;
        BoosterMode boosters = BoosterMode::Start;
        bool takeLastChance = true;
        std::int32_t turnCap = 2000;
    };

    // The seed of the game at `index` of a run: the same whichever games the run plays
    // and whichever thread plays it.
    static std::uint64_t Seed(std::uint64_t runSeed, const std::string& gameId, std::int64_t index);
    // Plays the game, and with boosters also the same game without them and with each
    // alone.
    static GameResult Play(const Setup& setup, std::uint64_t seed);
    // The headless driver's lines that play the same game in the window, and the record
    // the game stores at its end.
    struct Replay {
        std::vector<Json> script;
        std::string record;
    };
    static Replay Script(const Setup& setup, std::uint64_t seed);
    // The stored progress of a player who owns the game and nothing else, for a replay of a
    // game with a price: a new data directory shows it locked, its time standing still.
    static std::string OwnedProgress(const std::string& gameId);
    // The path of the game-over panel's rewarded button.
    static constexpr const char* kWatchButton = "Canvas/GameOver/LastChance/Watch";

private:
    // A step the model took, to play again.
    struct LoggedStep {
        std::optional<BoosterType> booster;
        GameMove move;
        bool chance = false;
    };
    // Everything a turn changes, to go back to: the model and the thread's draws (a copy, or
    // when the model cannot copy itself the game replayed from its seed to that step) and
    // the figures.
    struct Checkpoint {
        std::unique_ptr<GameModel> model;
        // The steps logged then, and those logged after them.
        std::size_t steps = 0;
        std::vector<LoggedStep> stepsTail;
        Random::State random;
        GameResult result;
        std::vector<std::int32_t> counts;
        std::int32_t wallet = 0;
        // The script's length then, and the lines it had after that.
        std::size_t scriptSize = 0;
        std::vector<Json> tail;
    };

    SimulatedGame(const Setup& setup, std::uint64_t seed, std::vector<bool> allowed,
                  std::vector<Json>* script);
    GameResult Run();
    // One step of the game; false when it has ended.
    bool Step();
    bool Rescue();
    // The game as it stands, or with `model` in place of its own.
    Checkpoint Save(std::unique_ptr<GameModel> model = nullptr) const;
    void Restore(Checkpoint checkpoint);
    // Deals the game again and plays its first `steps` logged steps.
    void Redeal(std::size_t steps);
    bool TakeLastChance();
    void PlayMove(const GameMove& move);
    bool BoosterLeft() const;
    bool UseBooster(std::size_t index);
    // Buys the booster with the coins earned, adding the purchase's driver lines.
    bool Afford(std::size_t index, std::vector<Json>& commands);
    // The driver's line that picks a booster's target on the board.
    Json TargetCommand(const GameMove& target) const;
    void Earn(const TurnOutcome& outcome);
    void Record(std::vector<Json> commands);

    const Setup& setup_;
    ModelTrials trials_;
    std::unique_ptr<BotPolicy> policy_;
    BotPolicy::Draws draws_;
    std::uint64_t seed_;
    std::vector<LoggedStep> log_;
    std::unique_ptr<GameModel> model_;
    std::vector<bool> allowed_;
    std::vector<std::int32_t> counts_;
    std::int32_t wallet_ = 0;
    bool boosterThisTurn_ = false;
    bool lastChanceSinceMove_ = false;
    std::vector<Json>* script_;
    GameResult result_;
};

}  // namespace brickyard
