/*
 * Carries out the simulate command: it turns the options into one setup per game id, then either
 * plays them all and sums up the figures or prints a single game as a driver script. Comparing two
 * saved runs is a path of its own, without settings or setups. Helpers report trouble by throwing,
 * and Run maps the exceptions to exit codes. Scripts and the summary go to out; hints, progress
 * and errors go to err.
 */
#include "app/simulate/SimulateCommand.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/simulate/SimulationReport.h"
#include "app/simulate/SimulationRunner.h"
#include "app/simulate/SimulationSettings.h"
#include "app/simulate/SimulationStats.h"
#include "app/simulate/SummaryTable.h"

namespace brickyard {
namespace {

// A request that cannot be run; the message says why.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An entry may provide several ids, and one without makeModel is passed over even if it provides
// this one. The result points into entries, which must outlive it.
const GameEntry* ModelEntry(const std::vector<GameEntry>& entries, const std::string& id) {
    for (const GameEntry& entry : entries) {
        if (entry.makeModel && entry.Provides(id)) return &entry;
    }
    return nullptr;
}

std::vector<std::string> ChosenGames(const SimulateOptions& options,
                                     const std::vector<GameEntry>& entries) {
    std::vector<std::string> chosen;
    // The word "all" counts only when it stands alone; among several names it is looked up as an
    // id.
    const bool all =
        options.games.empty() || (options.games.size() == 1 && options.games.front() == "all");
    if (all) {
        for (const GameEntry& entry : entries) {
            if (!entry.makeModel) continue;
            chosen.insert(chosen.end(), entry.ids.begin(), entry.ids.end());
        }
        return chosen;
    }
    // Order and repeats are kept, so a game named twice becomes two setups.
    for (const std::string& id : options.games) {
        if (!ModelEntry(entries, id)) throw UsageError("no game '" + id + "' with a model to play");
        chosen.push_back(id);
    }
    return chosen;
}

std::vector<SimulatedGame::Setup> Setups(const SimulateOptions& options,
                                         const std::vector<GameEntry>& entries,
                                         const SimulationSettings& settings) {
    std::vector<SimulatedGame::Setup> setups;
    for (const std::string& id : ChosenGames(options, entries)) {
        // The setup keeps a pointer into settings, so settings must live as long as the setups do.
        // ModelEntry is used without a null check because ChosenGames takes ids only from entries
        // with a model.
        setups.push_back({id, &settings.For(id), ModelEntry(entries, id)->makeModel, options.policy,
                          options.boosters, options.takeLastChance, options.turnCap});
    }
    return setups;
}

Json RunSettings(const SimulateOptions& options) {
    return {{"seed", options.seed},
            {"games", options.gamesPerGame},
            {"policy", SimulateOptions::Name(options.policy)},
            {"boosters", SimulateOptions::Name(options.boosters)},
            {"lastChance", options.takeLastChance ? "take" : "refuse"},
            {"turnCap", options.turnCap},
            {"set", options.overrides}};
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    // Flushing brings out write errors that buffering would hide until the file closes. A failed
    // open shows here too, as the stream stays in its failed state.
    if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

Json ReadRun(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // A file that could not be opened is noticed here, after the copy. An empty file passes and is
    // left to ParseJson.
    if (!file) throw std::runtime_error("cannot read " + path);
    Json run = ParseJson(text.str());
    if (!run.is_object() || !run.contains("results") || !run.contains("settings"))
        throw std::runtime_error(path + " is not a simulation's JSON");
    return run;
}

// A bar that redraws itself in place.
SimulationRunner::Progress ProgressBar(std::ostream& err) {
    return [&err](std::int64_t done, std::int64_t total) {
        constexpr int kCells = 30;
        // Whole cells only: 50 of 200 games fill 7 of 30. A total of 0 shows a full bar and is
        // never divided by.
        const auto filled = static_cast<int>(total ? done * kCells / total : kCells);
        err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
            << std::string(static_cast<std::size_t>(kCells - filled), '.') << "] " << done << '/'
            << total << " games" << (done == total ? "\n" : "") << std::flush;
    };
}

int Compare(const SimulateOptions& options, std::ostream& err) {
    if (options.compare.size() != 2 || options.reportFile.empty()) {
        err << "--compare takes two JSON runs and needs --report FILE.html\n";
        return SimulateCommand::kUsage;
    }
    // Both runs are read before the report is opened, so an unreadable one leaves an earlier
    // report as it was.
    const std::vector<Json> runs = {ReadRun(options.compare[0]), ReadRun(options.compare[1])};
    WriteFile(options.reportFile, SimulationReport::Html(runs, options.compare));
    return 0;
}

int Replay(const SimulateOptions& options, const std::vector<SimulatedGame::Setup>& setups,
           std::ostream& out, std::ostream& err) {
    if (setups.size() != 1) throw UsageError("--replay needs one --game");
    // The seed comes from the run's seed, the game id and the game's number. The hint below prints
    // the same value, since the script fits only the game dealt from it.
    const std::uint64_t seed = SimulatedGame::Seed(options.seed, setups[0].gameId, options.replay);
    for (const Json& line : SimulatedGame::Script(setups[0], seed).script)
        out << line.dump() << '\n';
    const std::string& id = setups[0].gameId;
    // The hints go to err, so out carries nothing but the script and can be redirected into a
    // file.
    if (!setups[0].settings->preset.IsFree()) {
        err << "own the game first: brickyard --data-dir DIR prefs set UserProgress '"
            << SimulatedGame::OwnedProgress(id) << "'\n";
    }
    err << "play it with: brickyard --headless --data-dir DIR --seed " << seed << " --game " << id
        << " --script FILE\n";
    return 0;
}

int Simulate(const SimulateOptions& options, const std::vector<SimulatedGame::Setup>& setups,
             const SimulationSettings& settings, std::ostream& out, std::ostream& err) {
    // The hardware's concurrency may be reported as 0 when it is unknown, hence the minimum of one
    // thread.
    const unsigned threads =
        options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    const auto results = SimulationRunner::Run(setups, options.gamesPerGame, options.seed, threads,
                                               options.progressBar ? ProgressBar(err) : nullptr);
    Json run = {{"settings", RunSettings(options)},
                {"prices", SimulationStats::Prices(settings)},
                {"results", Json::array()}};
    // Pairs the two lists by index, so the runner's results must come in the order of the setups.
    for (std::size_t i = 0; i < setups.size(); ++i)
        run["results"].push_back(SimulationStats::Summary(setups[i], results[i]));
    // Table, JSON file and report all draw on the same object. The table comes first, so the
    // figures are already printed if a file cannot be written.
    SummaryTable::Print(run, out);
    if (!options.jsonFile.empty()) WriteFile(options.jsonFile, run.dump(1) + "\n");
    if (!options.reportFile.empty())
        WriteFile(options.reportFile, SimulationReport::Html({run}, {"this run"}));
    return 0;
}

}  // namespace

int SimulateCommand::Run(const SimulateOptions& options, const std::vector<GameEntry>& entries,
                         std::ostream& out, std::ostream& err) {
    // The handler for UsageError has to stand before the one for std::exception, its base: the
    // first match wins, and the base would turn kUsage into kFailed.
    try {
        if (!options.compare.empty()) return Compare(options, err);
        if (options.gamesPerGame < 0) throw UsageError("--games must not be negative");
        const SimulationSettings settings = SimulationSettings::Load(options.overrides);
        const std::vector<SimulatedGame::Setup> setups = Setups(options, entries, settings);
        if (options.replay >= 0) return Replay(options, setups, out, err);
        return Simulate(options, setups, settings, out, err);
    } catch (const UsageError& error) {
        err << error.what() << '\n';
        return kUsage;
    } catch (const SettingsError& error) {
        err << error.what() << '\n';
        return kUsage;
    } catch (const std::exception& error) {
        err << error.what() << '\n';
        return kFailed;
    }
}

}  // namespace brickyard
