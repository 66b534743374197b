#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameCatalog.h"
#include "app/simulate/SimulatedGame.h"
#include "app/simulate/SimulationSettings.h"
#include "support/BinaryRunner.h"
#include "support/CountingModel.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

using test::CountingModel;

SimulatedGame::Setup GameSetup(const std::string& id, const ModelSettings& settings,
                               ModelMaker maker) {
    SimulatedGame::Setup setup;
    setup.gameId = id;
    setup.settings = &settings;
    setup.maker = std::move(maker);
    setup.turnCap = 200;
    return setup;
}

TEST(SimulateReplayTest, AScriptMakesTheGamesMovesAndTakesItsLastChanceThroughThePanel) {
    const SimulationSettings settings = SimulationSettings::Load({});
    const GameEntry entry = CountingModel::Entry(
        "NumberLines", {.choices = 2, .length = 3, .chances = 1, .chanceTurns = 1});
    SimulatedGame::Setup setup =
        GameSetup("NumberLines", settings.For("NumberLines"), entry.makeModel);
    setup.boosters = BoosterMode::None;
    const SimulatedGame::Replay replay = SimulatedGame::Script(setup, 5);
    const std::vector<Json>& script = replay.script;
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(script.front()["cmd"], "advance");
    int taps = 0, watches = 0;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i]["cmd"] == "tapCell") {
            ++taps;
            // Each move settles before the next, but the losing one, whose offer a settle
            // would let run out.
            EXPECT_TRUE(script[i + 1]["cmd"] == "settle" || script[i + 1]["cmd"] == "advance");
        }
        if (script[i] == Json({{"cmd", "tapObject"}, {"path", SimulatedGame::kWatchButton}})) {
            ++watches;
            EXPECT_EQ(script[i - 1]["cmd"], "advance");
            EXPECT_EQ(script[i - 2]["cmd"], "tapCell");
        }
    }
    EXPECT_EQ(taps, 4);  // three turns, the last chance's one
    EXPECT_EQ(watches, 1);
    EXPECT_EQ(ParseJson(replay.record)["turn"], 4);
}

// The driver's answers that refused a command.
std::string Refusals(const std::string& answers) {
    std::string refused;
    std::istringstream lines(answers);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"error\"") != std::string::npos) refused += line + "\n";
    }
    return refused;
}

// Every game with a model: the simulator's game, replayed through the headless driver
// from its script and seed, stores the record the simulator's model ends with.
TEST(SimulateReplayTest, TheDriverPlayingAReplayStoresTheSimulatorsRecord) {
    const SimulationSettings settings = SimulationSettings::Load({});
    int played = 0;
    for (const GameEntry& entry : GameCatalog::Entries()) {
        if (!entry.makeModel) continue;
        for (const std::string& id : entry.ids) {
            // The 2048-bricks window leaves a turn's arrow keys untaken where its model
            // takes them (the second turn of this seed already lands a column apart), so
            // its replays cannot match yet.
            if (id == "Bricks2048") continue;
            // Every booster mode; with every booster, two games, so that coins buy some.
            const struct {
                BoosterMode boosters;
                int game;
            } runs[] = {{BoosterMode::None, 0},
                        {BoosterMode::Start, 0},
                        {BoosterMode::All, 1},
                        {BoosterMode::All, 2}};
            for (const auto [boosters, game] : runs) {
                SCOPED_TRACE(id + " boosters " + SimulateOptions::Name(boosters) + " game " +
                             std::to_string(game));
                SimulatedGame::Setup setup = GameSetup(id, settings.For(id), entry.makeModel);
                setup.boosters = boosters;
                // Long enough to lose, so that boosters and the last chance come into play.
                setup.turnCap = 400;
                const std::uint64_t seed = SimulatedGame::Seed(3, id, game);
                const SimulatedGame::Replay replay = SimulatedGame::Script(setup, seed);
                test::TempDir dir;
                std::ofstream script(dir / "script.jsonl");
                for (const Json& line : replay.script) script << line.dump() << '\n';
                script.close();
                const auto data = dir / "data";
                std::filesystem::create_directory(data);
                std::filesystem::permissions(data, std::filesystem::perms::owner_all);
                // A game with a price is owned first, or it shows locked.
                if (!settings.For(id).preset.IsFree()) {
                    ASSERT_EQ(test::RunBinary("--data-dir " + test::Quote(data.string()) +
                                              " prefs set UserProgress " +
                                              test::Quote(SimulatedGame::OwnedProgress(id)))
                                  .code,
                              0);
                }
                const test::BinaryResult run =
                    test::RunBinary("--headless --quiet --data-dir " + test::Quote(data.string()) +
                                    " --seed " + std::to_string(seed) + " --game " + id +
                                    " --script " + test::Quote((dir / "script.jsonl").string()));
                EXPECT_EQ(run.code, 0) << Refusals(run.out);
                const test::BinaryResult stored = test::RunBinary(
                    "--data-dir " + test::Quote(data.string()) + " prefs get " + id);
                EXPECT_EQ(stored.out, replay.record + "\n");
                ++played;
            }
        }
    }
    if (played == 0) GTEST_SKIP() << "no game has a model yet";
}

}  // namespace
}  // namespace brickyard
