// brickyard: the window, the headless driver and the preference tool.
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>

#include "app/DataDirectory.h"
#include "app/DesktopLoop.h"
#include "app/GameApp.h"
#include "app/GameCatalog.h"
#include "app/HeadlessDriver.h"
#include "app/InstanceLock.h"
#include "app/PrefsCommand.h"
#include "app/simulate/SimulateCommand.h"
#include "frontend/sdl/SdlMessageBox.h"
#include "frontend/sdl/SdlOffscreen.h"
#include "platform/EventExecutor.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace {

using namespace brickyard;

// A command line or a data directory the game cannot run with, as for a bad script path.
constexpr int kUsageError = 2;

// Everything the parser fills in. The mode is not stored as such: main and RunGame test simulate,
// prefs.action, headless and screenshot in that order, and the window is what is left.
struct Cli {
    std::string dataDir;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string game;
    bool headless = false;
    std::string script;
    std::string screenshot;
    std::string services;
    PrefsCommand::Request prefs;
    bool prefsText = false;
    bool prefsInt = false;
    bool quiet = false;
    bool verbose = false;
    bool simulate = false;
    SimulateOptions simulation;

    // True when none of the other modes was asked for, so a mode added to this struct has to be
    // added here too. Refuse relies on it to decide whether a message box is shown.
    bool Window() const {
        return prefs.action.empty() && !simulate && !headless && screenshot.empty();
    }
};

GameApp::Options AppOptions(const Cli& cli, const std::filesystem::path& dataDir) {
    GameApp::Options options;
    options.dataDir = dataDir;
    if (cli.seedGiven) options.seed = cli.seed;
    options.game = cli.game;
    options.services = cli.services;
    return options;
}

// Screenshots render with the software renderer, made on first use.
GameApp::ScreenshotWriter OffscreenWriter() {
    // Copies of the returned lambda share this slot, so the renderer made by the first call serves
    // the later ones. Holding the unique_ptr directly would make the lambda impossible to copy.
    auto offscreen = std::make_shared<std::unique_ptr<SdlOffscreen>>();
    return [offscreen](const DrawList& list, const std::filesystem::path& path) {
        if (!*offscreen) *offscreen = std::make_unique<SdlOffscreen>();
        return (*offscreen)->RenderToPng(list, path);
    };
}

int RunHeadless(const Cli& cli, const std::filesystem::path& dataDir) {
    GameApp app(AppOptions(cli, dataDir));
    app.SetScreenshotWriter(OffscreenWriter());
    HeadlessDriver driver(app, std::cout);
    if (cli.script.empty()) return driver.Run(std::cin);
    std::ifstream script(cli.script);
    // The check on --script only proves that the file exists; opening it can still fail, for
    // instance for lack of read permission.
    if (!script) {
        std::cerr << "cannot read script " << cli.script << '\n';
        return 2;
    }
    return driver.Run(script);
}

int RunScreenshot(const Cli& cli, const std::filesystem::path& dataDir) {
    GameApp app(AppOptions(cli, dataDir));
    // On a fixed step, as the driver: answers asked for in one frame land in the next.
    for (int frame = 0; frame < 2; ++frame) {
        // Waiting comes before each frame rather than after it, so work set off by the first frame
        // is done when the second one runs, and the picture does not depend on how fast a worker
        // was.
        EventExecutor::WaitForWorkInFlight();
        app.Frame(1.0 / 60.0);
    }
    if (!OffscreenWriter()(app.Draw(), cli.screenshot)) {
        std::cerr << "could not write " << cli.screenshot << '\n';
        return 1;
    }
    return 0;
}

