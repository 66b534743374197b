// What a kill leaves of a booster, a new game's start boosters and a purchase: every
// state the store commits while they run is one a process killed then would resume, so
// none of them may hold the one half without the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameCatalog.h"
#include "app/support/InProcessDriver.h"
#include "framework/UserProgress.h"
#include "platform/PreferenceStore.h"

namespace brickyard {
namespace {

// One committed state: the game's record and the progress.
struct Commit {
    Json record;
    Json progress;
};

// A board of the state answer, top row first.
Json CellOf(const Json& board, int x, int y) {
    return board[board.size() - 1 - static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

// Whether a cell of the state board holds anything (a rings cell: any ring).
bool Holds(const Json& cell) {
    if (cell.is_array()) {
        return std::any_of(cell.begin(), cell.end(),
                           [](const Json& ring) { return !ring.is_null(); });
    }
    return !cell.is_null();
}

// The occupied cell with the most occupied edge neighbours: a blast there clears most.
std::pair<int, int> Crowded(const Json& board) {
    const int height = static_cast<int>(board.size());
    const int width = static_cast<int>(board[0].size());
    std::pair<int, int> best{-1, -1};
    int most = -1;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!Holds(CellOf(board, x, y))) continue;
            int around = 0;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < width && ny < height && Holds(CellOf(board, nx, ny)))
                    ++around;
            }
            if (around > most) {
                most = around;
                best = {x, y};
            }
        }
    }
    return best;
}

class BoosterStoreTest : public test::InProcessDriver {
protected:
    // The states the store committed while the commands ran (and settled).
    std::vector<Commit> Committed(const std::vector<Json>& commands) {
        PreferenceStore& store = PreferenceStore::Instance();
        std::vector<Commit> commits;
        const Subscription watch = store.Committed.Subscribe([&] { commits.push_back(Stored()); });
        for (const Json& command : commands) Ask(command);
        Ask({{"cmd", "settle"}});
        store.Committed.Unsubscribe(watch);
        return commits;
    }
    Commit Stored() const {
        PreferenceStore& store = PreferenceStore::Instance();
        const auto text = [&](const std::string& key) {
            const std::string value = store.GetString(key);
            return value.empty() ? Json() : Json::parse(value);
        };
        return {text(game), text(UserProgress::kKey)};
    }
    // How many of a booster of the shown game the progress holds.
    int Count(const Commit& commit, const std::string& booster) const {
        const Json items = commit.progress.value("purchasedItems", Json::array());
        return static_cast<int>(std::count(items.begin(), items.end(), Json(game + booster)));
    }
    // The first move of a fresh game, so that there are bricks to aim at and a move to
    // undo: tried cell after cell until the game takes one.
    void PlayFirstMove() {
        const Json before = State();
        const Json& board = before["board"];
        const int height = static_cast<int>(board.size());
        const int width = static_cast<int>(board[0].size());
        // From the middle outwards: the rings' explosion clears the middle cell only.
        std::vector<std::pair<int, int>> cells;
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) cells.emplace_back(x, y);
        }
        std::stable_sort(cells.begin(), cells.end(), [&](const auto& a, const auto& b) {
            const auto distance = [&](const std::pair<int, int>& c) {
                return std::abs(2 * c.first + 1 - width) + std::abs(2 * c.second + 1 - height);
            };
            return distance(a) < distance(b);
        });
        for (const auto& [x, y] : cells) {
            for (const Json& command : MoveTo(before, x, y)) Ask(command);
            Ask({{"cmd", "settle"}});
            const Json after = State();
            if (after["board"] != board || after["score"] != before["score"]) return;
        }
        FAIL() << game << " takes no first move";
    }
    // A move of the game that ends at cell (x, y): a brick there (number lines: the first
    // brick), a figure dropped there, a tap there.
    std::vector<Json> MoveTo(const Json& state, int x, int y) const {
        if (game == "NumberLines" || game == "NumberLinesHex") {
            const auto [fromX, fromY] = Crowded(state.at("board"));
            return {TapCell(fromX, fromY), TapCell(x, y)};
        }
        if (game == "Bricks2048") return {{{"cmd", "key"}, {"key", "down"}}};
        if (state.contains("figures")) {
            for (const Json& figure : state.at("figures")) {
                if (!figure.is_null())
                    return {
                        {{"cmd", "dragToCell"}, {"object", figure["path"]}, {"x", x}, {"y", y}}};
            }
        }
        return {TapCell(x, y)};
    }
    // The index of a booster in the shown game's row.
    int Button(const std::string& booster) {
        const Json boosters = State()["boosters"];
        int index = 0;
        for (const auto& [name, count] : boosters.items()) {
            if (name == booster) return index;
            ++index;
        }
        ADD_FAILURE() << game << " has no " << booster;
        return 0;
    }
};

