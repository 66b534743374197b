/*
 * Checks the simulate command against games whose course can be worked out by hand. Simulate runs
 * the command in process with a counting model registered as NumberLines, then collects the exit
 * code, both streams and the parsed results file in an Outcome. Plain gives the bare options, and
 * the tests switch on what they study: last chances, boosters, policies, seeds, the turn cap or
 * overrides. Two kinds of test go round that path: one starts the built program to try its flags
 * and exit codes, and the last calls the percentile and histogram functions directly.
 */
#include "app/simulate/SimulateCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/simulate/SimulationStats.h"
#include "support/BinaryRunner.h"
#include "support/CountingModel.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

using test::CountingModel;

// The counting game stands in for NumberLines, so that the shipped NumberLines preset
// (Undo 3, ClearBrick 1, ClearNumber 1, Explosion 1) gives its boosters and prices.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
    // Parsed only when the run returned 0; after a failure it holds no results, so check code
    // first.
    Json json;
};

// Takes the options by value because it sets the game and, when none is given, a results file in a
// folder of its own; the caller can reuse its options unchanged. jsonFile receives a copy of the
// results, for tests that compare whole files.
Outcome Simulate(SimulateOptions options, const CountingModel::Rules& rules,
                 const std::string& jsonFile = "") {
    test::TempDir dir;
    options.games = {"NumberLines"};
    if (options.jsonFile.empty()) options.jsonFile = (dir / "run.json").string();
    std::ostringstream out, err;
    Outcome run;
    run.code =
        SimulateCommand::Run(options, {CountingModel::Entry("NumberLines", rules)}, out, err);
    run.out = out.str();
    run.err = err.str();
    std::ifstream file(options.jsonFile);
    std::stringstream text;
    text << file.rdbuf();
    if (run.code == 0) run.json = ParseJson(text.str());
    if (!jsonFile.empty()) std::ofstream(jsonFile) << text.str();
    return run;
}

// The bare case the tests build on: without boosters or last chances a game ends at its first lost
// turn, so its totals follow from the model's rules alone.
SimulateOptions Plain(std::int64_t games) {
    SimulateOptions options;
    options.gamesPerGame = games;
    options.boosters = BoosterMode::None;
    options.takeLastChance = false;
    options.threads = 2;
    return options;
}

// The reference points into run, so run must be a named Outcome that outlives it, not the
// temporary Simulate returns.
const Json& Game(const Outcome& run) {
    return run.json["results"][0];
}

