// The store as the player's machine may leave it — damaged, read-only, deleted under the
// game, locked by another program — against the real binary: each case ends in a game
// that answers and plays a move, and nothing is reported as saved that was not.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/support/DriverProcess.h"
#include "app/support/DriverSession.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "support/StoreLock.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

// The data directory of one case, with what the case does to it.
struct Place {
    // The game may run as user "nobody", who must reach the data directory.
    Place() { root.LetOthersThrough(); }

    test::TempDir root;
    std::filesystem::path data = root / "data";
    std::filesystem::path store = data / PreferenceStore::kFileName;
    std::unique_ptr<test::StoreLock> lock;       // another process's hold on the store
    std::unique_ptr<test::DriverProcess> other;  // another game on the same directory
};

struct Fault {
    const char* name;
    // Done to the planted store before the game starts, once its first answer came, and
    // once the move was played.
    std::function<void(Place&)> before = [](Place&) {};
    std::function<void(Place&)> afterStart = [](Place&) {};
    std::function<void(Place&)> afterMove = [](Place&) {};
    // Files are made the user "nobody"'s and the game runs as that user (when the test
    // runs as root, who may write anything).
    bool asNobody = false;
    // What the player sees: the stored game (else a fresh one), the notice that the store
    // was set aside, the save notice from the start.
    bool showsStored = true;
    bool setAside = false;
    bool saveFailingAtStart = false;
    // Whether the move's write is refused when it is made, and whether the store holds the
    // move once the game has ended.
    bool moveRefused = false;
    bool moveStored = true;
    // A game that must not start at all (another one owns the directory) exits with this
    // code before it answers, changing nothing.
    std::optional<int> refusedWithCode = std::nullopt;
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

constexpr int kPlantedScore = 30;
constexpr int kPlantedCoins = 4;

std::string RandomBytes(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// A stored game with a brick that can move, coins, and enough else that a cut store
// loses pages.
void Plant(const std::filesystem::path& store) {
    PreferenceStore planted(store);
    std::vector<int> field(81, 0);
    field[0] = 16;
    field[10] = 64;
    planted.SetString("NumberLines", Json({{"score", kPlantedScore},
                                           {"topScore", 90},
                                           {"field", field},
                                           {"nextBricks", {1, 2, 4}},
                                           {"fieldSaves", Json::array()},
                                           {"isGameOver", false},
                                           {"themeId", ""}})
                                         .dump());
    planted.SetString("UserProgress", Json({{"coins", kPlantedCoins},
                                            {"purchasedItems", Json::array()},
                                            {"purchaseInProgress", Json::array()},
                                            {"currentGameId", "NumberLines"}})
                                          .dump());
    for (int i = 0; i < 30; ++i) planted.SetString("Filler" + std::to_string(i), RandomBytes(3000));
}

void MakeNobodys(const std::filesystem::path& data) {
    if (::geteuid() != 0) return;
    ::chown(data.c_str(), test::DriverProcess::kNobody, test::DriverProcess::kNobody);
    for (const auto& entry : std::filesystem::directory_iterator(data))
        ::chown(entry.path().c_str(), test::DriverProcess::kNobody, test::DriverProcess::kNobody);
}

const std::vector<Fault>& Faults() {
    static const std::vector<Fault> faults = {
        {.name = "garbage bytes",
         .before = [](Place& p) { std::ofstream(p.store, std::ios::binary) << RandomBytes(40000); },
         .showsStored = false,
         .setAside = true},
        {.name = "truncated to a third",
         .before =
             [](Place& p) {
                 std::filesystem::resize_file(p.store, std::filesystem::file_size(p.store) / 3);
             },
         .showsStored = false,
         .setAside = true},
        {.name = "wrong schema",
         .before =
             [](Place& p) {
                 // Another program's table under the store's name.
                 std::filesystem::remove(p.store);
                 sqlite3* db = nullptr;
                 sqlite3_open(p.store.c_str(), &db);
                 sqlite3_exec(db, "CREATE TABLE prefs(name, data)", nullptr, nullptr, nullptr);
                 sqlite3_close(db);
             },
         .showsStored = false,
         .setAside = true},
        {.name = "read-only file",
         .before = [](Place& p) { ::chmod(p.store.c_str(), 0400); },
         .asNobody = true,
         .saveFailingAtStart = true,
         .moveRefused = true,
         .moveStored = false},
        {.name = "read-only directory",
         .before = [](Place& p) { ::chmod(p.data.c_str(), 0500); },
         .asNobody = true,
         .saveFailingAtStart = true,
         .moveRefused = true,
         .moveStored = false},
        {.name = "directory cannot be created",
         .before =
             [](Place& p) {
                 std::filesystem::remove_all(p.data);
                 std::ofstream(p.data) << "a file holds the directory's name";
             },
         .showsStored = false,
         .saveFailingAtStart = true,
         .moveRefused = true,
         .moveStored = false},
        {.name = "directory deleted while running",
         .afterStart = [](Place& p) { std::filesystem::remove_all(p.data); }},
        {.name = "locked by another process",
         .afterStart = [](Place& p) { p.lock = std::make_unique<test::StoreLock>(p.store); },
         .afterMove = [](Place& p) { p.lock.reset(); },
         .moveRefused = true},
        {.name = "second game process",
         .before =
             [](Place& p) {
                 p.other = std::make_unique<test::DriverProcess>(
                     std::vector<std::string>{"--data-dir", p.data.string(), "--services",
                                              (p.root / "services.json").string(), "--headless"},
                     false);
                 // Once it answers it holds the directory.
                 ASSERT_TRUE(p.other->Send({{"cmd", "state"}}));
             },
         .refusedWithCode = 2},
    };
    return faults;
}

bool Shows(const Json& state, const char* panel) {
    const Json& panels = state.at("panels");
    return std::find(panels.begin(), panels.end(), panel) != panels.end();
}

// A brick with an empty cell to its right, and that cell.
std::pair<Json, Json> AMove(const Json& state) {
    const Json& rows = state.at("board");
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.at(0).size());
    const auto at = [&](int x, int y) {
        return rows.at(static_cast<std::size_t>(height - 1 - y)).at(static_cast<std::size_t>(x));
    };
    for (int x = 0; x + 1 < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!at(x, y).is_null() && at(x + 1, y).is_null()) {
                return {Json{{"cmd", "tapCell"}, {"x", x}, {"y", y}},
                        Json{{"cmd", "tapCell"}, {"x", x + 1}, {"y", y}}};
            }
        }
    }
    throw std::runtime_error("no move on the board");
}