// The flags win over BRICKYARD_LOG; an empty variable counts as unset. Returns why the
// level cannot be set, if it cannot.
std::optional<std::string> SetLogThreshold(const Cli& cli) {
    if (cli.quiet || cli.verbose) {
        Log::SetThreshold(cli.quiet ? LogLevel::Error : LogLevel::Debug);
        return std::nullopt;
    }
    const char* const named = std::getenv("BRICKYARD_LOG");
    if (!named || !*named) return std::nullopt;
    // A name that is no level leaves this empty and falls through to the message below, which main
    // turns into a refusal to start.
    if (const auto level = Log::ParseLevel(named)) {
        Log::SetThreshold(*level);
        return std::nullopt;
    }
    std::string levels;
    for (const auto name : Log::kLevelNames) {
        // The separator is chosen before each name: none before the first, " or " before the last,
        // a comma otherwise. The names a, b and c become "a, b or c".
        levels += (levels.empty() ? "" : name == Log::kLevelNames.back() ? " or " : ", ");
        levels += name;
    }
    return "BRICKYARD_LOG='" + std::string(named) + "' is not a log level; use " + levels;
}

// Says why the game does not start; a window player also gets a box, as nothing else
// they would see says so.
int Refuse(const Cli& cli, const std::string& message) {
    Log::Error(message);
    // Runs of the headless driver, the screenshot, the preference tool and the simulation get the
    // log line alone, so no box holds up a script.
    if (cli.Window()) SdlMessageBox::ShowError("brickyard", message);
    return kUsageError;
}

std::string InUseMessage(const std::filesystem::path& dataDir, long holder) {
    // A holder of 0 leaves the process out of the message; 4321 adds " (process 4321)".
    const std::string process = holder ? " (process " + std::to_string(holder) + ")" : "";
    return "brickyard is already running with the data directory '" + dataDir.string() + "'" +
           process + "; close it first, or choose another with --data-dir";
}

int RunGame(const Cli& cli, const std::filesystem::path& dataDir) {
    // Taken before any GameApp exists and held until the chosen mode has returned. The app is
    // destroyed ahead of it, so anything the app still writes on its way out happens under the
    // lock.
    const InstanceLock lock(dataDir);
    switch (lock.state()) {
        case InstanceLock::State::Held:
            break;
        // The one state that stops the start: Refuse returns exit code 2 and no app is made, so
        // this process leaves the other one's progress alone.
        case InstanceLock::State::HeldElsewhere:
            return Refuse(cli, InUseMessage(dataDir, lock.holder()));
        case InstanceLock::State::Unavailable:
            // The store tells the player when progress cannot be kept; the game plays on.
            Log::Error(lock.reason() +
                       "; a second game process on this directory would not be kept out");
            break;
    }
    // So that an installed or packaged binary can be seen to read its own copy.
    Log::Debug("the assets are read from '" + Resources::Root().string() + "'");
    // Headless is tested first, so with both flags given the driver runs and the --screenshot path
    // is not used.
    if (cli.headless) return RunHeadless(cli, dataDir);
    if (!cli.screenshot.empty()) return RunScreenshot(cli, dataDir);
    GameApp app(AppOptions(cli, dataDir));
    return DesktopLoop::Run(app);
}