std::string Text(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(SimulateCommandTest, APlantedGameWithOneMoveCountsAsByHand) {
    // Ten turns of one point and two coins each, then lost.
    const Outcome run = Simulate(Plain(5), {.coins = 2, .length = 10});
    ASSERT_EQ(run.code, 0) << run.err;
    const Json& game = Game(run);
    // Five identical games: 10 turns of 1 point make 10 in each, so the median, the ninetieth
    // percentile and the best coincide, and 10 turns of 2 coins make 20. Equal scores also leave
    // the histogram with a single bar of 5.
    EXPECT_EQ(game["games"], 5);
    EXPECT_EQ(game["turnsPerGame"], 10.0);
    EXPECT_EQ(game["scoreMedian"], 10);
    EXPECT_EQ(game["scoreP90"], 10);
    EXPECT_EQ(game["best"], 10);
    EXPECT_EQ(game["coinsPerGame"], 20.0);
    EXPECT_EQ(game["cappedGames"], 0);
    EXPECT_EQ(game["lastChance"]["savedShare"], 0.0);
    EXPECT_EQ(game["histograms"]["score"]["counts"], Json::array({5}));
    EXPECT_NE(run.out.find("NumberLines"), std::string::npos) << run.out;
}

TEST(SimulateCommandTest, ALastChanceIsTakenOncePerLossAndItsTurnsCounted) {
    const struct Case {
        const char* what;
        // These two are the model's rules; the fields after them are expected of each game. saved
        // is the share of taken chances that brought play back, and turns adds the bought ones to
        // the first ten: 10 + 2 * 3 = 16.
        int chances, chanceTurns;
        double taken, saved, bought;
        int turns;
    } cases[] = {
        // Two last chances of three turns each: two losses rescued, six turns bought.
        {"two useful", 2, 3, 2, 1, 6, 16},
        // A last chance that frees no move is taken once, and the game ends lost.
        {"one useless", 5, 0, 1, 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulateOptions options = Plain(3);
        options.takeLastChance = true;
        const Outcome run =
            Simulate(options, {.length = 10, .chances = c.chances, .chanceTurns = c.chanceTurns});
        ASSERT_EQ(run.code, 0) << run.err;
        const Json& game = Game(run);
        EXPECT_EQ(game["lastChance"]["takenPerGame"], c.taken);
        EXPECT_EQ(game["lastChance"]["savedShare"], c.saved);
        EXPECT_EQ(game["lastChance"]["turnsBought"], c.bought);
        EXPECT_EQ(game["turnsPerGame"], c.turns);
        EXPECT_EQ(game["cappedGames"], 0);
    }
    // Refused, the same game ends at its first loss.
    const Outcome refused = Simulate(Plain(3), {.length = 10, .chances = 2, .chanceTurns = 3});
    EXPECT_EQ(Game(refused)["turnsPerGame"], 10.0);
    EXPECT_EQ(Game(refused)["lastChance"]["takenPerGame"], 0.0);
}

TEST(SimulateCommandTest, StartBoostersEachSaveALosingTurnAndAddWhatTheyBuy) {
    // Undo finds nothing; ClearBrick, ClearNumber and Explosion (one each) add a turn each.
    // The losing turn is taken back on a copy, or on a model remade from its record.
    for (const bool clones : {true, false}) {
        SCOPED_TRACE(clones ? "copied" : "remade");
        SimulateOptions options = Plain(4);
        options.boosters = BoosterMode::Start;
        const Outcome run = Simulate(options, {.length = 10, .clones = clones});
        ASSERT_EQ(run.code, 0) << run.err;
        const Json& game = Game(run);
        // Ten turns and one for each of the three boosters that help: 10 + 3 = 13.
        EXPECT_EQ(game["turnsPerGame"], 13.0);
        const Json& boosters = game["boosters"];
        // The entries keep the order of the preset's booster list. Undo shows no use though three
        // are in stock: an attempt that finds nothing is not counted.
        ASSERT_EQ(boosters.size(), 4u);
        EXPECT_EQ(boosters[0]["booster"], "Undo");
        EXPECT_EQ(boosters[0]["usesPerGame"], 0.0);
        EXPECT_EQ(boosters[0]["scoreAdded"], 0.0);
        for (std::size_t i = 1; i < 4; ++i) {
            EXPECT_EQ(boosters[i]["usesPerGame"], 1.0) << boosters[i]["booster"];
            EXPECT_EQ(boosters[i]["scoreAdded"], 1.0) << boosters[i]["booster"];
        }
        EXPECT_NE(run.out.find("ClearBrick"), std::string::npos) << run.out;
    }
}

TEST(SimulateCommandTest, ALosingMoveNoBoosterCanSaveStands) {
    // Only Undo is left, and it finds nothing: each loss is taken back, tried, and played
    // after all; the last chance's three turns then end in a second such loss.
    for (const bool clones : {true, false}) {
        SCOPED_TRACE(clones ? "copied" : "remade");
        SimulateOptions options = Plain(2);
        options.boosters = BoosterMode::Start;
        options.takeLastChance = true;
        // Entry 0, Undo, keeps its stock, so the run still tries a booster before it accepts the
        // loss.
        options.overrides = {"NumberLines.preset.boosterConfigList.list[1].startCount=0",
                             "NumberLines.preset.boosterConfigList.list[2].startCount=0",
                             "NumberLines.preset.boosterConfigList.list[3].startCount=0"};
        const Outcome run =
            Simulate(options, {.length = 10, .chances = 1, .chanceTurns = 3, .clones = clones});
        ASSERT_EQ(run.code, 0) << run.err;
        // A loss taken back and played again must count once: 10 turns and the 3 of the last
        // chance make 13, at one point each.
        EXPECT_EQ(Game(run)["turnsPerGame"], 13.0);
        EXPECT_EQ(Game(run)["scoreMedian"], 13);
        EXPECT_EQ(Game(run)["lastChance"]["takenPerGame"], 1.0);
    }
}

TEST(SimulateCommandTest, EveryBoosterBuysWhatTheCoinsEarnedAfford) {
    // Five coins a turn; only ClearBrick can be bought, 20 coins for three, and none is
    // given at the start. At the tenth turn, which would lose, 45 coins buy three: each
    // buys a turn of five coins, so every purchase of three leaves 5 coins less, from 45
    // down to 15: six purchases, eighteen turns more.
    SimulateOptions options = Plain(2);
    options.boosters = BoosterMode::All;
    // With no stock at the start, each use of ClearBrick must be paid for. Undo and ClearNumber
    // cost 1000, more than the 140 coins a game earns, so they cannot take coins from it.
    options.overrides = {"NumberLines.preset.boosterConfigList.list[1].startCount=0",
                         "NumberLines.preset.boosterConfigList.list[2].startCount=0",
                         "NumberLines.preset.boosterConfigList.list[3].startCount=0",
                         "Boosters.ClearBrick.Price.value=20",
                         "Boosters.ClearBrick.CountToBuy=3",
                         "Boosters.ClearNumber.Price.value=1000",
                         "Boosters.Undo.Price.value=1000"};
    const Outcome run = Simulate(options, {.coins = 5, .length = 10});
    ASSERT_EQ(run.code, 0) << run.err;
    const Json& game = Game(run);
    const Json& clearBrick = game["boosters"][1];
    EXPECT_EQ(clearBrick["booster"], "ClearBrick");
    // The coins before each purchase are 45, 40, 35, 30, 25 and 20; the 15 left in the end are too
    // few for a seventh.
    EXPECT_EQ(clearBrick["boughtPerGame"], 6.0);
    EXPECT_EQ(clearBrick["usesPerGame"], 18.0);
    // Nine turns before the threatened one, 18 bought, then the losing turn itself: 28, and 28 * 5
    // = 140 coins.
    EXPECT_EQ(game["turnsPerGame"], 28.0);
    EXPECT_EQ(game["coinsPerGame"], 140.0);  // earned, before spending
    // Explosion is paid in advertisements, which a simulated player does not watch.
    EXPECT_EQ(game["boosters"][3]["boughtPerGame"], 0.0);
}

// Whole files are compared, not single figures: the results may not depend on which thread
// finishes first, and nothing that varies with the thread count or the running time may enter the
// file.
TEST(SimulateCommandTest, TheSameSeedWritesTheSameFileWhateverTheThreads) {
    test::TempDir dir;
    const CountingModel::Rules rules{
        .choices = 5, .drawn = true, .coins = 1, .length = 30, .chances = 1, .chanceTurns = 4};
    for (const BotKind policy : {BotKind::Random, BotKind::Greedy, BotKind::Lookahead}) {
        SCOPED_TRACE(SimulateOptions::Name(policy));
        SimulateOptions options = Plain(40);
        options.policy = policy;
        options.boosters = BoosterMode::Start;
        options.takeLastChance = true;
        options.seed = 77;
        options.threads = 1;
        ASSERT_EQ(Simulate(options, rules, (dir / "one.json").string()).code, 0);
        options.threads = 4;
        ASSERT_EQ(Simulate(options, rules, (dir / "four.json").string()).code, 0);
        const std::string one = Text(dir / "one.json");
        EXPECT_FALSE(one.empty());
        EXPECT_EQ(one, Text(dir / "four.json"));
        options.seed = 78;
        ASSERT_EQ(Simulate(options, rules, (dir / "other.json").string()).code, 0);
        EXPECT_NE(one, Text(dir / "other.json")) << "the seed makes no difference";
    }
}

TEST(SimulateCommandTest, GreedyAndLookaheadScoreMoreThanRandom) {
    const CountingModel::Rules rules{.choices = 4, .length = 20};
    double median[3] = {};
    int at = 0;
    for (const BotKind policy : {BotKind::Random, BotKind::Greedy, BotKind::Lookahead}) {
        SimulateOptions options = Plain(30);
        options.policy = policy;
        median[at++] = Simulate(options, rules).json["results"][0]["scoreMedian"].get<double>();
    }
    // Twenty turns at the top four points make 80, which a random player reaches only by picking
    // the best move every turn.
    EXPECT_LT(median[0], 80);
    EXPECT_EQ(median[1], 80);  // the highest move, four points, every turn
    EXPECT_EQ(median[2], 80);
}

TEST(SimulateCommandTest, AModelThatCannotCopyItselfIsRemadeFromItsRecord) {
    SimulateOptions options = Plain(3);
    options.policy = BotKind::Greedy;
    // The best of three moves gives 3 points, so six turns chosen well make 18; a state rebuilt
    // wrongly could mislead the choice and lower the score.
    const Outcome run = Simulate(options, {.choices = 3, .length = 6, .clones = false});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Game(run)["scoreMedian"], 18);
}

TEST(SimulateCommandTest, AGameWithNoMoveEndsAsLostAndNoGamesGiveEmptyFigures) {
    // Stuck from the start, the game has no turn to play. It must end as a loss and not count as
    // cut off by the turn cap, so cappedGames stays 0.
    const Outcome stuck = Simulate(Plain(3), {.stuck = true});
    ASSERT_EQ(stuck.code, 0) << stuck.err;
    EXPECT_EQ(Game(stuck)["turnsPerGame"], 0.0);
    EXPECT_EQ(Game(stuck)["cappedGames"], 0);

    const Outcome none = Simulate(Plain(0), {});
    ASSERT_EQ(none.code, 0) << none.err;
    EXPECT_EQ(Game(none)["games"], 0);
    EXPECT_EQ(Game(none)["scoreMedian"], 0);
    EXPECT_EQ(Game(none)["histograms"]["score"]["counts"], Json::array());
}

TEST(SimulateCommandTest, AnEndlessGameStopsAtTheTurnCap) {
    SimulateOptions options = Plain(2);
    options.turnCap = 50;
    // Far longer than the cap, so both games are cut off at 50 turns and both count as capped.
    const Outcome run = Simulate(options, {.length = 1000000});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Game(run)["turnsPerGame"], 50.0);
    EXPECT_EQ(Game(run)["cappedGames"], 2);
}

