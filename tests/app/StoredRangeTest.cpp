// Stored records whose values lie outside their game's range, planted as a script plants
// them: each game's own fresh record with one value changed, then the game started on it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/GameCatalog.h"
#include "app/support/DriverSession.h"

namespace brickyard {
namespace {

// Differs from a fresh game's score of 0 and exceeds the planted score of 7, so a best score that
// was kept can be told from one that was reset or overwritten.
constexpr int kBest = 40;

// A case takes a valid record from Fresh, changes it, and hands it to StartOn, which plants it and
// drives the real binary on it.
class StoredRangeTest : public test::DriverSession {
protected:
    void SetUp() override {
        Own(GameCatalog::Ids());
    }
    // The record the game stores when it starts afresh, with a best score of kBest.
    Json Fresh(const std::string& game) {
        // The game is driven once per test and its record cached. A second drive would find what
        // the previous case left in the store, not a fresh game's record. The fixture is built
        // anew for each test, so the cache never outlives one.
        if (!fresh_.count(game)) {
            const auto answers = Drive(game, {{{"cmd", "prefs"}}});
            // The preference holds the record as JSON text inside a JSON string, hence the second
            // parse.
            fresh_[game] = Json::parse(answers.at(0)["prefs"][game].get<std::string>());
        }
        // A copy, so that what a case changes does not reach the cached record.
        Json record = fresh_[game];
        record["topScore"] = kBest;
        return record;
    }
    // Plants the record and starts its game: the `state`, `prefs` and `log` answers.
    std::vector<Json> StartOn(const std::string& game, const Json& record) {
        // Clears the copy set aside by an earlier case of the same game, so one found afterwards
        // comes from this start. The result is ignored because there may be nothing to delete.
        test::RunBinary(DataDir() + " prefs delete " + game + ".damaged");
        Store(game, record);
        // The tests read these answers by position: 0 is the state, 1 the preferences, 2 the log.
        return Drive(game, {{{"cmd", "state"}}, {{"cmd", "prefs"}}, {{"cmd", "log"}}});
    }

private:
    std::map<std::string, Json> fresh_;
};

// Whether any cell of a `state` board (a rings cell is a list) holds the value.
bool Shows(const Json& board, const Json& value) {
    for (const Json& row : board) {
        for (const Json& cell : row) {
            if (cell == value) return true;
            // Only one further level is searched, which is as deep as a rings cell goes.
            if (cell.is_array()) {
                for (const Json& slot : cell) {
                    if (slot == value) return true;
                }
            }
        }
    }
    return false;
}

struct Planted {
    const char* game;
    const char* at;  // a JSON pointer into the game's fresh record
    // Json rather than int, since a case may plant a whole array, as the Rings one does with [0,
    // 1].
    Json value;
};

// GoogleTest finds this by argument-dependent lookup, so the trace of a failing case reads like
// NumberLines/field/0=3.
void PrintTo(const Planted& c, std::ostream* os) {
    *os << c.game << c.at << "=" << c.value.dump();
}

TEST_F(StoredRangeTest, AValueNoPlayCouldLeaveIsKeptAsideAndTheGameStartsAfresh) {
    // Several values sit just past a limit whose last good value the next test plants: 55 against
    // 54 for Get11, 8 against 7 for Merged and Rings. Move both when a limit changes.
    const Planted cases[] = {
        {"NumberLines", "/field/0", 3},
        {"NumberLines", "/field/40", -8},
        {"NumberLines", "/nextBricks/1", 6},
        {"NumberLinesHex", "/field/0", 2147483646},
        {"Get11", "/field/0", 65536},
        {"Get11", "/field/24", 55},
        {"Block1010", "/field/0", 99999},
        {"Block1010", "/field/0", -2},
        {"Block1010", "/figures/1", 11},
        {"Block1010", "/figureRotations/0", 45},
        {"Block1010", "/figureIndexes/2", 6},
        {"Make10", "/field/0", 99999},
        {"Make10", "/field/7", 2147483647},
        {"Make10", "/field/3", 11},
        {"Make10", "/figures/0", 5},
        {"Make10", "/figureRotations/2", -90},
        {"Make10", "/figureStates/0/State/0", 0},
        {"Merged", "/field/0", 8},
        {"Merged", "/nextBricks/0", 99},
        {"Bricks2048", "/field/0", 3},
        {"Bricks2048", "/currentBrick", 6},
        {"Bricks2048", "/nextBrick", -2},
        {"Bricks2048", "/currentBrickCoordsCoords/x", 5},
        {"Rings", "/rings/0/State/0", 8},
        {"Rings", "/rings/4/State", Json::array({0, 1})},
        {"Rings", "/nextRing/2", 99999},
        {"Rings", "/colors", -1},
        {"Get11", "/score", -5},
    };
    for (const Planted& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        Json record = Fresh(c.game);
        // A score other than 0 tells a resumed game from a fresh one. It is set before the planted
        // value, or it would overwrite the case that plants -5 at /score.
        record["score"] = 7;
        record[Json::json_pointer(c.at)] = c.value;
        const auto answers = StartOn(c.game, record);
        ASSERT_EQ(answers.size(), 3u);
        const Json& state = answers[0];
        EXPECT_EQ(state["game"], c.game);
        EXPECT_EQ(state["score"], 0) << "a fresh game";
        EXPECT_EQ(state["topScore"], kBest) << "the best score reads";
        EXPECT_FALSE(state["isGameOver"]);
        // The std::string makes this compare the characters; two const char pointers would compare
        // addresses.
        if (c.at == std::string("/field/0") || c.at == std::string("/rings/0/State/0")) {
            EXPECT_FALSE(Shows(state["board"], c.value)) << state["board"];
        }
        const Json& prefs = answers[1]["prefs"];
        // The copy must equal the planted text exactly. A missing key gives null, which fails the
        // comparison without throwing.
        EXPECT_EQ(prefs.value(std::string(c.game) + ".damaged", Json()), record.dump())
            << "kept as it was";
        // No move has been played, so the fresh record must already have replaced the refused one
        // at the start.
        const Json stored = Json::parse(prefs[c.game].get<std::string>());
        EXPECT_EQ(stored["topScore"], kBest);
        EXPECT_EQ(stored["score"], 0);
        // The quotes around the id keep a message about NumberLinesHex from passing for one about
        // NumberLines.
        const std::string refusal =
            std::string("Stored game '").append(c.game).append("' cannot be resumed");
        bool logged = false;
        for (const Json& line : answers[2]["log"])
            logged = logged || line.get<std::string>().find(refusal) != std::string::npos;
        EXPECT_TRUE(logged) << answers[2]["log"];
    }
}

TEST_F(StoredRangeTest, TheLargestValuesPlayCouldLeaveStillRead) {
    // Accepted counterparts of the refused values above; here the score of 7 must survive and
    // nothing may be set aside.
    const Planted cases[] = {
        {"NumberLines", "/field/0", 1 << 30},
        {"NumberLines", "/field/1", 2147483647},  // where a merge saturates
        {"NumberLinesHex", "/field/0", 4096},
        {"Get11", "/field/0", 54},  // up to 2C + 4 on 25 cells
        {"Block1010", "/field/0", 5},
        {"Block1010", "/field/1", -1},  // colour 0
        {"Make10", "/field/0", 9},
        {"Merged", "/field/0", 7},
        {"Bricks2048", "/field/0", 1 << 30},
        {"Rings", "/rings/0/State/0", 7},
    };
    for (const Planted& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        Json record = Fresh(c.game);
        record["score"] = 7;
        record[Json::json_pointer(c.at)] = c.value;
        const auto answers = StartOn(c.game, record);
        ASSERT_EQ(answers.size(), 3u);
        const Json& state = answers[0];
        EXPECT_EQ(state["score"], 7) << "the game resumed";
        // Block1010 stores colour 0 as -1 but the board shows it as 0, so that case looks for 0;
        // the others look for the planted value itself.
        const Json shown = c.value == -1 ? Json(0) : c.value;
        EXPECT_TRUE(Shows(state["board"], shown)) << state["board"];
        EXPECT_FALSE(answers[1]["prefs"].contains(std::string(c.game) + ".damaged"));
    }
}

TEST_F(StoredRangeTest, AnUndoPointOutOfRangeDropsOnlyTheHistory) {
    // The pointers lead into undo lists that the loop builds first, so the value can be planted
    // only after them.
    const struct {
        const char* game;
        const char* at;  // into the planted undo point
        Json value;
    } cases[] = {
        {"Get11", "/fieldSaves/0/field/0", 65536},
        {"Make10", "/saves/0/figures/0", 99},
        {"Rings", "/saves/0/nextRing/0", 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + c.at);
        Json record = Fresh(c.game);
        record["score"] = 7;
        // The undo point copies the record's own board, so the planted value is what puts it out
        // of range. Its score of 3 differs from the 7 expected after the start.
        record["fieldSaves"] = Json::array(
            {{{"score", 3}, {"field", record["field"]}, {"nextBricks", record["nextBricks"]}}});
        if (record.contains("saves")) {
            Json save = Json::object();
            for (const char* member :
                 {"figures", "figureRotations", "figureStates", "rings", "nextRing"}) {
                // Without this check, operator[] would add a null member to the record for a name
                // the game does not have.
                if (record.contains(member)) save[member] = record[member];
            }
            record["saves"] = Json::array({save});
        }
        record[Json::json_pointer(c.at)] = c.value;
        const auto answers = StartOn(c.game, record);
        ASSERT_EQ(answers.size(), 3u);
        EXPECT_EQ(answers[0]["score"], 7) << "the board plays on";
        const Json& prefs = answers[1]["prefs"];
        // The whole record is set aside here too, although the game itself resumes from it.
        EXPECT_EQ(prefs.value(std::string(c.game) + ".damaged", Json()), record.dump());
        const Json stored = Json::parse(prefs[c.game].get<std::string>());
        // The history is emptied as a whole, even when the bad value was planted in saves and not
        // in fieldSaves.
        EXPECT_EQ(stored["fieldSaves"], Json::array());
    }
}

}  // namespace
}  // namespace brickyard