// `simulate`: its options fill the simulation request.
void AddSimulate(CLI::App& parser, Cli& cli) {
    SimulateOptions& options = cli.simulation;
    auto* simulate = parser.add_subcommand(
        "simulate", "Play many games on the games' models with a bot and sum up the figures");
    // The callback runs only when the subcommand is on the command line, which makes it the flag
    // main branches on.
    simulate->callback([&cli] { cli.simulate = true; });
    simulate->add_option("--game", options.games, "A game to play, or all (the default)");
    simulate->add_option("--games", options.gamesPerGame, "Games played of each game")
        ->capture_default_str();
    // The transformer turns a name, in upper or lower case, into the enum value and fails the
    // parse on an unknown one. It keeps its own copy of the map, so this local may end before the
    // parse.
    const std::map<std::string, BotKind> policies = {{"random", BotKind::Random},
                                                     {"greedy", BotKind::Greedy},
                                                     {"lookahead", BotKind::Lookahead}};
    simulate->add_option("--policy", options.policy, "How the bot moves: random|greedy|lookahead")
        ->transform(CLI::CheckedTransformer(policies, CLI::ignore_case))
        ->option_text("random|greedy|lookahead");
    simulate->add_option("--seed", options.seed, "The run's seed; each game's derives from it")
        ->capture_default_str();
    simulate->add_option("--threads", options.threads,
                         "Worker threads (default: the hardware's concurrency)");
    const std::map<std::string, BoosterMode> boosters = {
        {"none", BoosterMode::None}, {"start", BoosterMode::Start}, {"all", BoosterMode::All}};
    simulate
        ->add_option("--boosters", options.boosters,
                     "none, the start counts (default), or all the coins earned buy")
        ->transform(CLI::CheckedTransformer(boosters, CLI::ignore_case))
        ->option_text("none|start|all");
    const std::map<std::string, bool> chances = {{"take", true}, {"refuse", false}};
    simulate->add_option("--last-chance", options.takeLastChance, "take (default) or refuse")
        ->transform(CLI::CheckedTransformer(chances, CLI::ignore_case))
        ->option_text("take|refuse");
    simulate->add_option("--turn-cap", options.turnCap, "Turns after which a game is cut off")
        ->capture_default_str();
    simulate->add_option(
        "--set", options.overrides,
        "PATH=VALUE: change a setting for the run. PATH is <GameId>.preset.<member>, "
        "<GameId>.values.<member>, Boosters.<Name>.<member> or Themes.<Name>.<member>, "
        "with [i] for a list's element (Make10.values.maxValue=5, "
        "Boosters.Undo.Price.value=10, Block1010.preset.boosterConfigList.list[1].startCount=0)");
    simulate->add_option("--json", options.jsonFile, "Write every figure and distribution here");
    simulate->add_option("--report", options.reportFile, "Write the HTML page of plots here");
    // CLI11 enforces the two files here; that --report is given as well is checked only once the
    // command runs.
    simulate
        ->add_option("--compare", options.compare, "Two JSON runs to put side by side in --report")
        ->expected(2);
    // Game 0 is a valid choice, so only a negative value can mean that no replay is wanted:
    // SimulateCommand replays whenever this is 0 or more.
    simulate->add_option("--replay", options.replay,
                         "Print the driver script of this game (counted from 0) of --game");
}

}  // namespace