TEST(SimulateCommandTest, SettingsArriveAndBadOnesAreNamed) {
    SimulateOptions options = Plain(2);
    options.overrides = {"NumberLines.values.bricksToMerge=7"};
    // A length of 0 leaves the game's duration to the bricksToMerge setting, so the 7 turns below
    // show that the override reached the model.
    const Outcome set = Simulate(options, {.length = 0});
    ASSERT_EQ(set.code, 0) << set.err;
    EXPECT_EQ(Game(set)["turnsPerGame"], 7.0);
    EXPECT_EQ(set.json["settings"]["set"], Json::array({"NumberLines.values.bricksToMerge=7"}));

    // named is text the error must contain, so that the user learns what is wrong with the
    // assignment. The cases cover unknown names, values of the wrong type, an index past the list,
    // a missing value and an empty step in the path.
    const struct Case {
        const char* assignment;
        const char* named;
    } cases[] = {
        {"NumberLines.values.noSuchThing=1", "NumberLines.values.noSuchThing"},
        {"NoSuchGame.preset.price.value=1", "NoSuchGame"},
        {"NumberLines.values.bricksToMerge=many", "NumberLines.values.bricksToMerge"},
        {"NumberLines.values.bricksToMerge=2.5", "an integer"},
        {"NumberLines.values.coinProbability=often", "NumberLines.values.coinProbability"},
        {"NumberLines.preset.canBuyBoosters=1", "a boolean"},
        {"NumberLines.preset.boosterConfigList.list[9].startCount=1", "[9]"},
        {"NumberLines.preset.boosterConfigList=[]", "an object"},
        {"Boosters.Undo.Price", "PATH=VALUE"},
        {"NumberLines..values=1", "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        options.overrides = {c.assignment};
        const Outcome bad = Simulate(options, {});
        EXPECT_EQ(bad.code, SimulateCommand::kUsage);
        EXPECT_NE(bad.err.find(c.named), std::string::npos) << bad.err;
    }
    // A fraction may replace a fraction or a whole number where the setting is a number.
    options.overrides = {"NumberLines.values.coinProbability=0.5", "Make10.preset.price.value=90"};
    // Make10 is not simulated here, yet its setting is accepted: an override may name a game
    // outside the run.
    EXPECT_EQ(Simulate(options, {}).code, 0);
}

TEST(SimulateCommandTest, AGameWithoutAModelIsAUsageError) {
    SimulateOptions options = Plain(1);
    // Calls Run directly, because Simulate would put NumberLines in place of this game.
    options.games = {"Rings"};
    std::ostringstream out, err;
    EXPECT_EQ(SimulateCommand::Run(options, {CountingModel::Entry("NumberLines", {})}, out, err),
              SimulateCommand::kUsage);
    EXPECT_NE(err.str().find("Rings"), std::string::npos);
}

TEST(SimulateCommandTest, TheCommandLineTakesARunAndRefusesWhatCannotRun) {
    test::TempDir dir;
    const std::string json = (dir / "run.json").string();
    // Starts the built program, so that option parsing and the process's exit code are tested as
    // well. No games are played, but the results file is still written.
    const test::BinaryResult none =
        test::RunBinary("simulate --games 0 --threads 3 --seed 9 --json " + test::Quote(json));
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.out.rfind("game ", 0), 0u) << none.out;
    const Json run = ParseJson(Text(json));
    EXPECT_EQ(run["settings"]["seed"], 9);
    EXPECT_EQ(run["settings"]["games"], 0);
    EXPECT_TRUE(run["results"].is_array());

    // Each is refused even with no games to play, so a bad setting cannot slip through a run that
    // would never use it.
    for (const char* refused :
         {"--set NoSuchGame.preset.price.value=1", "--set Make10.values.maxValue=five",
          "--policy clever", "--boosters some", "--last-chance maybe", "--game NoSuchGame"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(test::RunBinary(std::string("simulate --games 0 ") + refused).code, 2);
    }
}

TEST(SimulateCommandTest, FiguresOfADistributionAsByHand) {
    const struct Case {
        // The figures follow the nearest rank: p * n, rounded up, in sorted order. For {4, 1, 3,
        // 2} the median is rank 2, value 2, and the ninetieth percentile is rank 3.6, rounded to
        // 4, value 4. The input need not be sorted, and no values give 0.
        std::vector<std::int32_t> values;
        std::int32_t median, p90;
    } cases[] = {
        {{5}, 5, 5},
        {{4, 1, 3, 2}, 2, 4},
        {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 50, 90},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SimulationStats::Percentile(c.values, 0.5), c.median);
        EXPECT_EQ(SimulationStats::Percentile(c.values, 0.9), c.p90);
    }
    // The width is 41 / 20 rounded up, 3, and 41 / 3 rounded up gives 14 bars. Bar 0 covers 0 to 2
    // and holds 0, 0 and 1; bar 13 starts at 39 and holds 39 and 40.
    const Json histogram = SimulationStats::Histogram({0, 0, 1, 39, 40});
    EXPECT_EQ(histogram["min"], 0);
    EXPECT_EQ(histogram["width"], 3);  // 41 values in at most 20 bars
    ASSERT_EQ(histogram["counts"].size(), 14u);
    EXPECT_EQ(histogram["counts"][0], 3);
    EXPECT_EQ(histogram["counts"][13], 2);
}

}  // namespace
}  // namespace brickyard
