// Plants damaged records through the preference store and starts the game on each one,
// headless, every run in a child process so that a crash is counted instead of ending
// the count. For each run it checks that the process lived, that text the game could not
// use is kept unchanged under KEY.damaged, and that the game still plays.
//
//     record_fuzz [--runs N] [--seed S] [--dir DIR] [--verbose 1]
//
// Exits non-zero when any run crashed, lost a damaged text or left the game unplayable;
// the planted text of each such run is written under DIR/failures.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/GameCatalog.h"
#include "app/HeadlessDriver.h"
#include "framework/StoredRecord.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace brickyard {
namespace {

// Every game the app is built with.
const std::vector<std::string>& Games() {
    static const std::vector<std::string> games = [] {
        std::vector<std::string> ids;
        for (const GameEntry& entry : GameCatalog::Entries())
            ids.insert(ids.end(), entry.ids.begin(), entry.ids.end());
        return ids;
    }();
    return games;
}

// What a child run reports through its exit code.
enum Outcome : int {
    // The order matters: Main treats kNotKept and whatever follows it as a failed run, so a new
    // harmless outcome has to go before kNotKept.
    kAccepted = 0,     // the text was read and used
    kKept = 1,         // the text was refused and kept under KEY.damaged
    kNotKept = 2,      // refused, but KEY.damaged does not hold it
    kNotPlayable = 3,  // the game did not answer a move, or showed no board
    kThrew = 4,        // an exception reached the top
    kOutcomes = 5,
};
// Indexed by Outcome, so the names must stay in the order of the enum.
const std::array<const char*, kOutcomes> kOutcomeNames = {"accepted", "kept", "NOT KEPT",
                                                          "NOT PLAYABLE", "THREW"};

using Rng = std::mt19937_64;
using Stored = PreferenceStore::Value;

// The count must be at least 1 for the result to be a valid index, since 0 - 1 wraps round to the
// largest size_t.
std::size_t Pick(Rng& rng, std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(rng);
}

// --- Mutations ----------------------------------------------------------------------

std::string Nested(std::size_t depth) {
    // Depth 3 gives [[[]]], which is well-formed JSON at whatever depth from 1 up, so only the
    // depth can upset a reader.
    return std::string(depth, '[') + std::string(depth, ']');
}

// Every value of a document, as JSON pointers.
void CollectPointers(const Json& node, const Json::json_pointer& at,
                     std::vector<Json::json_pointer>& out) {
    // The node itself goes in before its children, so the list holds at least the root and Pick
    // has something to choose from. Choosing the root replaces the whole document.
    out.push_back(at);
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) CollectPointers(value, at / key, out);
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) CollectPointers(node[i], at / i, out);
    }
}

// Replaces one value of the record by raw text (which may be anything but JSON).
std::string ReplaceValue(const std::string& text, Rng& rng, const std::string& raw) {
    // The text has to be valid JSON, because parse throws otherwise. Mutations run in the parent
    // process, outside the try block of RunChild.
    Json doc = Json::parse(text);
    std::vector<Json::json_pointer> pointers;
    CollectPointers(doc, Json::json_pointer(), pointers);
    const auto& at = pointers[Pick(rng, pointers.size())];
    // The raw text may not be JSON and so cannot be assigned to a node. A marker string takes the
    // place of the value first and is then swapped for the raw text in the dump. With
    // {"a":1,"b":2}, the pointer /b and raw 1e400, the result is {"a":1,"b":1e400}.
    static const std::string kMark = "\x01mark\x01";
    doc[at] = kMark;
    std::string out = doc.dump();
    // The control characters in the marker are escaped by dump, so the search needs the marker's
    // dumped form, quotes included. Replacing the quotes too lets raw stand as a bare value.
    const std::string quoted = Json(kMark).dump();
    out.replace(out.find(quoted), quoted.size(), raw);
    return out;
}

// Pick returns at most size - 1, so a non-empty text loses at least its last byte and may lose all
// of them.
std::string Truncate(const std::string& text, Rng& rng) {
    return text.substr(0, Pick(rng, text.size()));
}

std::string FlipBytes(std::string text, Rng& rng) {
    const std::size_t flips = 1 + Pick(rng, 4);
    for (std::size_t i = 0; i < flips && !text.empty(); ++i) {
        // The mask lies between 1 and 255, so no single flip leaves its byte as it was. Two flips
        // may still hit the same byte.
        text[Pick(rng, text.size())] ^= static_cast<char>(1 + Pick(rng, 255));
    }
    return text;
}