int main(int argc, char** argv) {
    // Declared before the parser, whose options and callbacks refer to its members. The values are
    // written during the parse, so the object must not move or end before that.
    Cli cli;
    CLI::App parser{"brickyard: a carousel of number and block puzzle games"};
    parser.set_version_flag("--version", std::string("brickyard ") + BRICKYARD_VERSION);
    parser.add_option("--data-dir", cli.dataDir,
                      "Where progress is stored (default: $XDG_DATA_HOME/brickyard)");
    // The member starts at 0, so the value alone cannot tell --seed 0 from no --seed. The callback
    // records that one was given, and AppOptions passes the seed on only then.
    parser.add_option("--seed", cli.seed, "Seed of the random generator, for a replayable run")
        ->each([&](const std::string&) { cli.seedGiven = true; });
    parser.add_option("--game", cli.game, "Show this game first")
        ->check(CLI::IsMember(GameCatalog::Ids()));
    parser.add_flag("--headless", cli.headless, "Run without a window, driven by JSON lines");
    parser
        .add_option("--script", cli.script,
                    "Read the driver's commands from this file (default: stdin)")
        ->check(CLI::ExistingFile);
    parser.add_option("--screenshot", cli.screenshot,
                      "Render one frame after start-up into this PNG and exit");
    parser
        .add_option("--services", cli.services,
                    "Lay this JSON file over the shipped ad-service settings")
        ->check(CLI::ExistingFile);
    // Giving both flags fails the parse, which is why SetLogThreshold can look at quiet alone to
    // choose between the two levels.
    auto* quiet = parser.add_flag("--quiet", cli.quiet, "Log errors only");
    parser.add_flag("--verbose", cli.verbose, "Log every line, debugging ones too")
        ->excludes(quiet);
    parser.footer(
        "Standard error shows warnings and errors; BRICKYARD_LOG=error|warning|info|debug sets "
        "another level, and --quiet or --verbose wins over it.");

    auto* prefs = parser.add_subcommand("prefs", "Read and edit the stored preferences");
    // Lets options of the main parser follow the subcommand, as in "prefs list --data-dir DIR".
    // CLI11 hands this setting down when a subcommand is added, so it has to come before the
    // add_subcommand calls below.
    prefs->fallthrough();
    // Exactly one action must be named, so a bare "prefs" fails the parse. An accepted line
    // therefore leaves prefs.action filled, which main and Cli::Window take as the sign of this
    // mode.
    prefs->require_subcommand(1);
    prefs->add_subcommand("list", "Print every key and value")->callback([&] {
        cli.prefs.action = "list";
    });
    auto* get = prefs->add_subcommand("get", "Print one value");
    // The actions get, set and delete all write KEY into the same member; they cannot clash, as
    // one line names one action.
    get->add_option("KEY", cli.prefs.key)->required();
    get->callback([&] { cli.prefs.action = "get"; });
    auto* set = prefs->add_subcommand("set", "Store a value");
    set->add_option("KEY", cli.prefs.key)->required();
    set->add_option("VALUE", cli.prefs.value)->required();
    set->add_flag("--text", cli.prefsText, "Store as text even if it looks like a number");
    set->add_flag("--int", cli.prefsInt, "Store as a 32-bit integer");
    set->callback([&] { cli.prefs.action = "set"; });
    auto* del = prefs->add_subcommand("delete", "Remove a key");
    del->add_option("KEY", cli.prefs.key)->required();
    del->callback([&] { cli.prefs.action = "delete"; });
    auto* reset = prefs->add_subcommand(
        "reset", "Remove every key, to start over: coins, purchases, boards and best scores");
    reset->add_flag("--yes", cli.prefs.yes, "Do not ask first (needed without a terminal)");
    reset->callback([&] { cli.prefs.action = "reset"; });

    AddSimulate(parser, cli);

    try {
        // The subcommand callbacks run inside this call, so the mode is known when it returns.
        // Requests for --help and --version leave it as a ParseError too.
        parser.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Prints the help, the version or the error and gives the matching exit code, which is 0
        // for --help and --version.
        const int code = parser.exit(e);
        // A value an option does not take (an unknown game, a missing file) is a usage error.
        return code == static_cast<int>(CLI::ExitCodes::ValidationError) ? kUsageError : code;
    }

    // Placed ahead of every mode, so simulate and prefs follow the level too, and a bad
    // BRICKYARD_LOG stops them as it stops the game.
    if (const auto refusal = SetLogThreshold(cli)) return Refuse(cli, *refusal);
    // Leaves before a data directory is resolved, as a simulation is handed none. It can stand
    // outside the try below because Run turns exceptions into exit codes itself.
    if (cli.simulate) {
        // The bar redraws itself with carriage returns, which would only clutter a log that
        // standard error is redirected to.
        cli.simulation.progressBar = ::isatty(STDERR_FILENO) == 1;
        return SimulateCommand::Run(cli.simulation, GameCatalog::Entries(), std::cout, std::cerr);
    }
    try {
        const auto dir = DataDirectory::Resolve(cli.dataDir);
        // The preference tool refuses too: a store in such a folder may have been planted.
        if (const auto refusal = DataDirectory::Refusal(dir)) return Refuse(cli, *refusal);
        if (!cli.prefs.action.empty()) {
            // In this order --int wins when both flags are given; with neither, the kind keeps the
            // default of the request.
            if (cli.prefsText) cli.prefs.kind = PrefsCommand::ValueKind::Text;
            if (cli.prefsInt) cli.prefs.kind = PrefsCommand::ValueKind::Int;
            // Tells the tool whether somebody is there to answer a question; without a terminal,
            // reset needs its --yes.
            cli.prefs.terminal = ::isatty(STDIN_FILENO) == 1;
            return PrefsCommand::Run(DataDirectory::PreferenceFile(dir), cli.prefs, std::cout,
                                     std::cerr);
        }
        return RunGame(cli, dir);
    } catch (const std::exception& e) {
        // Failures while resolving the directory, using the preference tool or running the game
        // end here with exit code 1, apart from the 2 of a refusal.
        Log::Error(e.what());
        return 1;
    }
}
