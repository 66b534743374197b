#include "app/simulate/SimulatedGame.h"

#include <stdexcept>

#include "platform/Random.h"

namespace brickyard {
namespace {

std::uint64_t Mixed(std::uint64_t value) {
    // A splitmix64 step: neighbouring inputs give unrelated outputs.
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

std::uint64_t NameHash(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return hash;
}

// The game-over panel shows after the losing turn's animation; its offer lasts 3 s of game
// time, and a settle would wait it out, so the replay waits a fixed time before tapping.
constexpr double kOfferWait = 1.5;
// The app-open advertisement loads within a second of the start and shows for one.
constexpr double kStartWait = 2.5;
// The booster panel's price shows after its delay.
constexpr double kPanelWait = 2.1;

Json Command(const char* cmd) {
    return Json{{"cmd", cmd}};
}

Json TapObject(const std::string& path) {
    return Json{{"cmd", "tapObject"}, {"path", path}};
}

Json Advance(double seconds) {
    return Json{{"cmd", "advance"}, {"seconds", seconds}};
}

}  // namespace

std::uint64_t SimulatedGame::Seed(std::uint64_t runSeed, const std::string& gameId,
                                  std::int64_t index) {
    return Mixed(Mixed(runSeed ^ NameHash(gameId)) + static_cast<std::uint64_t>(index));
}

SimulatedGame::SimulatedGame(const Setup& setup, std::uint64_t seed, std::vector<bool> allowed,
                             std::vector<Json>* script)
    : setup_(setup),
      trials_(setup.maker, setup.gameId, *setup.settings),
      policy_(BotPolicy::Make(setup.policy, trials_)),
      draws_(Mixed(seed ^ 0xb07b07ULL)),
      seed_(seed),
      allowed_(std::move(allowed)),
      script_(script) {
    Random::InitState(seed);
    model_ = setup.maker(setup.gameId, *setup.settings, "");
    if (!model_) throw std::runtime_error(setup.gameId + ": no model could be made");
    const auto& configs = setup.settings->preset.BoosterConfigs();
    counts_.assign(configs.size(), 0);
    result_.boosterUses.assign(configs.size(), 0);
    result_.boostersBought.assign(configs.size(), 0);
    for (std::size_t i = 0; i < configs.size(); ++i) {
        if (setup.boosters != BoosterMode::None && allowed_[i]) counts_[i] = configs[i].startCount;
    }
    // Long enough for the board to start and the app-open advertisement to come and go,
    // not a settle: that would wait out the app-open window's ten seconds, while a brick
    // that falls by itself lands.
    if (script_) script_->push_back(Advance(kStartWait));
}

std::string SimulatedGame::OwnedProgress(const std::string& gameId) {
    return Json{{"coins", 0},
                {"purchasedItems", {gameId}},
                {"purchaseInProgress", Json::array()},
                {"currentGameId", ""}}
        .dump();
}

GameResult SimulatedGame::Play(const Setup& setup, std::uint64_t seed) {
    const std::size_t boosters = setup.settings->preset.BoosterConfigs().size();
    GameResult result =
        SimulatedGame(setup, seed, std::vector<bool>(boosters, true), nullptr).Run();
    if (setup.boosters == BoosterMode::None) return result;
    result.scoreWithout =
        SimulatedGame(setup, seed, std::vector<bool>(boosters, false), nullptr).Run().score;
    for (std::size_t only = 0; only < boosters; ++only) {
        std::vector<bool> allowed(boosters, false);
        allowed[only] = true;
        result.scoreWithOnly.push_back(
            SimulatedGame(setup, seed, std::move(allowed), nullptr).Run().score);
    }
    return result;
}

SimulatedGame::Replay SimulatedGame::Script(const Setup& setup, std::uint64_t seed) {
    Replay replay;
    const std::size_t boosters = setup.settings->preset.BoosterConfigs().size();
    SimulatedGame game(setup, seed, std::vector<bool>(boosters, true), &replay.script);
    game.Run();
    replay.record = game.model_->ToStoredText();
    return replay;
}

GameResult SimulatedGame::Run() {
    while (Step()) {
    }
    result_.score = model_->Score();
    return result_;
}

bool SimulatedGame::Step() {
    if (result_.turns >= setup_.turnCap) {
        result_.capped = true;
        return false;
    }
    const std::vector<GameMove> moves = model_->LegalMoves();
    if (model_->IsGameOver()) return TakeLastChance();
    // A position with no move that is not lost may still be freed by a booster; otherwise
    // it ends the game as a loss.
    if (moves.empty()) return Rescue();
    const GameMove& move = moves[policy_->ChooseMove(*model_, moves, draws_)];
    if (!BoosterLeft() || boosterThisTurn_) {
        PlayMove(move);
        return true;
    }
    // The move is played, and taken back when it loses and a booster saves the turn: a
    // copy only at a loss is cheaper than trying every move on one.
    Checkpoint before = Save();
    PlayMove(move);
    if (!model_->IsGameOver()) return true;
    Checkpoint after = Save(std::move(model_));
    // Going back to `after` means the steps and lines since `before` again.
    after.steps = before.steps;
    after.stepsTail.assign(log_.begin() + static_cast<std::ptrdiff_t>(before.steps), log_.end());
    after.scriptSize = before.scriptSize;
    if (script_) {
        after.tail.assign(script_->begin() + static_cast<std::ptrdiff_t>(before.scriptSize),
                          script_->end());
    }
    Restore(std::move(before));
    if (!Rescue()) Restore(std::move(after));
    return true;
}

SimulatedGame::Checkpoint SimulatedGame::Save(std::unique_ptr<GameModel> model) const {
    Checkpoint checkpoint;
    checkpoint.model = model ? std::move(model) : model_->Clone();
    checkpoint.steps = log_.size();
    checkpoint.random = Random::SaveState();
    checkpoint.result = result_;
    checkpoint.counts = counts_;
    checkpoint.wallet = wallet_;
    checkpoint.scriptSize = script_ ? script_->size() : 0;
    return checkpoint;
}

void SimulatedGame::Restore(Checkpoint checkpoint) {
    if (script_) {
        script_->erase(script_->begin() + static_cast<std::ptrdiff_t>(checkpoint.scriptSize),
                       script_->end());
        script_->insert(script_->end(), checkpoint.tail.begin(), checkpoint.tail.end());
    }
    if (checkpoint.model) {
        model_ = std::move(checkpoint.model);
        Random::RestoreState(checkpoint.random);
    } else {
        Redeal(checkpoint.steps);
    }
    log_.erase(log_.begin() + static_cast<std::ptrdiff_t>(checkpoint.steps), log_.end());
    log_.insert(log_.end(), checkpoint.stepsTail.begin(), checkpoint.stepsTail.end());
    result_ = std::move(checkpoint.result);
    counts_ = std::move(checkpoint.counts);
    wallet_ = checkpoint.wallet;
}

void SimulatedGame::Redeal(std::size_t steps) {
    // The same seed and the same steps deal the same game, the draws included.
    Random::InitState(seed_);
    model_ = setup_.maker(setup_.gameId, *setup_.settings, "");
    for (std::size_t i = 0; i < steps; ++i) {
        const LoggedStep& step = log_[i];
        const bool done = step.booster  ? model_->UseBooster(*step.booster, step.move).has_value()
                          : step.chance ? model_->TakeLastChance().has_value()
                                        : model_->Play(step.move).has_value();
        if (!done) throw std::runtime_error(setup_.gameId + ": its model plays a seed otherwise");
    }
}

bool SimulatedGame::BoosterLeft() const {
    if (setup_.boosters == BoosterMode::None) return false;
    const auto& configs = setup_.settings->preset.BoosterConfigs();
    for (std::size_t i = 0; i < configs.size(); ++i) {
        if (!allowed_[i]) continue;
        if (counts_[i] > 0) return true;
        if (setup_.boosters == BoosterMode::All && setup_.settings->preset.canBuyBoosters &&
            configs[i].booster->Price.type == PriceType::Coins &&
            wallet_ >= configs[i].booster->Price.value)
            return true;
    }
    return false;
}

bool SimulatedGame::Rescue() {
    // The window takes no booster once the game-over panel is up.
    if (boosterThisTurn_ || model_->IsGameOver() || !BoosterLeft()) return false;
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        if (allowed_[i] && UseBooster(i)) {
            boosterThisTurn_ = true;
            return true;
        }
    }
    return false;
}

bool SimulatedGame::UseBooster(std::size_t index) {
    const BoosterType type = setup_.settings->preset.BoosterConfigs()[index].booster->Type;
    const std::vector<GameMove> targets = model_->BoosterTargets(type);
    if (targets.empty()) return false;
    std::vector<Json> commands;
    // A purchase arms the booster it buys; otherwise its button does.
    if (counts_[index] > 0) {
        commands.push_back(TapObject("Canvas/Boosters/" + std::to_string(index)));
    } else if (!Afford(index, commands)) {
        return false;
    }
    // Arming asks for an interstitial, whose cover would take the target's tap.
    commands.push_back(Command("settle"));
    const GameMove& target = targets[policy_->ChooseTarget(*model_, type, targets, draws_)];
    commands.push_back(TargetCommand(target));
    const std::optional<TurnOutcome> outcome = model_->UseBooster(type, target);
    if (!outcome) return false;
    Record(std::move(commands));
    log_.push_back({type, target, false});
    --counts_[index];
    ++result_.boosterUses[index];
    Earn(*outcome);
    return true;
}

Json SimulatedGame::TargetCommand(const GameMove& target) const {
    if (target.cell != GameMove::kNoCell)
        return {{"cmd", "tapCell"}, {"x", target.cell.x}, {"y", target.cell.y}};
    if (target.piece >= 0) {
        // A waiting piece is tapped where a move would drag it from.
        GameMove move = target;
        move.cell = {0, 0};
        const std::vector<Json> drag = model_->DriverCommands(move);
        if (!drag.empty() && drag.front().contains("object"))
            return TapObject(drag.front()["object"].get<std::string>());
    }
    // A booster with no target of its own (Undo) acts on a tap anywhere on the board.
    return {{"cmd", "tapCell"}, {"x", 0}, {"y", 0}};
}

bool SimulatedGame::Afford(std::size_t index, std::vector<Json>& commands) {
    const BoosterConfig& config = setup_.settings->preset.BoosterConfigs()[index];
    const Price& price = config.booster->Price;
    if (setup_.boosters != BoosterMode::All || !setup_.settings->preset.canBuyBoosters ||
        price.type != PriceType::Coins || wallet_ < price.value)
        return false;
    wallet_ -= std::max(0, price.value);
    counts_[index] += config.booster->CountToBuy;
    ++result_.boostersBought[index];
    // An empty booster's button opens the purchase panel.
    commands.insert(commands.end(),
                    {TapObject("Canvas/Boosters/" + std::to_string(index)), Advance(kPanelWait),
                     TapObject("Canvas/BoostersPanel/Content/Monetize/Buy")});
    return true;
}

bool SimulatedGame::TakeLastChance() {
    if (!setup_.takeLastChance || lastChanceSinceMove_) return false;
    const std::optional<TurnOutcome> outcome = model_->TakeLastChance();
    if (!outcome) return false;
    ++result_.lastChances;
    lastChanceSinceMove_ = true;
    log_.push_back({std::nullopt, {}, true});
    Earn(*outcome);
    if (script_) {
        // Replaces the settle after the losing turn, which would let the offer run out.
        while (!script_->empty() && script_->back()["cmd"] == "settle") script_->pop_back();
        script_->push_back(Advance(kOfferWait));
        script_->push_back(TapObject(kWatchButton));
        // The settle waits for the rewarded advertisement to pay and the board to clear,
        // and no longer: a brick that falls by itself must not fall meanwhile.
        script_->push_back(Command("settle"));
    }
    return true;
}

void SimulatedGame::PlayMove(const GameMove& move) {
    if (script_) Record(model_->DriverCommands(move));
    const std::optional<TurnOutcome> outcome = model_->Play(move);
    if (!outcome) throw std::runtime_error(setup_.gameId + ": its model refused a legal move");
    log_.push_back({std::nullopt, move, false});
    ++result_.turns;
    if (result_.lastChances > 0) ++result_.turnsBought;
    Earn(*outcome);
    boosterThisTurn_ = false;
    lastChanceSinceMove_ = false;
}

void SimulatedGame::Earn(const TurnOutcome& outcome) {
    result_.coins += outcome.coins;
    wallet_ += outcome.coins;
}

void SimulatedGame::Record(std::vector<Json> commands) {
    if (!script_) return;
    for (Json& line : commands) script_->push_back(std::move(line));
    // A game's own lines may end with their settle already.
    if (script_->empty() || script_->back()["cmd"] != "settle")
        script_->push_back(Command("settle"));
}

}  // namespace brickyard