std::string DeepNesting(const std::string& text, Rng& rng) {
    const std::array<std::size_t, 4> depths = {65, 1000, 20000, 100000};
    const std::size_t depth = depths[Pick(rng, depths.size())];
    switch (Pick(rng, 3)) {
        case 0:
            // Puts the nesting in a new first member by dropping the opening brace and writing
            // another one. The record must be an object with at least one member for the comma to
            // fit: {"a":1} at depth 2 becomes {"x":[[]],"a":1}.
            return "{\"x\":" + Nested(depth) + "," + text.substr(1);
        case 1:
            // Here the record survives intact at the bottom of the arrays, but the root is no
            // longer the object it was.
            return std::string(depth, '[') + text + std::string(depth, ']');
        default:
            return ReplaceValue(text, rng, Nested(depth));
    }
}

std::string WrongType(const std::string& text, Rng& rng) {
    // Each value is valid JSON, so the text still parses and only the reader's checks of type and
    // content can object. A value may happen to suit its place, so an accepted run is a proper
    // result here.
    const std::array<const char*, 10> values = {"\"x\"", "1.5", "-7",        "true",      "null",
                                                "[]",    "{}",  "[1,\"a\"]", "{\"a\":1}", "\"\""};
    return ReplaceValue(text, rng, values[Pick(rng, values.size())]);
}

std::string HugeNumber(const std::string& text, Rng& rng) {
    // The values sit at or beyond the limits of 32-bit, 64-bit and double numbers. For example,
    // 2147483648 is one more than an int32 can hold, and 1e400 exceeds the largest finite double.
    const std::array<const char*, 10> values = {"1e308",
                                                "-1e308",
                                                "1e400",
                                                "9223372036854775807",
                                                "-9223372036854775808",
                                                "18446744073709551615",
                                                "2147483648",
                                                "-2147483649",
                                                "123456789012345678901234567890",
                                                "-0.0"};
    return ReplaceValue(text, rng, values[Pick(rng, values.size())]);
}

// Every value of a document that satisfies `pick`, as JSON pointers.
std::vector<Json::json_pointer> PointersWhere(const Json& doc,
                                              const std::function<bool(const Json&)>& pick) {
    std::vector<Json::json_pointer> all, picked;
    CollectPointers(doc, Json::json_pointer(), all);
    for (const auto& at : all) {
        if (!at.empty() && pick(doc[at])) picked.push_back(at);
    }
    return picked;
}

// A number of the record replaced by one just past a game's range (a cell one above the
// highest, a colour one too many, a shape index past the table, half a turn), or a huge
// or negative one: valid JSON of the right type that no play could leave.
std::string OutOfRange(const std::string& text, Rng& rng) {
    Json doc = Json::parse(text);
    const auto numbers = PointersWhere(doc, [](const Json& v) { return v.is_number(); });
    if (numbers.empty()) return WrongType(text, rng);
    const auto& at = numbers[Pick(rng, numbers.size())];
    const std::array<std::int64_t, 16> values = {
        -1, -2, 3,     6,     8,       11,         12,         45,
        55, 99, 65536, 99999, 1 << 30, 2147483646, 2147483647, -2147483648LL};
    if (Pick(rng, 3) == 0 && doc[at].is_number_integer()) {
        doc[at] = doc[at].get<std::int64_t>() + (Pick(rng, 2) == 0 ? 1 : -1);
    } else {
        doc[at] = values[Pick(rng, values.size())];
    }
    return doc.dump();
}

// An item of a list replaced by a value of another type.
std::string WrongItemType(const std::string& text, Rng& rng) {
    Json doc = Json::parse(text);
    std::vector<Json::json_pointer> items;
    for (const auto& list : PointersWhere(doc, [](const Json& v) { return v.is_array(); })) {
        for (std::size_t i = 0; i < doc[list].size(); ++i) items.push_back(list / i);
    }
    if (items.empty()) return WrongType(text, rng);
    const std::array<Json, 7> values = {
        "x", nullptr, Json::array(), Json::object(), 1.5, true, Json::array({1, 2, 3, 4})};
    doc[items[Pick(rng, items.size())]] = values[Pick(rng, values.size())];
    return doc.dump();
}