// The record with only what the booster can change: what moves by itself is left out.
Json Board(Json record) {
    if (record.is_object()) record.erase("currentBrickCoordsCoords");
    return record;
}

TEST_F(BoosterStoreTest, NoCommittedStateHoldsABoostersEffectWithoutItsSpendingOrTheOtherWayRound) {
    const struct Case {
        const char* game;
        std::vector<const char*> boosters;
    } cases[] = {
        {"NumberLines", {"Undo", "ClearBrick", "ClearNumber", "Explosion"}},
        {"NumberLinesHex", {"Undo", "ClearBrick", "ClearNumber", "Explosion"}},
        {"Get11", {"Undo", "ClearBrick", "ClearNumber", "Explosion"}},
        {"Block1010",
         {"Undo", "RemoveFigure", "ClearHorizontalLine", "ClearVerticalLine", "Explosion"}},
        {"Make10", {"Undo", "RemoveFigure", "ClearBrick", "Explosion"}},
        {"Merged", {"Undo", "RemoveFigure", "ClearBrick", "Explosion"}},
        {"Bricks2048", {"Undo", "ClearBrick", "ClearNumber", "ClearVerticalLine"}},
        {"Rings",
         {"Undo", "RemoveFigure", "ClearBrick", "Explosion", "ClearHorizontalLine",
          "ClearVerticalLine"}},
    };
    for (const Case& c : cases) {
        for (const std::string booster : c.boosters) {
            SCOPED_TRACE(std::string(c.game) + " " + booster);
            Launch(c.game);
            PlayFirstMove();
            const Json state = State();
            const auto [x, y] = Crowded(state["board"]);
            ASSERT_GE(x, 0) << "the first move left no brick";
            Ask({{"cmd", "tapObject"},
                 {"path", "Canvas/Boosters/" + std::to_string(Button(booster))}});
            ASSERT_EQ(State()["armed"], booster);
            const Commit before = Stored();
            const int held = Count(before, booster);
            ASSERT_GT(held, 0);

            Json target = {{"cmd", "tapCell"}, {"x", x}, {"y", y}};
            if (booster == "RemoveFigure") {
                for (const Json& figure : state["figures"]) {
                    if (!figure.is_null())
                        target = {{"cmd", "tapObject"}, {"path", figure["path"]}};
                }
            }
            if (game == "Bricks2048" && booster == "Undo")
                target = {{"cmd", "key"}, {"key", "down"}};
            const std::vector<Commit> commits = Committed({target});
            ASSERT_EQ(State()["armed"], nullptr) << "the booster was used";
            ASSERT_EQ(Count(Stored(), booster), held - 1);

            bool spentSeen = false;
            for (const Commit& commit : commits) {
                const int count = Count(commit, booster);
                const bool effect = Board(commit.record) != Board(before.record);
                EXPECT_TRUE(count == held || count == held - 1) << count;
                if (count == held) {
                    EXPECT_FALSE(effect)
                        << "the effect without the spending: " << commit.record.dump();
                    continue;
                }
                EXPECT_TRUE(effect) << "the spending without the effect";
                if (game == "Get11") {
                    // Get-11 decides a booster whole: the spending is stored with the board
                    // it ends on, cleared, fallen and refilled, and nothing is stored after.
                    EXPECT_EQ(commit.record, Stored().record);
                    continue;
                }
                if (spentSeen || booster != "Explosion" || game == "Rings") continue;
                spentSeen = true;
                // The whole blast is stored with the spending, not the target alone: the
                // target cell and its edge neighbours are empty in the stored field.
                const Json field = commit.record.value("field", Json::array());
                const int height = static_cast<int>(state["board"].size());
                const int width = static_cast<int>(state["board"][0].size());
                for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const auto index = static_cast<std::size_t>(nx * height + ny);
                    EXPECT_EQ(index < field.size() ? field[index] : Json(), 0)
                        << "(" << nx << ", " << ny << ") is stored after the blast";
                }
            }
        }
    }
}