std::optional<Json> StoredGame(const std::filesystem::path& store) {
    if (!std::filesystem::exists(store)) return std::nullopt;
    PreferenceStore read(store);
    const auto text = read.Get("NumberLines");
    if (!text) return std::nullopt;
    return Json::parse(std::get<std::string>(*text));
}

class StoreFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(StoreFaultTest, TheGamePlaysOnAndReportsOnlyWhatWasSaved) {
    const Fault& fault = GetParam();
    Place place;
    std::filesystem::create_directory(place.data);
    Plant(place.store);
    const auto services = place.root / "services.json";
    std::ofstream(services) << test::QuietServices().dump();
    fault.before(place);
    if (fault.asNobody) MakeNobodys(place.data);

    test::DriverProcess game({"--data-dir", place.data.string(), "--services", services.string(),
                              "--seed", "3", "--game", "NumberLines", "--headless"},
                             fault.asNobody);
    if (fault.refusedWithCode) {
        EXPECT_FALSE(game.Send({{"cmd", "state"}})) << "a refused game answers nothing";
        EXPECT_EQ(game.Finish(), *fault.refusedWithCode);
        const auto stored = StoredGame(place.store);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->at("score"), kPlantedScore);
        return;
    }
    const auto first = game.Send({{"cmd", "state"}});
    ASSERT_TRUE(first && first->contains("board")) << "the game answers";
    EXPECT_EQ(first->at("score"), fault.showsStored ? kPlantedScore : 0);
    EXPECT_EQ(first->at("coins"), fault.showsStored ? kPlantedCoins : 0);
    EXPECT_EQ(Shows(*first, "StoreSetAside"), fault.setAside);
    EXPECT_EQ(Shows(*first, "SaveFailed"), fault.saveFailingAtStart);
    fault.afterStart(place);

    const auto [from, to] = AMove(*first);
    bool refused = false;
    // `prefs` waits for the move's commit (and then for the retries while settling): a
    // refusal is reported by then.
    const Json prefs{{"cmd", "prefs"}};
    for (const Json& command : {from, to, prefs, Json{{"cmd", "settle"}}, prefs}) {
        const auto answer = game.Send(command);
        ASSERT_TRUE(answer) << command;
        refused = refused || answer->contains("error");
    }
    const auto moved = game.Send({{"cmd", "state"}});
    ASSERT_TRUE(moved);
    EXPECT_NE(moved->at("board"), first->at("board")) << "the move is played";
    EXPECT_EQ(refused, fault.moveRefused);
    EXPECT_EQ(Shows(*moved, "SaveFailed"), fault.moveRefused);
    fault.afterMove(place);

    // Frames only: a store free again takes what it refused without another move.
    // Then `prefs` waits for the retry's commit, and a frame shows what came of it.
    for (const Json& command : {Json{{"cmd", "frames"}, {"n", 90}}, Json{{"cmd", "prefs"}},
                                Json{{"cmd", "frames"}, {"n", 1}}}) {
        const auto answer = game.Send(command);
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->contains("error")) << "nothing was refused meanwhile: " << *answer;
    }
    const auto last = game.Send({{"cmd", "state"}});
    ASSERT_TRUE(last);
    EXPECT_EQ(Shows(*last, "SaveFailed"), fault.moveRefused && !fault.moveStored);
    EXPECT_EQ(last->at("board"), moved->at("board"));
    const int code = game.Finish();
    EXPECT_TRUE(code == 0 || code == 1) << "a clean end, not " << code;

    if (std::filesystem::is_directory(place.data)) ::chmod(place.data.c_str(), 0700);
    const auto stored = StoredGame(place.store);
    if (!refused || fault.moveStored) {
        // What was reported as saved (or saved late) is in the store.
        ASSERT_TRUE(stored) << "the move was reported as saved";
        EXPECT_EQ(stored->at("score"), last->at("score"));
    } else {
        EXPECT_TRUE(!stored || stored->at("score") == kPlantedScore)
            << "the store holds nothing, or what it had";
    }
    if (fault.setAside) {
        bool aside = false;
        for (const auto& entry : std::filesystem::directory_iterator(place.data))
            aside = aside || entry.path().filename().string().starts_with("prefs.sqlite3.damaged-");
        EXPECT_TRUE(aside);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultTest, ::testing::ValuesIn(Faults()),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });

}  // namespace
}  // namespace brickyard