std::string NotUtf8(const std::string& text, Rng& rng) {
    const std::array<const char*, 6> bytes = {"\xff",         "\xfe\xfe", "\xc3\x28",
                                              "\xed\xa0\x80", "\xc0\xaf", "\xe2\x82"};
    const std::string bad = bytes[Pick(rng, bytes.size())];
    switch (Pick(rng, 3)) {
        case 0:
            // The bad bytes stand between quotes, so the structure around them stays whole and
            // only the content of one string is wrong.
            return ReplaceValue(text, rng, "\"a" + bad + "b\"");
        case 1:
            return ReplaceValue(text, rng, "\"\\ud800\"");  // a lone surrogate escape
        default: {
            std::string out = text;
            // The + 1 allows a position after the last byte as well, so the bytes can also follow
            // a complete document.
            out.insert(Pick(rng, out.size() + 1), bad);
            return out;
        }
    }
}

struct Mutation {
    const char* name;
    std::function<std::string(const std::string&, Rng&)> apply;
};
const std::array<Mutation, 8> kMutations = {{{"truncation", Truncate},
                                             {"byte flips", FlipBytes},
                                             {"deep nesting", DeepNesting},
                                             {"wrong types", WrongType},
                                             {"huge numbers", HugeNumber},
                                             {"non-UTF-8", NotUtf8},
                                             {"out of range", OutOfRange},
                                             {"wrong item type", WrongItemType}}};

// The integer key gets text, numbers at the ends of its range and damaged text.
Stored MutateInt(Rng& rng) {
    // Two of the four cases keep the integer type and two store a string where a number is
    // expected, so the type of the entry is tested as well as its value.
    switch (Pick(rng, 4)) {
        case 0:
            return std::int32_t{std::numeric_limits<std::int32_t>::min()};
        case 1:
            return std::int32_t{std::numeric_limits<std::int32_t>::max()};
        case 2:
            return std::string("\xff loud");
        default:
            return Nested(100000);
    }
}

// --- One run -------------------------------------------------------------------------

std::filesystem::path StoreFile(const std::filesystem::path& dir) {
    // This has to be the file GameApp uses under its dataDir: the seeds are read from it after
    // play, and damaged records are put in it before a start.
    return dir / PreferenceStore::kFileName;
}

void Plant(const std::filesystem::path& dir, const std::map<std::string, Stored>& seeds,
           const std::string& key, const Stored& planted) {
    // Each run on a directory of its own making, so that no run inherits what an earlier
    // one left (a store a full disk cut short, the files beside it).
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    PreferenceStore store(StoreFile(dir));
    for (const auto& [name, value] : seeds) {
        const Stored& put = name == key ? planted : value;
        if (const auto* number = std::get_if<std::int32_t>(&put)) {
            store.SetInt(name, *number);
        } else {
            store.SetString(name, std::get<std::string>(put));
        }
    }
}

// Tells a refusal by the wording of the logged errors, so a change to those messages must be made
// here too, or refused records will count as accepted.
bool Refused(const LogCapture& log, const std::string& key) {
    for (const auto& line : log.Errors()) {
        // The quotes keep one key from matching another that begins with it: 'NumberLines' is not
        // found in a line about 'NumberLinesHex'.
        if (line.find("'" + key + "'") == std::string::npos) continue;
        if (line.find("cannot be read") != std::string::npos ||
            line.find("cannot be resumed") != std::string::npos)
            return true;
    }
    return false;
}

// One move a player could make: a brick walked to an empty cell, or each waiting figure
// dragged to an empty cell. Cells of the report's board: rows top first.
std::vector<Json> Moves(const Json& state) {
    std::vector<Json> moves;
    const Json& board = state["board"];
    const int height = static_cast<int>(board.size());
    std::optional<Json> brick, empty;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < static_cast<int>(board[row].size()); ++x) {
            const Json cell = {{"cmd", "tapCell"}, {"x", x}, {"y", height - 1 - row}};
            if (board[row][x].is_null()) {
                if (!empty) empty = cell;
            } else if (!brick) {
                brick = cell;
            }
        }
    }
    if (state.contains("figures")) {
        for (const auto& figure : state["figures"]) {
            if (!figure.is_object() || !figure.contains("path") || !empty) continue;
            moves.push_back({{"cmd", "dragToCell"},
                             {"object", figure["path"]},
                             {"x", (*empty)["x"]},
                             {"y", (*empty)["y"]}});
        }
        return moves;
    }
    if (brick) moves.push_back(*brick);
    if (empty) moves.push_back(*empty);
    return moves;
}