TEST_F(BoosterStoreTest, ANewGamesStartBoostersAreStoredWithItsFirstBoard) {
    for (const std::string& shown : GameCatalog::Ids()) {
        SCOPED_TRACE(shown);
        Launch(shown);
        const Json boosters = State()["boosters"];
        // Every booster spent, then a restart grants the start counts afresh.
        UserProgress& progress = UserProgress::Current();
        for (const auto& [name, count] : boosters.items())
            progress.RemoveAllItemPurchase(game + name);
        progress.Save();
        Ask({{"cmd", "tapObject"}, {"path", "Canvas/OptionsToggle"}});
        Ask({{"cmd", "frames"}, {"n", 1}});
        const std::vector<Commit> commits =
            Committed({{{"cmd", "tapObject"}, {"path", "Canvas/Options/Content/Restart"}},
                       {{"cmd", "frames"}, {"n", 2}}});
        ASSERT_FALSE(commits.empty());
        ASSERT_EQ(State()["boosters"], boosters) << "the start counts";
        for (const Commit& commit : commits) {
            const bool fresh = !commit.record.value("isGameOver", false);
            for (const auto& [name, count] : boosters.items()) {
                EXPECT_EQ(Count(commit, name), fresh ? count.get<int>() : 0)
                    << name << " in a commit whose record is "
                    << (fresh ? "the new game" : "the old one");
            }
        }
    }
}

TEST_F(BoosterStoreTest, APurchasesPaymentAndTheBoostersItBuysAreOneCommit) {
    const struct Case {
        const char* booster;
        const char* pay;  // the control that pays
        int coins;        // coins before
        int paid;         // coins after
        int bought;       // boosters the purchase gives
    } cases[] = {
        {"Undo", "Buy", 100, 70, 3},         // 30 coins for three
        {"Explosion", "WatchAds", 0, 0, 2},  // one advertisement for two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.booster);
        Launch("NumberLines", c.coins);
        // Undo is armed only with a move to take back.
        UserProgress::Current().GetGameState(game)->SaveGameState();
        UserProgress::Current().RemoveAllItemPurchase(game + c.booster);
        UserProgress::Current().Save();
        Ask({{"cmd", "tapObject"},
             {"path", "Canvas/Boosters/" + std::to_string(Button(c.booster))}});
        Ask({{"cmd", "advance"}, {"seconds", 2.1}});  // the panel's second, then the control's
        std::vector<Json> commands = {
            {{"cmd", "tapObject"},
             {"path", std::string("Canvas/BoostersPanel/Content/Monetize/") + c.pay}}};
        if (std::string(c.pay) == "WatchAds") {
            commands.push_back({{"cmd", "advance"}, {"seconds", 1.5}});  // the ad plays out
        }
        const std::vector<Commit> commits = Committed(commands);
        const Json state = State();
        ASSERT_EQ(state["boosters"][c.booster], c.bought);
        ASSERT_EQ(state["coins"], c.paid);
        EXPECT_EQ(state["armed"], c.booster);
        const std::string item = game + c.booster;
        for (const Commit& commit : commits) {
            const int count = Count(commit, c.booster);
            const int coins = commit.progress["coins"].get<int>();
            int watched = 0;
            for (const Json& entry : commit.progress["purchaseInProgress"]) {
                if (entry["item"] == item) watched = entry["value"].get<int>();
            }
            const bool before = count == 0 && coins == c.coins && watched == 0;
            const bool after = count == c.bought && coins == c.paid &&
                               watched == (std::string(c.pay) == "WatchAds" ? 1 : 0);
            EXPECT_TRUE(before || after) << commit.progress.dump();
        }
    }
}

}  // namespace
}  // namespace brickyard