// The shown game answers a state with its board, and a move with no error.
bool Plays(HeadlessDriver& driver, const std::string& game) {
    const auto answer = [&](const Json& command) { return driver.HandleLine(command.dump()); };
    const Json state = answer({{"cmd", "state"}});
    if (!state.contains("board") || !state["board"].is_array() || state["board"].empty() ||
        state["game"] != game)
        return false;
    std::vector<Json> moves = Moves(state);
    moves.push_back({{"cmd", "settle"}});
    for (const auto& move : moves) {
        if (answer(move).contains("error")) return false;
    }
    return !answer({{"cmd", "state"}}).contains("error");
}

int RunChild(const std::filesystem::path& dir, const std::map<std::string, Stored>& seeds,
             const std::string& key, const Stored& planted, const std::string& game,
             std::uint64_t seed) {
    try {
        Plant(dir, seeds, key, planted);
        // The capture must exist before GameApp is built, since refusals logged during the start
        // are what Refused looks for.
        LogCapture log;
        GameApp::Options options;
        options.dataDir = dir;
        options.seed = seed;
        options.game = game;
        GameApp app(options);
        std::ostringstream out;
        HeadlessDriver driver(app, out);
        const bool refused = Refused(log, key);
        // Checked before Plays, so that the moves cannot alter the store first. The comparison
        // covers the type as well as the content: a number kept as text would not match.
        if (refused && PreferenceStore::Instance().Get(StoredRecord::DamagedKey(key)) != planted)
            return kNotKept;
        if (!Plays(driver, game)) return kNotPlayable;
        return refused ? kKept : kAccepted;
    } catch (const std::exception& e) {
        std::cerr << "run threw: " << e.what() << '\n';
        // Only exceptions derived from std::exception end here. Another type would leave this
        // function uncaught, terminate the child by a signal and be counted as a crash.
        return kThrew;
    }
}

// --- Seeds ---------------------------------------------------------------------------

// Real records: each game owned, started and played for a few moves, everything it
// stored (every game's record, the progress and the sound switch).
std::map<std::string, Stored> MakeSeeds(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // Every game owned, so that each one stores its record.
        PreferenceStore store(StoreFile(dir));
        store.SetString("UserProgress", Json{{"coins", 500},
                                             {"purchasedItems", Games()},
                                             {"purchaseInProgress", Json::array()},
                                             {"currentGameId", ""}}
                                            .dump());
    }
    for (const std::string& game : Games()) {
        LogCapture quiet;
        GameApp::Options options;
        options.dataDir = dir;
        options.seed = 11;
        options.game = game;
        GameApp app(options);
        std::ostringstream out;
        HeadlessDriver driver(app, out);
        for (int round = 0; round < 3; ++round) Plays(driver, game);
        driver.HandleLine(R"({"cmd":"tapObject","path":"Canvas/Header/Sound"})");
    }
    std::map<std::string, Stored> seeds;
    PreferenceStore store(StoreFile(dir));
    for (auto& [key, value] : store.All()) seeds[key] = value;
    if (!seeds.count("Sfx")) seeds["Sfx"] = std::int32_t{1};
    if (!seeds.count("ReduceMotion")) seeds["ReduceMotion"] = std::int32_t{1};
    return seeds;
}

// --- Counting ------------------------------------------------------------------------

struct Tally {
    // A child killed by a signal has no exit code, so crashes are counted apart. For each key,
    // runs equals the sum of outcomes plus crashed.
    std::array<int, kOutcomes> outcomes{};
    int crashed = 0;
    int runs = 0;
};

// One row per key (or mutation) and their sum.
void PrintTally(const char* what, const std::map<std::string, Tally>& tallies) {
    std::printf("%-16s %6s %8s %6s %8s %12s %6s %7s\n", what, "runs", "accepted", "kept",
                "NOT KEPT", "NOT PLAYABLE", "THREW", "CRASHED");
    const auto row = [](const std::string& name, const Tally& tally) {
        std::printf("%-16s %6d %8d %6d %8d %12d %6d %7d\n", name.c_str(), tally.runs,
                    tally.outcomes[kAccepted], tally.outcomes[kKept], tally.outcomes[kNotKept],
                    tally.outcomes[kNotPlayable], tally.outcomes[kThrew], tally.crashed);
    };
    Tally total;
    for (const auto& [name, tally] : tallies) {
        row(name, tally);
        total.runs += tally.runs;
        total.crashed += tally.crashed;
        for (std::size_t i = 0; i < total.outcomes.size(); ++i)
            total.outcomes[i] += tally.outcomes[i];
    }
    row("all", total);
}

// Run numbers start again at 0 for each key, so the key is part of the name. Run 42 of Get11 that
// lost its text gives Get11-42-NOT_KEPT.
std::string FailureName(const std::string& key, int run, const char* what) {
    std::string name = key + "-" + std::to_string(run) + "-" + what;
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    return name;
}

void KeepFailure(const std::filesystem::path& dir, const std::string& name, const Stored& planted) {
    std::filesystem::create_directories(dir);
    // Binary mode and no added newline keep the planted bytes exact, so the file can be used to
    // repeat the run.
    std::ofstream out(dir / name, std::ios::binary);
    out << StoredRecord::TextOf(planted);
}

int Main(int argc, char** argv) {
    int runs = 3000;
    bool verbose = false;
    std::uint64_t seed = 1;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("record-fuzz-" + std::to_string(::getpid()));
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--runs") {
            runs = std::atoi(argv[i + 1]);
        } else if (option == "--seed") {
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (option == "--verbose") {
            verbose = std::string(argv[i + 1]) != "0";
        } else if (option == "--dir") {
            dir = argv[i + 1];
        } else {
            std::cerr << "unknown option " << option << '\n';
            return 2;
        }
    }
    const auto seeds = MakeSeeds(dir / "seed");
    const std::filesystem::path runDir = dir / "run";
    std::filesystem::create_directories(runDir);
    Rng rng(seed);
    std::map<std::string, Tally> tallies;
    std::map<std::string, Tally> byMutation;
    bool failed = false;
    for (const auto& [key, value] : seeds) {
        Tally& tally = tallies[key];
        for (int run = 0; run < runs; ++run) {
            const Mutation& mutation =
                kMutations[static_cast<std::size_t>(run) % kMutations.size()];
            const bool isText = std::holds_alternative<std::string>(value);
            const Stored planted =
                isText ? Stored(mutation.apply(std::get<std::string>(value), rng)) : MutateInt(rng);
            const std::string& game = Games()[static_cast<std::size_t>(run) % Games().size()];
            // A game's record is played by its game; the other keys under every game in turn.
            const bool isGame = std::find(Games().begin(), Games().end(), key) != Games().end();
            const std::string shown = isGame ? key : game;
            std::cout.flush();
            const pid_t child = ::fork();
            if (child == 0) {
                // The child's own log stays quiet; its exit code is the outcome.
                std::_Exit(RunChild(runDir, seeds, key, planted, shown,
                                    seed + static_cast<std::uint64_t>(run)));
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            const char* what = nullptr;
            for (Tally* counted : {&tally, &byMutation[isText ? mutation.name : "integer key"]}) {
                ++counted->runs;
                if (WIFSIGNALED(status)) {
                    ++counted->crashed;
                } else {
                    const int outcome = std::min(WEXITSTATUS(status), int{kThrew});
                    ++counted->outcomes[static_cast<std::size_t>(outcome)];
                }
            }
            if (WIFSIGNALED(status)) {
                what = "crash";
            } else if (WEXITSTATUS(status) >= kNotKept) {
                what = kOutcomeNames[static_cast<std::size_t>(
                    std::min(WEXITSTATUS(status), int{kThrew}))];
            }
            if (verbose) {
                const std::string text = StoredRecord::TextOf(planted);
                std::printf(
                    "%s %-12s %-14s %s\n", key.c_str(), mutation.name,
                    what ? what
                         : kOutcomeNames[static_cast<std::size_t>(WEXITSTATUS(status) % kOutcomes)],
                    Json(text.substr(0, 90))
                        .dump(-1, ' ', false, Json::error_handler_t::replace)
                        .c_str());
            }
            if (what) {
                failed = true;
                KeepFailure(dir / "failures", FailureName(key, run, what), planted);
            }
        }
    }
    PrintTally("key", tallies);
    std::printf("\n");
    PrintTally("mutation", byMutation);
    if (failed) std::printf("planted texts of the failed runs: %s\n", (dir / "failures").c_str());
    std::filesystem::remove_all(runDir);
    return failed ? 1 : 0;
}

}  // namespace
}  // namespace brickyard

int main(int argc, char** argv) {
    return brickyard::Main(argc, argv);
}
